#include "security/enciphered_files.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/settings.h"
#include "security/aes_blocks.h"
#include "security/cipher.h"
#include "security/password_hashes.h"
#include "util/files.h"

namespace qm {

namespace {

const unsigned char* bytesOf(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

bool containsQuestionTag(std::string_view text) { return text.find("[Q]") != std::string_view::npos; }

// Plain and shifted text never hold a 0x00 byte; ciphertext nearly always does.
bool mayBePlainText(std::string_view bytes) { return std::memchr(bytes.data(), 0, bytes.size()) == nullptr; }

// The number of bytes the framing puts at the end of deciphered bytes (0x7C
// and 1 to 16 bytes 0x00), or 0 when they do not end that way.
size_t framingTailLength(std::string_view plain) {
  size_t zeros = 0;
  while (zeros < plain.size() && zeros <= 16 && plain[plain.size() - 1 - zeros] == '\0') ++zeros;
  if (zeros < 1 || zeros > 16 || zeros == plain.size() || plain[plain.size() - 1 - zeros] != '|') return 0;
  return zeros + 1;
}

void printInvalidFile(const char* ending) {
  const std::string& file = examFiles().currentFile;
  std::printf("The file provided isn't a valid file");
  if (!file.empty()) std::printf(" (%s)", file.c_str());
  std::printf("%s", ending);
}

}  // namespace

std::string readFileBuffer(const std::string& name) {
  // Look before opening: opening a pipe would wait for a writer.
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<unsigned long long>(st.st_size) >= kMaxFileBufferSize)
    return {};
  std::string bytes = readFileToString(name);
  if (bytes.size() >= kMaxFileBufferSize) return {};  // grew while it was read
  return bytes;
}

bool writeEncryptedFile(const std::string& name, const std::string& password, std::string data, bool shift) {
  std::string cipher;
  return aesEncryptBytes(data, password, cipher, shift) && replaceFileContents(name + ".qm", cipher);
}

bool decipherFramedText(const std::string& bytes, const std::string& keyText, std::string& out, bool unshift) {
  out.clear();
  const size_t n = bytes.size();
  if (n == 0 || n % kAesBlockSize != 0 || keyText.size() < kAesKeySize) return false;
  const unsigned char* key = bytesOf(keyText);

  // Where the framed text ends: at the end of the file, or before a trailer.
  // Deciphering the last two blocks before each place settles a wrong key
  // without deciphering the whole file.
  size_t textEnd = 0, tail = 0;
  for (size_t end : {n, n >= kIndependentTrailerSize + kAesBlockSize ? n - kIndependentTrailerSize : 0}) {
    if (end == 0) continue;
    const size_t span = end < 2 * kAesBlockSize ? end : 2 * kAesBlockSize;
    unsigned char last[2 * kAesBlockSize];
    if (!aesEcbDecrypt(key, bytesOf(bytes) + end - span, span, last)) return false;
    tail = framingTailLength(std::string_view(reinterpret_cast<const char*>(last), span));
    if (tail != 0) {
      textEnd = end;
      break;
    }
  }
  if (tail == 0) return false;

  out.resize(n);
  if (!aesEcbDecrypt(key, bytesOf(bytes), n, reinterpret_cast<unsigned char*>(out.data())) ||
      !mayBePlainText(std::string_view(out).substr(0, textEnd - tail))) {
    out.clear();
    return false;
  }
  out.resize(strippedLength(out));
  if (unshift) unshiftBytes(out);
  return true;
}

bool decipherAndValidate(std::string& out, const std::string& name, const std::string& password, bool unshift,
                         bool verbose, std::string* validPassword) {
  const std::string bytes = readFileBuffer(name);
  if (mayBePlainText(bytes) && containsQuestionTag(bytes)) {
    if (verbose) std::printf("This file isn't encrypted, it is already a decrypted file!\n");
    return false;
  }
  // Reports are enciphered under the report password of the exam's password.
  for (const std::string& candidate : {password, reportPasswordFor(examFiles().currentPassword)}) {
    if (decipherFramedText(bytes, derivedKeyText(candidate), out, unshift) && containsQuestionTag(out)) {
      if (validPassword) *validPassword = candidate;
      return true;
    }
  }
  if (verbose) printInvalidFile(", or the password is wrong...\n");
  return false;
}

bool loadQuestionFileContent(std::string& text) {
  const ExamFileStrings& files = examFiles();
  text = readFileBuffer(files.currentFile);
  if (text.empty()) {
    printInvalidFile("...\n");
    return false;
  }
  if (mayBePlainText(text)) {
    if (containsQuestionTag(text)) {
      questionFileLoaded() = true;
      return true;
    }
    std::string unshifted = text;
    unshiftBytes(unshifted);
    if (containsQuestionTag(unshifted)) {
      text = std::move(unshifted);
      return true;
    }
  }
  std::string deciphered;
  if (decipherFramedText(text, files.currentPassword, deciphered, true) && !deciphered.empty() &&
      containsQuestionTag(deciphered)) {
    text = std::move(deciphered);
    return true;
  }
  if (decipherFramedText(text, derivedKeyText(files.currentPassword), deciphered, true) &&
      (deciphered.empty() || containsQuestionTag(deciphered))) {
    text = std::move(deciphered);
    questionFileLoaded() = true;
    return true;
  }
  printInvalidFile(", or the password is wrong...\n");
  return false;
}

bool& questionFileLoaded() {
  static bool loaded = false;
  return loaded;
}

}  // namespace qm
