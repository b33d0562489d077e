/*
 * Judges a text for damage by passing its bytes through scan. Scan skips runs of eight printable
 * ASCII bytes, terminal control sequences and well-formed UTF-8 characters, and records stray
 * control bytes and bytes of no UTF-8 character. enterBlock and closeBlock keep tallies for the
 * current 16-byte block and fold them into whole-text totals when the block ends. feed carries a
 * character cut at the end of a piece over to the next one in pending_, and damagedAt judges what
 * is left. soundText rewrites a text in up to two passes until the check passes it.
 */
#include "security/text_damage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "util/utf8.h"

namespace qm {

namespace {

constexpr size_t kBlock = 16;

// The ranges leave out 0x00, which scan treats as a byte of no UTF-8 character, as well as 0x09 to
// 0x0D, 0x1A and Escape, which scan judges on its own.
bool isStrayControl(unsigned char byte) {
  return (byte >= 0x01 && byte <= 0x08) || (byte >= 0x0E && byte <= 0x19) || (byte >= 0x1B && byte <= 0x1F) ||
         byte == 0x7F;
}

// The length of the terminal control sequence at `at` (Escape, "[",
// parameter and intermediate bytes, a final byte), 0 when none begins there,
// or std::string_view::npos when the end of `bytes` cuts it.
size_t controlSequenceLength(std::string_view bytes, size_t at) {
  constexpr size_t kLongest = 16;
  // With Escape as the last byte, npos asks for more bytes rather than judging a sequence that may
  // still follow.
  if (at + 1 >= bytes.size()) return std::string_view::npos;
  if (bytes[at + 1] != '[') return 0;
  // The window allows a final byte no further than 15 bytes after Escape, so a sequence is at most
  // 16 bytes; a longer one answers 0 and leaves Escape stray.
  for (size_t j = at + 2; j < at + kLongest; ++j) {
    if (j >= bytes.size()) return std::string_view::npos;
    const auto byte = static_cast<unsigned char>(bytes[j]);
    if (byte >= 0x40 && byte <= 0x7E) return j - at + 1;
    if (byte < 0x20 || byte > 0x3F) return 0;
  }
  return 0;
}

// Eight bytes, all printable ASCII (0x20 to 0x7E).
bool allPrintableAscii(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  constexpr uint64_t kHigh = 0x8080808080808080ULL, kOnes = 0x0101010101010101ULL;
  const uint64_t del = word ^ (0x7F * kOnes);
  // All high bits must be clear; then (word - 0x20…) & ~word sets a high bit for any byte below
  // 0x20, and XOR with 0x7F turns a DEL byte into 0, which the same test finds.
  return (word & kHigh) == 0 && ((word - 0x20 * kOnes) & ~word & kHigh) == 0 && ((del - kOnes) & ~del & kHigh) == 0;
}

}  // namespace

void TextDamageCheck::enterBlock(size_t offset) {
  const size_t block = offset / kBlock;
  if (block == block_) return;
  if (block_ != std::string::npos) closeBlock();
  block_ = block;
  // Per-block tallies restart here; firstInBlock_ marks the first non-UTF-8 byte of the new block,
  // not the block's start.
  count_ = belowLetters_ = run_ = longestRun_ = 0;
  lastNotUtf8_ = firstInBlock_ = std::string::npos;
  controls_ = 0;
}

void TextDamageCheck::closeBlock() {
  ++blocks_;
  // For example, offsets 33, 34 and 35 in a row give longestRun_ 3, so the block counts as random
  // even with only three such bytes.
  const bool random = count_ >= 8 || longestRun_ >= 3;
  if (random && firstRandomBlock_ == std::string::npos) firstRandomBlock_ = firstInBlock_;
  if (!random && controls_ == 0) ++textBlocks_;
  if (random || controls_ >= 2) ++randomBlocks_;
  if (count_ == 0) return;
  // Only the first block with such bytes is kept, because damagedAt uses it only when it is the
  // sole one.
  if (++blocksNotUtf8_ == 1) {
    onlyBlockAt_ = firstInBlock_;
    onlyBlockLetters_ = count_ <= 3 && belowLetters_ == 0 && longestRun_ <= 2;
  }
}

void TextDamageCheck::notUtf8(size_t offset, unsigned char byte) {
  enterBlock(offset);
  ++count_;
  if (byte < 0xC0) ++belowLetters_;
  // The run grows only across adjacent offsets: 5, 6, 7 gives 3, but 5, 7 restarts at 1.
  run_ = lastNotUtf8_ != std::string::npos && lastNotUtf8_ + 1 == offset ? run_ + 1 : 1;
  longestRun_ = std::max(longestRun_, run_);
  lastNotUtf8_ = offset;
  if (firstInBlock_ == std::string::npos) firstInBlock_ = offset;
}

// Judges the bytes before `stopAt`, which start at offset fed_; a character
// that `bytes` cut short is left for the next piece unless `final`. Answers
// how many bytes were judged.
size_t TextDamageCheck::scan(std::string_view bytes, size_t stopAt, bool final) {
  size_t i = 0;
  while (i < stopAt) {
    if (i + 8 <= stopAt && allPrintableAscii(bytes.data() + i)) {
      // Entering the block of the run's last byte closes the block the run leaves, so block counts
      // stay in step.
      enterBlock(fed_ + i + 7);
      i += 8;
      continue;
    }
    const auto byte = static_cast<unsigned char>(bytes[i]);
    enterBlock(fed_ + i);
    if (byte == 0x1B) {
      const size_t sequence = controlSequenceLength(bytes, i);
      // A sequence cut by the end of the bytes waits for more; at the final scan it cannot, and
      // its Escape is judged stray.
      if (sequence == std::string_view::npos && !final) break;
      if (sequence != std::string_view::npos && sequence != 0) {
        i += sequence;
        enterBlock(fed_ + i - 1);
        continue;
      }
    }
    if (byte >= 0x01 && byte < 0x80) {
      if (byte == '\n') ++lines_;
      if (isStrayControl(byte)) {
        ++controls_;
        if (firstControl_ == std::string::npos) {
          firstControl_ = fed_ + i;
          controlByte_ = byte;
          controlLine_ = lines_ + 1;
        }
      }
      ++i;
      continue;
    }
    // A NUL gets length 0 so it reaches notUtf8.
    const size_t length = byte == 0 ? 0 : utf8LeadLength(byte);
    // The test checks bytes.size(), not stopAt, so a character may end past stopAt; feed uses this
    // on its joined head.
    if (length >= 2 && i + length > bytes.size() && !final) break;
    if (length >= 2 && i + length <= bytes.size() &&
        firstMalformedUtf8(bytes.substr(i, length)) == std::string_view::npos) {
      i += length;
      enterBlock(fed_ + i - 1);
      continue;
    }
    notUtf8(fed_ + i, byte);
    ++i;
  }
  // Only judged bytes advance fed_; feed keeps the rest in pending_.
  fed_ += i;
  return i;
}

void TextDamageCheck::feed(std::string_view piece) {
  size_t from = 0;
  if (!pending_.empty()) {
    // The cut character or control sequence, completed by the bytes that
    // open this piece.
    const size_t cut = pending_.size();
    // Up to 32 bytes of the piece are joined to the cut bytes, which is enough to finish a
    // character or a control sequence of at most 16 bytes.
    std::string head = pending_ + std::string(piece.substr(0, 32));
    pending_.clear();
    // For example, 2 cut bytes of a 3-byte character give judged 3, so from is 1 and the piece's
    // first byte is not judged again.
    const size_t judged = scan(head, cut, false);
    if (judged < cut) {
      pending_ = head.substr(judged);
      return;
    }
    from = judged - cut;
  }
  const std::string_view rest = piece.substr(from);
  const size_t judged = scan(rest, rest.size(), false);
  pending_ = rest.substr(judged);
}

std::optional<size_t> TextDamageCheck::damagedAt() {
  if (!pending_.empty()) {
    // With no more pieces to come, the final scan judges the leftover bytes as they are.
    scan(pending_, pending_.size(), true);
    pending_.clear();
  }
  if (block_ != std::string::npos) {
    closeBlock();
    block_ = std::string::npos;
  }
  size_t at = std::min(firstControl_, firstRandomBlock_);
  // The one-block rule adds its block unless its bytes could be a few letters of a one-byte code
  // page.
  if (blocksNotUtf8_ == 1 && !onlyBlockLetters_) at = std::min(at, onlyBlockAt_);
  if (at == std::string::npos) return std::nullopt;
  // The offset is rounded down to its block: 37 gives 32.
  return at / kBlock * kBlock;
}

std::optional<size_t> textDamagedAt(std::string_view text) {
  TextDamageCheck check;
  check.feed(text);
  return check.damagedAt();
}

std::string soundText(std::string_view text) {
  if (!textDamagedAt(text)) return std::string(text);
  std::string written;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte != 0 && !isStrayControl(byte)) {
      written += c;
      continue;
    }
    char octal[8];
    // Three octal digits: Escape (0x1B) becomes "\033" and NUL becomes "\000"; the 8-byte buffer
    // holds the 4 characters and the terminator.
    std::snprintf(octal, sizeof octal, "\\%03o", byte);
    written += octal;
  }
  if (!textDamagedAt(written)) return written;
  std::string letters;
  for (size_t i = 0; i < written.size();) {
    // Well-formed characters are copied as they are; any other byte b becomes the two-byte UTF-8
    // of code point b, so 0xE9 gives 0xC3 0xA9.
    const size_t length = utf8LeadLength(static_cast<unsigned char>(written[i]));
    if (length >= 1 && i + length <= written.size() &&
        firstMalformedUtf8(std::string_view(written).substr(i, length)) == std::string_view::npos) {
      letters.append(written, i, length);
      i += length;
      continue;
    }
    const auto byte = static_cast<unsigned char>(written[i++]);
    letters += static_cast<char>(0xC0 | (byte >> 6));
    letters += static_cast<char>(0x80 | (byte & 0x3F));
  }
  return letters;
}

}  // namespace qm
