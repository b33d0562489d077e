#include "security/cipher.h"

#include "security/aes_blocks.h"
#include "security/password_hashes.h"

namespace qm {

namespace {

const unsigned char* bytesOf(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* bytesOf(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

}  // namespace

void shiftBytes(std::string& bytes) {
  unsigned char* p = bytesOf(bytes);
  for (size_t i = 0, n = bytes.size(); i < n; ++i) p[i] = shiftByte(p[i]);
}

void unshiftBytes(std::string& bytes) {
  unsigned char* p = bytesOf(bytes);
  for (size_t i = 0, n = bytes.size(); i < n; ++i) p[i] = unshiftByte(p[i]);
}

size_t strippedLength(std::string_view plain) {
  size_t end = plain.find_last_not_of('\0');
  if (end == std::string_view::npos) return 0;
  return plain[end] == '|' ? end : end + 1;
}

bool aesEncryptBytes(std::string& data, const std::string& password, std::string& out, bool shift) {
  const std::string keyText = derivedKeyText(password);
  if (shift) shiftBytes(data);
  data += '|';
  data.append(framedLength(data.size() - 1) - data.size(), '\0');
  out.resize(data.size());
  if (aesEcbEncrypt(bytesOf(keyText), bytesOf(data), data.size(), bytesOf(out))) return true;
  out.clear();
  return false;
}

bool aesDecryptBytes(std::string_view data, const std::string& password, std::string& out, bool deriveKey,
                     bool unshift) {
  out.clear();
  const std::string keyText = deriveKey ? derivedKeyText(password) : password;
  if (keyText.size() < kAesKeySize || data.size() % kAesBlockSize != 0) return false;
  out.resize(data.size());
  if (!aesEcbDecrypt(bytesOf(keyText), bytesOf(data), data.size(), bytesOf(out))) {
    out.clear();
    return false;
  }
  out.resize(strippedLength(out));
  if (unshift) unshiftBytes(out);
  return true;
}

}  // namespace qm
