// A plain question file on its way to being enciphered, read a piece at a
// time so that a large one is never held whole.
//
// Opening reads it through once: a UTF-16 file, one that is enciphered
// already (whole blocks of random bytes), one with a line that is not UTF-8
// and one with a control byte that no text holds (which a run would take as
// damage once the text is deciphered) are refused; a UTF-8 byte-order mark at
// its start is skipped; the [CONFIG] block at its start (ConfigSection) is
// read. As question text it is
// then the block as the caller rewrote it, followed by the rest of the file.
//
// One owner, main thread only (what it prints goes to standard error).
#pragma once

#include <cstddef>
#include <string>

#include "questions/config_section.h"
#include "security/file_in_pieces.h"
#include "security/question_text_encipher.h"

namespace qm {

class PlainQuestionFile : public QuestionTextPieces {
 public:
  explicit PlainQuestionFile(std::string name) : name_(std::move(name)), file_(name_) {}

  /// Reads the file through. False, with one line printed, when it is UTF-16
  /// text, is enciphered already, holds a line that is not UTF-8 or a
  /// control byte, or cannot be read (the lines of the last two start with
  /// `failure`, "Encryption failed: " or "Operation failed: ").
  bool open(const std::string& failure);

  /// The file's own block, read by open(): its settings, no remainder.
  const ConfigSection& block() const { return block_; }
  /// The text of the block to put in front of the rest of the file.
  void useBlock(std::string blockText) { blockText_ = std::move(blockText); }

  /// The block's text, then the file from where its own block ended.
  size_t size() const override { return blockText_.size() + file_.size() - rest_; }
  bool read(size_t from, size_t length, char* out) override;

  /// Once enciphered: the file did not change since open() began, so the text
  /// enciphered is the text checked.
  bool unchanged() const { return file_.endsWhereItDid(); }
  /// Why the file could not be read, once a read failed.
  const std::string& whyUnreadable() const { return file_.whyUnreadable(); }

 private:
  std::string shownName() const;

  std::string name_;
  FileInPieces file_;
  ConfigSection block_;
  std::string blockText_;
  size_t rest_ = 0;  // where the rest of the file starts, after its own block
};

}  // namespace qm
