#include "security/sha256.h"

#include <openssl/evp.h>

#include <cstdlib>
#include <cstring>

namespace qm {

std::string sha256Hex(std::string_view text) {
  // Texts are hashed as C strings, so what follows a NUL never counts.
  const size_t length = strnlen(text.data(), text.size());
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestLength = 0;
  if (EVP_Digest(text.data(), length, digest, &digestLength, EVP_sha256(), nullptr) != 1 || digestLength != 32)
    std::abort();  // libcrypto without SHA-256 is a broken installation, not bad input
  static const char kHex[] = "0123456789abcdef";
  std::string hex(64, '0');
  for (unsigned int i = 0; i < 32; ++i) {
    hex[2 * i] = kHex[digest[i] >> 4];
    hex[2 * i + 1] = kHex[digest[i] & 0x0F];
  }
  return hex;
}

}  // namespace qm
