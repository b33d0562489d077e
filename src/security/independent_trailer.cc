#include "security/independent_trailer.h"

#include "config/settings.h"
#include "security/cipher.h"
#include "security/enciphered_files.h"
#include "security/password_hashes.h"

namespace qm {

namespace {

// Offsets from the end of the file of the digits of the two records.
constexpr size_t kMarkerDigitsFromEnd = kIndependentTrailerSize, kMarkerDigitsLength = 64;
constexpr size_t kHashDigitsFromEnd = 48, kHashDigitsLength = 32;

std::string record(const std::string& digits) {
  std::string data = digits, cipher;
  aesEncryptBytes(data, examFiles().defaultPassword, cipher, true);
  return cipher;
}

}  // namespace

std::string independentTrailer(const std::string& password) {
  return record(examFiles().independentMarker) + record(startHash(password));
}

std::string startHashInTrailer(std::string_view trailer) {
  const std::string& password = examFiles().defaultPassword;
  std::string marker, hash;
  aesDecryptBytes(trailer.substr(0, kMarkerDigitsLength), password, marker, true, true);
  if (marker != examFiles().independentMarker) return {};
  aesDecryptBytes(trailer.substr(kMarkerDigitsFromEnd - kHashDigitsFromEnd, kHashDigitsLength), password, hash, true,
                  true);
  return hash;
}

std::string trailerStartHash(const std::string& bytes) {
  if (bytes.size() <= kIndependentTrailerSize + 16) return {};
  return startHashInTrailer(std::string_view(bytes).substr(bytes.size() - kIndependentTrailerSize));
}

void cutIndependentTrailer(std::string& text) {
  text.resize(text.size() > kIndependentTrailerSize ? text.size() - kIndependentTrailerSize : 0);
  while (!text.empty() && (static_cast<unsigned char>(text.back()) == 0x7F ||
                           static_cast<unsigned char>(text.back()) == 0xFB))
    text.pop_back();
}

std::optional<std::string> questionTextOfRun(std::string bytes, const std::string& password) {
  const std::string carriedHash = trailerStartHash(bytes);
  if (readQuestionText(bytes, carriedHash.empty() ? password : carriedHash) == QuestionTextSource::kNotOpened)
    return std::nullopt;
  if (!carriedHash.empty()) cutIndependentTrailer(bytes);
  return bytes;
}

}  // namespace qm
