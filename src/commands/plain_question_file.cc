#include "commands/plain_question_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "security/aes_blocks.h"
#include "security/question_text_judge.h"
#include "security/text_damage.h"
#include "util/control_characters.h"
#include "util/text_encoding.h"
#include "util/utf8_line_check.h"

namespace qm {

namespace {

constexpr std::string_view kOpenTag = "[CONFIG]", kCloseTag = "[/CONFIG]";
constexpr size_t kPieceSize = kEncipherPieceSize;

}  // namespace

bool PlainQuestionFile::open(const std::string& failure) {
  const auto unreadable = [&] {
    std::fprintf(stderr, "%sThe file %s can't be read: %s, nothing was written...\n", failure.c_str(),
                 shownName().c_str(), file_.whyUnreadable().c_str());
    return false;
  };
  if (!file_.whyUnreadable().empty()) return unreadable();
  const size_t size = file_.size();
  std::string start(std::min<size_t>(size, 32), '\0');
  if (!file_.read(0, start.size(), start.data())) return unreadable();
  if (isUtf16Text(start)) {
    std::fputs(utf16RefusalLine(name_).c_str(), stderr);
    return false;
  }
  const size_t textStart = std::string_view(start).starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
  // ConfigSection's block: only at the very start, up to the first close tag.
  const bool opensBlock = std::string_view(start).substr(textStart).starts_with(kOpenTag);
  TagAndZeroScan close(kCloseTag);
  Utf8LineCheck utf8;
  // Control bytes, and the blocks of random bytes that enciphered files are
  // made of.
  TextDamageCheck blocks;
  const size_t pieceSize = std::min(kPieceSize, size);
  const std::unique_ptr<char[]> piece = std::make_unique_for_overwrite<char[]>(pieceSize);
  for (size_t from = textStart; from < size;) {
    const size_t length = std::min(pieceSize, size - from);
    if (!file_.read(from, length, piece.get())) return unreadable();
    const std::string_view bytes(piece.get(), length);
    utf8.feed(bytes);
    blocks.feed(bytes);
    if (opensBlock) close.feed(bytes);
    from += length;
  }
  // Enciphered bytes are whole blocks of random bytes: an editor is no help
  // there. A text in a one-byte code page, or with a stray control byte,
  // reads as text block by block.
  blocks.damagedAt();
  const bool enciphered = size > 0 && size % kAesBlockSize == 0 && 2 * blocks.randomBlocks() >= blocks.blocks();
  const size_t notUtf8 = utf8.firstLineNotUtf8();
  const size_t controlLine = blocks.strayControlLine();
  if (enciphered && (notUtf8 != 0 || controlLine != 0)) {
    std::fprintf(stderr, "%sThe file %s is already encrypted, nothing was written...\n", failure.c_str(),
                 shownName().c_str());
    return false;
  }
  if (notUtf8 != 0) {
    std::fputs(notUtf8Line(name_, notUtf8).c_str(), stderr);
    return false;
  }
  // A run would take the text, once deciphered, as damaged.
  if (controlLine != 0) {
    std::fprintf(stderr,
                 "Line %zu of the file provided (%s) holds a control character (0x%02X), which no text holds: "
                 "remove it and try again...\n",
                 controlLine, shownName().c_str(), blocks.strayControl());
    return false;
  }
  if (!opensBlock) {
    rest_ = textStart;
    return true;
  }
  const size_t blockEnd = close.firstTagEnd() != std::string_view::npos ? close.firstTagEnd() : kOpenTag.size();
  std::string head(blockEnd, '\0');
  if (!file_.read(textStart, head.size(), head.data())) return unreadable();
  block_ = ConfigSection(head);
  rest_ = textStart + blockEnd;
  return true;
}

std::string PlainQuestionFile::shownName() const { return escapeControlCharacters(name_); }

bool PlainQuestionFile::read(size_t from, size_t length, char* out) {
  const size_t fromBlock = from < blockText_.size() ? std::min(length, blockText_.size() - from) : 0;
  std::memcpy(out, blockText_.data() + std::min(from, blockText_.size()), fromBlock);
  return fromBlock == length ||
         file_.read(rest_ + from + fromBlock - blockText_.size(), length - fromBlock, out + fromBlock);
}

}  // namespace qm
