#include "security/independent_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "security/aes_blocks.h"
#include "security/cipher.h"
#include "security/enciphered_files.h"
#include "security/file_in_pieces.h"
#include "security/independent_trailer.h"
#include "security/password_hashes.h"
#include "security/question_text_encipher.h"
#include "util/control_characters.h"
#include "util/file_replacement.h"
#include "util/files.h"
#include "util/text_encoding.h"
#include "util/utf8_line_check.h"

namespace qm {

std::string readIndependentKey(const ExamKeys& keys, const std::string& name, bool verbose) {
  if (name.empty() || !fileExists(name)) {
    if (verbose) std::fputs("Operation failed: Invalid file name or file doesn't exist...\n", stderr);
    return {};
  }
  // Only the trailer is read: the file may be large.
  size_t size = 0;
  const std::string tail = readFileTail(name, kIndependentTrailerSize, size);
  if (size <= kIndependentTrailerSize + 16) {
    if (verbose) std::fputs("Operation failed: This file doesn't seem to have any questions...\n", stderr);
    return {};
  }
  return startHashInTrailer(keys, tail);
}

bool isPasswordIndependentFile(const ExamKeys& keys, const std::string& name) {
  size_t size = 0;
  const std::string tail = readFileTail(name, kIndependentTrailerSize, size);
  return keyBlockState(keys, tail, size) == KeyBlockState::kOpens;
}

namespace {

// The deciphered text of an enciphered question file, read a piece at a time.
class DecipheredQuestionFile : public QuestionTextPieces {
 public:
  // The first `size` bytes of `file` deciphered under the first 32 bytes of
  // `keyText`, with the inverse shift.
  DecipheredQuestionFile(const FileInPieces& file, const std::string& keyText, size_t size)
      : file_(file), key_(keyText.substr(0, kAesKeySize)), size_(size) {}
  size_t size() const override { return size_; }
  bool read(size_t from, size_t length, char* out) override {
    // The whole blocks that hold the bytes asked for.
    const size_t first = from / kAesBlockSize * kAesBlockSize;
    const size_t end = (from + length + kAesBlockSize - 1) / kAesBlockSize * kAesBlockSize;
    blocks_.resize(end - first);
    auto* bytes = reinterpret_cast<unsigned char*>(blocks_.data());
    if (!file_.read(first, blocks_.size(), blocks_.data()) ||
        !aesEcbDecrypt(reinterpret_cast<const unsigned char*>(key_.data()), bytes, blocks_.size(), bytes))
      return false;
    unshiftBytes(blocks_.data() + (from - first), length);
    std::memcpy(out, blocks_.data() + (from - first), length);
    return true;
  }

 private:
  const FileInPieces& file_;
  std::string key_;
  size_t size_;
  std::string blocks_;
};

// The length and the UTF-8 check of the text a file deciphers to.
class CheckedText : public DecipheredTextSink {
 public:
  void begin(size_t) override {
    size = 0;
    utf8 = Utf8LineCheck();
  }
  void append(std::string_view piece) override {
    size += piece.size();
    utf8.feed(piece);
  }
  size_t size = 0;
  Utf8LineCheck utf8;
};

// The length of the text of a file whose deciphered bytes went on past it,
// through its framing, into an old trailer: it ends where its framing
// begins, so that the old trailer is replaced, not nested.
std::optional<size_t> textBeforeTrailer(const FileInPieces& file, const std::string& keyText) {
  const size_t end = file.size() - kIndependentTrailerSize;
  std::string last(std::min(end, 2 * kAesBlockSize), '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(last.data());
  if (!file.read(end - last.size(), last.size(), last.data()) ||
      !aesEcbDecrypt(reinterpret_cast<const unsigned char*>(keyText.data()), bytes, last.size(), bytes))
    return std::nullopt;
  return end - last.size() + strippedLength(last);
}

void printNothingWritten(const std::string& why) {
  std::fprintf(stderr, "Operation failed: %s, nothing was written...\n", escapeControlCharacters(why).c_str());
}

}  // namespace

bool makePasswordIndependent(const ExamKeys& keys, const std::string& inputName, const std::string& outputName) {
  const FileInPieces input(inputName);
  CheckedText checked;
  DecipherOutcome opened;
  if (!decipherAndValidate(keys, checked, input, inputName, keys.currentPassword, true, true, &opened)) return false;
  // Made under other settings: its copies there would go on with its
  // trailer, which opens nowhere the new one does.
  if (opened.keyBlock == KeyBlockState::kOtherSettings) {
    std::fputs(refusalLine(keys, inputName, {FileFault::kOtherSettingsIndependent}, true).c_str(), stderr);
    return false;
  }
  const std::string& validPassword = opened.validPassword;
  const std::string keyText = derivedKeyText(keys, validPassword);
  std::optional<size_t> size = checked.size;
  if (opened.keyBlock != KeyBlockState::kNone) size = textBeforeTrailer(input, keyText);
  if (size && checked.utf8.firstByteNotUtf8() < *size) {
    std::fputs(notUtf8Line(inputName, checked.utf8.firstLineNotUtf8()).c_str(), stderr);
    return false;
  }
  FileReplacement output(outputName);
  CipherTextFile sink(output);
  DecipheredQuestionFile text(input, keyText, size.value_or(0));
  const EncipherOutcome outcome =
      size ? encipherQuestionText(keys, text, validPassword, true, sink) : EncipherOutcome::kUnreadable;
  if (outcome == EncipherOutcome::kUnreadable || !input.endsWhereItDid()) {
    printNothingWritten("The file " + inputName + " can't be read: " + input.whyUnreadable());
    return false;
  }
  if (outcome == EncipherOutcome::kNoQuestion || outcome == EncipherOutcome::kNeverReadsBack) {
    printNothingWritten("The password independent file wouldn't read back as the same text");
    return false;
  }
  if (outcome != EncipherOutcome::kWritten || !output.commit()) {
    std::fprintf(stderr, "Operation failed: The file %s couldn't be written%s...\n",
                 escapeControlCharacters(outputName).c_str(), systemReason(output.error()).c_str());
    return false;
  }
  std::printf("The password will remain as %s, although you won't need it to start the exams...\n",
              maskedPassword(keys.currentPassword).c_str());
  std::printf("New password independent file saved as: %s\n", escapeControlCharacters(outputName).c_str());
  return true;
}

}  // namespace qm
