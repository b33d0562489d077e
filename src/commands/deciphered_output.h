// The file the decipher command writes, taken piece by piece as the text is
// deciphered: the text less the [CONFIG] block at its front and less, at its
// end, a password-independent file's trailer and the unshifted padding and
// terminator before it. It is written through a FileReplacement, so that a
// large file is never held whole and nothing shows at the output's name
// until the caller commits it, once the whole text has validated.
//
// Until the block is known (the text starts otherwise, or the block's close
// tag came) the text is held in memory; nothing at all is written for a
// block that forbids deciphering. One owner, not thread-safe.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "security/enciphered_files.h"
#include "util/file_replacement.h"

namespace qm {

/// The end of a text given piece by piece, cut as the decipher command cuts
/// it: `trailer` bytes off the end, then a run of unshifted padding (0x7F)
/// and one unshifted terminator (0xFB) before them; the first 15 bytes always
/// stay. Keeps only the last bytes, and where the last other byte before
/// them was.
class TextTail {
 public:
  void add(std::string_view piece);
  /// The length of the text that stays. REQUIRES: `trailer` is at most 128.
  size_t keptLength(size_t trailer) const;

 private:
  static constexpr size_t kWindow = 256;
  size_t size_ = 0;
  std::string last_;  // the last bytes, at most kWindow
  size_t lastOther_ = std::string::npos;  // the last byte before them that is not 0x7F
  unsigned char lastOtherByte_ = 0;
};

class DecipheredOutput : public DecipheredTextSink {
 public:
  explicit DecipheredOutput(std::string path) : path_(std::move(path)) { file_.emplace(path_); }

  void begin(size_t size) override;
  void append(std::string_view piece) override;

  /// Once the whole text was given: whether its block forbids deciphering.
  bool forbidden();
  /// Once the whole text was given, and when it is not forbidden: cuts its
  /// end (TextTail, with `trailer` bytes) and puts the file at its name.
  /// False when it could not be written; the name is then untouched.
  bool commit(size_t trailer);
  /// The file takes `mode` at commit, whatever stood at its name.
  void setMode(mode_t mode) { mode_ = mode; }
  /// Once commit failed: the errno of the step that failed.
  int error() const { return file_->error(); }

 private:
  void settleBlock(bool atEnd);
  void pass(std::string_view text);

  std::string path_;
  std::optional<FileReplacement> file_;  // made afresh for every attempt
  std::optional<mode_t> mode_;
  size_t size_ = 0;
  std::string head_;  // the text while its block is not known
  size_t searchedTo_ = 0;
  bool blockKnown_ = false, forbidden_ = false;
  TextTail tail_;
};

}  // namespace qm
