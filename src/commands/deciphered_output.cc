/*
 * Routes the deciphered text as it arrives. append holds the text's front in head_ until
 * settleBlock knows whether a [CONFIG] block opens it. After that, pass sends the rest to the
 * FileReplacement and to a TextTail. TextTail keeps the last 256 bytes and the last non-padding
 * byte before them, which is enough for commit to truncate at keptLength. begin resets everything
 * for a fresh attempt.
 */
#include "commands/deciphered_output.h"

#include <algorithm>

#include "questions/config_section.h"

namespace qm {

namespace {

constexpr std::string_view kOpenTag = "[CONFIG]", kCloseTag = "[/CONFIG]";
constexpr unsigned char kPadding = 0x7F, kTerminator = 0xFB;

}  // namespace

void TextTail::add(std::string_view piece) {
  const size_t total = last_.size() + piece.size();
  if (total <= kWindow) {
    last_.append(piece);
  } else {
    // Of the bytes that leave the window, the last one that is not padding.
    const size_t leaving = total - kWindow;
    // Example: 200 kept bytes plus a 100-byte piece make 300, so 44 leave, all from last_. A
    // 300-byte piece instead sends 44 from the piece and all 200 of last_. The piece's leaving
    // bytes are searched first because they come later.
    const size_t fromPiece = leaving > last_.size() ? leaving - last_.size() : 0;
    const size_t fromLast = leaving - fromPiece;
    if (const size_t at = piece.substr(0, fromPiece).find_last_not_of(static_cast<char>(kPadding));
        at != std::string_view::npos) {
      // size_ still counts only the earlier pieces, so this is a position in the whole text.
      lastOther_ = size_ + at;
      lastOtherByte_ = static_cast<unsigned char>(piece[at]);
    } else if (const size_t at = std::string_view(last_).substr(0, fromLast).find_last_not_of(static_cast<char>(kPadding));
               at != std::string_view::npos) {
      lastOther_ = size_ - last_.size() + at;
      lastOtherByte_ = static_cast<unsigned char>(last_[at]);
    }
    if (piece.size() >= kWindow) {
      last_.assign(piece.substr(piece.size() - kWindow));
    } else {
      last_.erase(0, fromLast);
      last_.append(piece);
    }
  }
  size_ += piece.size();
}

size_t TextTail::keptLength(size_t trailer) const {
  const size_t n = size_;
  if (n < 16 + trailer) return n > trailer ? n - trailer : 0;
  const size_t windowStart = n - last_.size();
  // Walks back over padding from the byte before the trailer. Example: with 40 bytes, trailer 8,
  // byte 29 at 0xFB and bytes 30 and 31 padding, the result is 29, which cuts the terminator too;
  // any other stop byte is kept.
  size_t i = n - 1 - trailer;
  unsigned char byte = kPadding;
  for (;; --i) {
    if (i < 15) return 15;
    // Reached only when padding runs back past the window's start; a trailer of at most 128 keeps
    // the first index inside a full window.
    if (i < windowStart) {  // padding all the way back to the window
      if (lastOther_ == std::string::npos || lastOther_ < 15) return 15;
      i = lastOther_;
      byte = lastOtherByte_;
      break;
    }
    byte = static_cast<unsigned char>(last_[i - windowStart]);
    if (byte != kPadding) break;
  }
  return byte == kTerminator ? i : i + 1;
}

void DecipheredOutput::begin(size_t size) {
  size_ = size;
  // Swapping with an empty string frees any capacity the reserve for a long block grew.
  std::string().swap(head_);
  searchedTo_ = 0;
  blockKnown_ = forbidden_ = false;
  tail_ = TextTail();
  file_.emplace(path_);
}

void DecipheredOutput::append(std::string_view piece) {
  if (blockKnown_) {
    pass(piece);
    return;
  }
  head_.append(piece);
  settleBlock(false);
}

// The block as ConfigSection reads it from the whole text: only at the very
// start, up to the first close tag; never closed, it is only the open tag.
void DecipheredOutput::settleBlock(bool atEnd) {
  if (blockKnown_) return;
  if (!head_.starts_with(kOpenTag)) {
    // A head such as "[CON" waits for more text, while "[X" is passed on at once.
    if (head_.size() < kOpenTag.size() && !atEnd && kOpenTag.starts_with(head_)) return;
    blockKnown_ = true;
    pass(head_);
  } else {
    const size_t close = head_.find(kCloseTag, searchedTo_);
    if (close == std::string::npos && !atEnd) {
      // The next search starts 8 bytes back, so a close tag split between pieces is still found
      // without searching the whole head again.
      searchedTo_ = head_.size() - std::min(head_.size(), kCloseTag.size() - 1);
      if (head_.capacity() < size_) head_.reserve(size_);  // no copies of a long unclosed block
      return;
    }
    const size_t blockEnd = close == std::string::npos ? kOpenTag.size() : close + kCloseTag.size();
    forbidden_ = forbidsDeciphering(ConfigSection(std::string_view(head_).substr(0, blockEnd)).settings);
    blockKnown_ = true;
    pass(std::string_view(head_).substr(blockEnd));
  }
  std::string().swap(head_);
}

void DecipheredOutput::pass(std::string_view text) {
  if (forbidden_ || text.empty()) return;
  tail_.add(text);
  file_->append(text);
}

bool DecipheredOutput::forbidden() {
  settleBlock(true);
  return forbidden_;
}

bool DecipheredOutput::commit(size_t trailer) {
  settleBlock(true);
  file_->truncate(tail_.keptLength(trailer));
  if (mode_) file_->setMode(*mode_);
  return file_->commit();
}

}  // namespace qm
