#include "security/independent_files.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <tuple>

#include "config/settings.h"
#include "security/cipher.h"
#include "security/enciphered_files.h"
#include "security/password_hashes.h"
#include "util/files.h"
#include "util/text_encoding.h"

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

namespace {

// The start hash in the trailer of a file, `tail` being its last 128 bytes.
std::string trailerStartHashOf(std::string_view tail) {
  const std::string& password = examFiles().defaultPassword;
  std::string marker, hash;
  aesDecryptBytes(tail.substr(0, kMarkerDigitsLength), password, marker, true, true);
  if (marker != examFiles().independentMarker) return {};
  aesDecryptBytes(tail.substr(kMarkerDigitsFromEnd - kHashDigitsFromEnd, kHashDigitsLength), password, hash, true,
                  true);
  return hash;
}

}  // namespace

std::string trailerStartHash(const std::string& bytes) {
  if (bytes.size() <= kIndependentTrailerSize + 16) return {};
  return trailerStartHashOf(std::string_view(bytes).substr(bytes.size() - kIndependentTrailerSize));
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

std::string readIndependentKey(const std::string& name, bool verbose) {
  if (name.empty() || !fileExists(name)) {
    if (verbose) std::printf("Operation failed: Invalid file name or file doesn't exist...\n");
    return {};
  }
  // Only the trailer is read: the file may be large.
  size_t size = 0;
  const std::string tail = readFileTail(name, kIndependentTrailerSize, size);
  if (size <= kIndependentTrailerSize + 16) {
    if (verbose) std::printf("Operation failed: This file doesn't seem to have any questions...\n");
    return {};
  }
  return trailerStartHashOf(tail);
}

namespace {

// Whether `read` is `text` as a run reads it back: through the byte shift and
// back (0xFF returns as 0x00), without a UTF-8 byte-order mark.
bool readsBackAs(std::string_view read, std::string_view text) {
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  if (read.size() != text.size()) return false;
  auto [r, t] = std::mismatch(read.begin(), read.end(), text.begin());
  while (r != read.end()) {
    if (*r != '\0' || static_cast<unsigned char>(*t) != 0xFF) return false;
    std::tie(r, t) = std::mismatch(r + 1, read.end(), t + 1);
  }
  return true;
}

}  // namespace

std::optional<std::string> encipherQuestionText(std::string text, const std::string& password, bool independent) {
  const std::string given = independent ? examFiles().defaultPassword : password;
  const std::string trailer =
      independent ? record(examFiles().independentMarker) + record(startHash(password)) : std::string();
  // Where a line break changes nothing a run reads: before the first "[Q]"
  // no question has begun, so the tag scanner keeps nothing it reads there
  // (and a [CONFIG] block loses its line breaks when it is read); a text
  // without one has no question to change. At the end, a line break could
  // become the text of the last tag (an empty "[I]" would empty the
  // information), so it goes there only after a last byte that the cut of a
  // trailer would take with the framing (0x7F, 0xFB), which it keeps.
  const unsigned char last = text.empty() ? 0 : static_cast<unsigned char>(text.back());
  const bool atEnd = last == 0x7F || last == 0xFB;
  const size_t place = atEnd ? 0 : std::min(text.find("[Q]"), text.size());
  // Big texts: every buffer is allocated once (fresh pages are dear).
  std::string data, bytes;
  for (size_t added = 0; added <= kMaxAddedLineBreaks; ++added, text.insert(atEnd ? text.size() : place, 1, '\n')) {
    const size_t size = framedLength(text.size()) + trailer.size();
    data.reserve(size);
    bytes.reserve(size);
    data.assign(text);
    if (!aesEncryptBytes(data, password, bytes, true)) return std::nullopt;
    bytes += trailer;
    data.assign(bytes);
    std::optional<std::string> read = questionTextOfRun(std::move(data), given);
    if (read && readsBackAs(*read, text)) return bytes;
    data = read ? std::move(*read) : std::string();
  }
  return std::nullopt;
}

bool makePasswordIndependent(const std::string& inputName, const std::string& outputName) {
  const ExamFileStrings& files = examFiles();
  std::string deciphered, validPassword;
  if (!decipherAndValidate(deciphered, inputName, files.currentPassword, true, true, &validPassword)) return false;
  // A text that ended before an old trailer kept its framing and the
  // trailer's bytes: take it again from the ciphertext before the trailer,
  // so that the old trailer is replaced, not nested.
  const std::string input = readFileBuffer(inputName);
  std::string text = std::move(deciphered);
  if (text.size() == input.size())
    aesDecryptBytes(std::string_view(input).substr(0, input.size() - kIndependentTrailerSize), validPassword, text,
                    true, true);
  if (const size_t line = firstLineNotUtf8(text)) {
    std::fputs(notUtf8Line(inputName, line).c_str(), stdout);
    return false;
  }
  const std::optional<std::string> output = encipherQuestionText(std::move(text), validPassword, true);
  if (!output) {
    std::printf("Operation failed: The password independent file wouldn't read back as the same text, nothing was "
                "written...\n");
    return false;
  }
  if (!replaceFileContents(outputName, *output)) {
    std::printf("Operation failed: The file %s couldn't be written...\n", outputName.c_str());
    return false;
  }
  std::printf("The password will remain as %s, although you won't need it to start the exams...\n",
              maskedPassword(files.currentPassword).c_str());
  std::printf("New password independent file saved as: %s\n", outputName.c_str());
  return true;
}

}  // namespace qm
