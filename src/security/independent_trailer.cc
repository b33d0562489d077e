#include "security/independent_trailer.h"

#include <algorithm>

#include "security/cipher.h"
#include "security/enciphered_files.h"
#include "security/password_hashes.h"
#include "util/text.h"

namespace qm {

namespace {

// Offsets from the end of the file of the digits of the two records.
constexpr size_t kMarkerDigitsFromEnd = kIndependentTrailerSize, kMarkerDigitsLength = 64;
constexpr size_t kHashDigitsFromEnd = 48, kHashDigitsLength = 32;

std::string record(const ExamKeys& keys, const std::string& digits) {
  std::string data = digits, cipher;
  aesEncryptBytes(keys, data, keys.defaultPassword, cipher, true);
  return cipher;
}

bool isLowerHex(std::string_view digits, size_t count) {
  return digits.size() == count &&
         std::all_of(digits.begin(), digits.end(), [](char c) { return isAsciiDigit(c) || (c >= 'a' && c <= 'f'); });
}

// The digits of both records under this installation's default password.
struct TrailerDigits {
  std::string marker, hash;
};

TrailerDigits trailerDigits(const ExamKeys& keys, std::string_view trailer) {
  const std::string& password = keys.defaultPassword;
  TrailerDigits digits;
  aesDecryptBytes(keys, trailer.substr(0, kMarkerDigitsLength), password, digits.marker, true, true);
  aesDecryptBytes(keys, trailer.substr(kMarkerDigitsFromEnd - kHashDigitsFromEnd, kHashDigitsLength), password,
                  digits.hash, true, true);
  return digits;
}

KeyBlockState stateOf(const ExamKeys& keys, std::string_view trailer, const TrailerDigits& digits) {
  // The framing blocks of the two records: the marker record's last block
  // and the start-hash record's.
  const bool shaped = trailer.substr(kMarkerDigitsLength, 16) == trailer.substr(112, 16);
  if (digits.marker == keys.independentMarker) {
    if (isLowerHex(digits.hash, kHashDigitsLength)) return KeyBlockState::kOpens;
    // A text may end with the marker enciphered under the default password:
    // only a trailer's shape says that its start hash is damaged.
    return shaped ? KeyBlockState::kDamaged : KeyBlockState::kNone;
  }
  if (!shaped) return KeyBlockState::kNone;
  const std::string_view markerEnd = trailer.substr(kMarkerDigitsLength, 16);
  // Under these settings' key the framing opens: the marker is another one,
  // or its digits are damaged.
  std::string framing;
  aesDecryptBytes(keys, markerEnd, keys.defaultPassword, framing, true, false);
  if (framing.empty() && !isLowerHex(digits.marker, kMarkerDigitsLength)) return KeyBlockState::kDamaged;
  return KeyBlockState::kOtherSettings;
}

}  // namespace

std::string independentTrailer(const ExamKeys& keys, const std::string& password) {
  return record(keys, keys.independentMarker) + record(keys, startHash(keys, password));
}

KeyBlockState keyBlockState(const ExamKeys& keys, std::string_view trailer, size_t fileSize) {
  if (fileSize <= kIndependentTrailerSize + 16 || fileSize % 16 != 0 || trailer.size() != kIndependentTrailerSize)
    return KeyBlockState::kNone;
  return stateOf(keys, trailer, trailerDigits(keys, trailer));
}

bool markerOpensIn(const ExamKeys& keys, std::string_view trailer) {
  if (trailer.size() != kIndependentTrailerSize) return false;
  std::string marker;
  aesDecryptBytes(keys, trailer.substr(0, kMarkerDigitsLength), keys.defaultPassword, marker, true, true);
  return marker == keys.independentMarker;
}

std::string startHashInTrailer(const ExamKeys& keys, std::string_view trailer) {
  if (trailer.size() != kIndependentTrailerSize) return {};
  TrailerDigits digits = trailerDigits(keys, trailer);
  return stateOf(keys, trailer, digits) == KeyBlockState::kOpens ? std::move(digits.hash) : std::string();
}

std::string trailerStartHash(const ExamKeys& keys, const std::string& bytes) {
  if (bytes.size() <= kIndependentTrailerSize + 16) return {};
  return startHashInTrailer(keys, std::string_view(bytes).substr(bytes.size() - kIndependentTrailerSize));
}

void cutIndependentTrailer(std::string& text) {
  text.resize(text.size() > kIndependentTrailerSize ? text.size() - kIndependentTrailerSize : 0);
  while (!text.empty() && (static_cast<unsigned char>(text.back()) == 0x7F ||
                           static_cast<unsigned char>(text.back()) == 0xFB))
    text.pop_back();
}

std::optional<std::string> questionTextOfRun(const ExamKeys& keys, std::string bytes, const std::string& password) {
  const std::string carriedHash = trailerStartHash(keys, bytes);
  if (readQuestionText(keys, bytes, carriedHash.empty() ? password : carriedHash) == QuestionTextSource::kNotOpened)
    return std::nullopt;
  if (!carriedHash.empty()) cutIndependentTrailer(bytes);
  return bytes;
}

}  // namespace qm
