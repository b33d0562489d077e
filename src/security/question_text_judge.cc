/*
 * Judges the bytes one key deciphers from a question file while they stream in. findEnds must run
 * first: it deciphers the last two blocks before the end of the file and before a trailer, and
 * keeps each place whose bytes end in framing. feed then passes every deciphered byte, in order,
 * to a TagAndZeroScan, which records the first 0x00 byte and the end of the first tag. hopeless,
 * textLength and textEnd compare those two offsets with each kept end, so a wrong key is dropped
 * once every end is ruled out.
 */
#include "security/question_text_judge.h"

#include <algorithm>
#include <cstring>

#include "security/aes_blocks.h"
#include "security/enciphered_files.h"

namespace qm {

namespace {

// "[Q]", and how it reads before the inverse shift; no other bytes turn into it.
constexpr std::string_view kQuestionTag = "[Q]", kShiftedQuestionTag = "\xDB\xD1\xDD";

}  // namespace

size_t framingTailLength(std::string_view plain) {
  size_t zeros = 0;
  while (zeros < plain.size() && zeros <= 16 && plain[plain.size() - 1 - zeros] == '\0') ++zeros;
  // Zero when there is no 0x00, more than 16, nothing but zeros, or no 0x7C just before them; for
  // the bytes a, b, 0x7C, 0x00, 0x00 the count is 2 and the tail 3.
  if (zeros < 1 || zeros > 16 || zeros == plain.size() || plain[plain.size() - 1 - zeros] != '|') return 0;
  return zeros + 1;
}

QuestionTextJudge::QuestionTextJudge(size_t size, bool shifted, bool acceptEmpty)
    : size_(size), acceptEmpty_(acceptEmpty), scan_(shifted ? kShiftedQuestionTag : kQuestionTag) {}

bool QuestionTextJudge::findEnds(const BlockDecipher& decipher) {
  endCount_ = 0;
  // The place before a trailer is looked at only when at least one block stays in front of the
  // trailer; otherwise it is 0 and skipped.
  const size_t beforeTrailer = size_ >= kIndependentTrailerSize + kAesBlockSize ? size_ - kIndependentTrailerSize : 0;
  // The end of the file comes first, so validEnd prefers it when both places hold a text.
  for (const size_t end : {size_, beforeTrailer}) {
    if (end == 0) continue;
    // Two blocks hold the longest tail of 17 bytes wherever it crosses a block boundary; a
    // one-block file gives only 16.
    const size_t span = std::min(end, 2 * kAesBlockSize);
    unsigned char last[2 * kAesBlockSize];
    if (!decipher(end - span, span, last)) return false;
    const size_t tail = framingTailLength(std::string_view(reinterpret_cast<const char*>(last), span));
    if (tail != 0) ends_[endCount_++] = {end - tail, end == size_};
  }
  return endCount_ > 0;
}

size_t QuestionTextJudge::shortestLength() const {
  size_t shortest = size_;
  for (size_t i = 0; i < endCount_; ++i)
    if (ends_[i].endsFile) shortest = std::min(shortest, ends_[i].text);
  return shortest;
}

void TagAndZeroScan::feed(std::string_view bytes) {
  if (firstZero_ == std::string_view::npos) {
    if (const void* zero = std::memchr(bytes.data(), 0, bytes.size()))
      firstZero_ = fed_ + static_cast<size_t>(static_cast<const char*>(zero) - bytes.data());
  }
  if (firstTagEnd_ == std::string_view::npos) {
    // First a tag that begins in the bytes fed before these.
    const std::string seam = carry_ + std::string(bytes.substr(0, tag_.size() - 1));
    if (const size_t at = seam.find(tag_); at != std::string::npos) {
      // With the pieces "x[" and "Q]": fed_ is 2, carry_ is "x[", the seam "x[Q]" matches at 1,
      // and the tag ends at 2 - 2 + 1 + 3 = 4.
      firstTagEnd_ = fed_ - carry_.size() + at + tag_.size();
    } else if (const size_t inside = bytes.find(tag_); inside != std::string_view::npos) {
      firstTagEnd_ = fed_ + inside + tag_.size();
    }
    // Keeps the last tag.size()-1 bytes, gathered across pieces shorter than that; this stops once
    // a tag is found.
    carry_ += bytes.substr(bytes.size() - std::min(bytes.size(), tag_.size() - 1));
    carry_.erase(0, carry_.size() - std::min(carry_.size(), tag_.size() - 1));
  }
  fed_ += bytes.size();
}

void QuestionTextJudge::feed(std::string_view bytes) { scan_.feed(bytes); }

bool QuestionTextJudge::dead(const End& end) const {
  // A 0x00 byte before the end can never be undone; npos compares above any end.
  if (scan_.firstZero() < end.text) return true;
  if (acceptEmpty_ && end.text == 0) return false;
  // The first tag ends after the text, or the whole text went by without one.
  const size_t tagEnd = scan_.firstTagEnd();
  // A missing tag is fatal only once the bytes fed reach the end; a tag that runs past the end
  // does not count.
  return tagEnd == std::string_view::npos ? scan_.fed() >= end.text : tagEnd > end.text;
}

bool QuestionTextJudge::valid(const End& end) const {
  // An npos tag end fails the test, so a text without a tag is valid only when it is empty and
  // that is accepted.
  return scan_.firstZero() >= end.text && ((acceptEmpty_ && end.text == 0) || scan_.firstTagEnd() <= end.text);
}

bool QuestionTextJudge::hopeless() const {
  // With no kept ends, this answers true.
  for (size_t i = 0; i < endCount_; ++i)
    if (!dead(ends_[i])) return false;
  return true;
}

const QuestionTextJudge::End* QuestionTextJudge::validEnd() const {
  // Verdicts wait for every byte, since a 0x00 may still come before an end.
  if (scan_.fed() != size_) return nullptr;
  for (size_t i = 0; i < endCount_; ++i)
    if (valid(ends_[i])) return &ends_[i];
  return nullptr;
}

std::optional<size_t> QuestionTextJudge::textLength() const {
  const End* end = validEnd();
  if (end == nullptr) return std::nullopt;
  // For "[Q]Text" in one 16-byte block followed by a 128-byte trailer, the text ends at 7 but the
  // answer is 144.
  return end->endsFile ? end->text : size_;
}

std::optional<size_t> QuestionTextJudge::textEnd() const {
  const End* end = validEnd();
  if (end == nullptr) return std::nullopt;
  return end->text;
}

size_t QuestionTextJudge::earliestTextEnd() const {
  size_t earliest = size_;
  for (size_t i = 0; i < endCount_; ++i) earliest = std::min(earliest, ends_[i].text);
  return earliest;
}

}  // namespace qm
