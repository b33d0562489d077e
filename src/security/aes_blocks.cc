#include "security/aes_blocks.h"

#include <openssl/evp.h>

#include <memory>

namespace qm {

namespace {

struct ContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

bool runEcb(bool encrypt, const unsigned char* key, const unsigned char* in, size_t length, unsigned char* out) {
  if (length % kAesBlockSize != 0) return false;
  // A fresh context each call: a reused one keeps its padding setting, and
  // the padding must be off for the bytes to come out block for block.
  std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context(EVP_CIPHER_CTX_new());
  if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1)
    return false;
  // The library counts in int: feed very large buffers in pieces of whole blocks.
  constexpr size_t kPiece = size_t{1} << 30;
  size_t done = 0;
  while (done < length) {
    const size_t piece = length - done < kPiece ? length - done : kPiece;
    int written = 0;
    if (EVP_CipherUpdate(context.get(), out + done, &written, in + done, static_cast<int>(piece)) != 1 ||
        static_cast<size_t>(written) != piece)
      return false;
    done += piece;
  }
  int tail = 0;
  return EVP_CipherFinal_ex(context.get(), out + done, &tail) == 1 && tail == 0;
}

}  // namespace

bool aesEcbEncrypt(const unsigned char* key, const unsigned char* in, size_t length, unsigned char* out) {
  return runEcb(true, key, in, length, out);
}

bool aesEcbDecrypt(const unsigned char* key, const unsigned char* in, size_t length, unsigned char* out) {
  return runEcb(false, key, in, length, out);
}

}  // namespace qm
