#include "gui/text_layout.h"

#include <algorithm>
#include <cstdint>

namespace Fn::Text {

namespace {

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

/// One wrap in progress: the word being read, the line being filled, and
/// where finished lines go. Optionally notes where it ends lines, and for
/// every byte it writes (newlines aside) which source byte it stands for (-1
/// for a byte it added). Widths count characters: the bytes after the first
/// of a UTF-8 character take no cell of their own, and a word is never
/// broken inside a character.
class LineWrap {
 public:
  LineWrap(std::string& output, std::vector<std::string>& lines, int width, const std::string& suffix,
           LineBreaks* breaks, std::vector<int>* origins)
      // The width is an unsigned count: a negative one never wraps.
      : columns_(static_cast<uint32_t>(width)),
        output_(output),
        lines_(lines),
        suffix_(suffix),
        breaks_(breaks),
        origins_(origins) {
    lines_.clear();
  }

  /// The rest of a character whose first byte already took its cell.
  void continueCharacter(char c, int origin) {
    word_ += c;
    wordOrigins_.push_back(origin);
  }

  /// A newline of the source, at `i`: ends the line with the suffix.
  void takeNewline(size_t i) {
    const int origin = static_cast<int>(i);
    if (wordCells_ + lineCells_ < columns_) {
      wordOntoLine();
      endLineWithSuffix(origin);
      clearLine();
    } else if (!line_.empty()) {
      // The word fills the rest of the line, leaving no cell for the blank
      // that stands for the newline: the line breaks before the word, and
      // the newline still ends the word's line.
      endLine();
      wordStartsLine();
      endLineWithSuffix(origin);
      clearLine();
    } else {
      // A word as wide as the line: the blank goes on a line before it.
      endLineWithSuffix(origin);
      wordStartsLine();
    }
    noteBreak(i);
  }

  /// A blank, or the text's last byte `c` at `origin`: the word goes onto
  /// the line (or starts the next), and a blank stands for the byte.
  void endWord(char c, int origin) {
    if (continuationByte(c)) {
      // The blank stands for the whole last character, not for its last byte.
      while (!word_.empty() && continuationByte(word_.back())) {
        word_.pop_back();
        wordOrigins_.pop_back();
      }
      if (!word_.empty()) {
        word_.pop_back();
        wordOrigins_.pop_back();
        --wordCells_;
      }
    }
    if (wordCells_ + lineCells_ < columns_) {
      wordOntoLine();
    } else {
      if (!line_.empty()) endLine();
      wordStartsLine();
    }
    if (lineCells_ >= columns_) {
      endLine();
      clearLine();
    }
    // The blank stands for this byte, a space or the text's last byte.
    line_ += ' ';
    lineOrigins_.push_back(origin);
    ++lineCells_;
  }

  /// The first byte `c` of a character of a word, at `i`.
  void takeLetter(char c, size_t i) {
    if (wordCells_ < columns_) {
      if (wordCells_ + lineCells_ >= columns_) {
        endLine();
        clearLine();
      }
    } else {
      // A word as wide as the line is broken by force before this character.
      wordOntoLine();
      endLineWithSuffix(-1);
      clearLine();
      noteBreak(i);
    }
    word_ += c;
    wordOrigins_.push_back(static_cast<int>(i));
    ++wordCells_;
  }

  /// The end of the source: what is left is the last line, without newline.
  void finish() {
    if (line_.empty() && word_.empty()) return;
    wordOntoLine();
    lines_.push_back(line_);
    emitLine();
  }

 private:
  void emitLine() {
    output_ += line_;
    if (origins_ != nullptr) origins_->insert(origins_->end(), lineOrigins_.begin(), lineOrigins_.end());
  }
  void emitSuffix(int origin) {
    output_ += suffix_;
    if (origins_ == nullptr) return;
    for (size_t j = 0; j < suffix_.size(); ++j) origins_->push_back(j == 0 ? origin : -1);
  }
  /// The line is done: kept, written out and ended by a newline.
  void endLine() {
    lines_.push_back(line_);
    emitLine();
    output_ += '\n';
  }
  /// The same with the suffix, standing for source byte `origin`, before
  /// the newline.
  void endLineWithSuffix(int origin) {
    lines_.push_back(line_);
    emitLine();
    emitSuffix(origin);
    output_ += '\n';
  }
  void clearWord() {
    word_.clear();
    wordOrigins_.clear();
    wordCells_ = 0;
  }
  void wordOntoLine() {
    line_ += word_;
    lineOrigins_.insert(lineOrigins_.end(), wordOrigins_.begin(), wordOrigins_.end());
    lineCells_ += wordCells_;
    clearWord();
  }
  void clearLine() {
    line_.clear();
    lineOrigins_.clear();
    lineCells_ = 0;
  }
  void wordStartsLine() {
    line_ = std::move(word_);
    lineOrigins_ = std::move(wordOrigins_);
    lineCells_ = wordCells_;
    clearWord();
  }
  void noteBreak(size_t at) {
    if (breaks_ != nullptr) breaks_->push_back(static_cast<int>(at));
  }

  const size_t columns_;
  std::string& output_;
  std::vector<std::string>& lines_;
  const std::string& suffix_;
  LineBreaks* breaks_;
  std::vector<int>* origins_;
  std::string word_, line_;
  std::vector<int> wordOrigins_, lineOrigins_;
  size_t wordCells_ = 0, lineCells_ = 0;
};

/// The wrap of `source` (see LineWrap), byte by byte.
void wrap(const std::string& source, std::string& output, std::vector<std::string>& lines, int width,
          const std::string& suffix, LineBreaks* breaks, std::vector<int>* origins) {
  LineWrap lineWrap(output, lines, width, suffix, breaks, origins);
  for (size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    const bool last = i + 1 == source.size();
    if (continuationByte(c) && !last) {
      lineWrap.continueCharacter(c, static_cast<int>(i));
    } else if (c == '\n') {
      lineWrap.takeNewline(i);
    } else if (c == ' ' || last) {
      lineWrap.endWord(c, static_cast<int>(i));
    } else {
      lineWrap.takeLetter(c, i);
    }
  }
  lineWrap.finish();
}

/// Cells of a line: its characters.
int cellsOf(const std::string& line) {
  int cells = 0;
  for (const char c : line) cells += continuationByte(c) ? 0 : 1;
  return cells;
}

}  // namespace

LineBreaks wrapText(const std::string& source, std::string& output, std::vector<std::string>& lines, int width,
                    const std::string& suffix) {
  LineBreaks breaks;
  wrap(source, output, lines, width, suffix, &breaks, nullptr);
  return breaks;
}

void joinWithBreaks(std::string& result, int first, int end, const std::vector<std::string>& pieces,
                    const LineBreaks& breaks) {
  if (first >= end) return;
  std::string joined;
  for (int i = std::max(first, 0); i < end && i < static_cast<int>(pieces.size()); ++i) joined += pieces[i];
  int inserted = 0;
  for (size_t j = 0; j < joined.size(); ++j) {
    if (std::binary_search(breaks.begin(), breaks.end(), static_cast<int>(j) + inserted)) {
      result += '\n';
      ++inserted;
    }
    result += joined[j];
  }
}

std::string TextJustifier::layOut(const std::string& text, int width, bool markBreaks) {
  std::string wrapped;
  textOfDisplay_.clear();
  breaks.clear();
  wrap(text, wrapped, lines, width, " ", markBreaks ? &breaks : nullptr, &textOfDisplay_);
  buildCharacterMaps(wrapped);

  const int textLength = static_cast<int>(text.size());
  const int displayLength = static_cast<int>(textOfDisplay_.size());
  displayOfText_.assign(static_cast<size_t>(textLength) + 1, -1);
  for (int d = 0; d < displayLength; ++d) {
    const int t = textOfDisplay_[static_cast<size_t>(d)];
    if (t >= 0 && t < textLength) displayOfText_[static_cast<size_t>(t)] = d;
  }
  displayOfText_[static_cast<size_t>(textLength)] = displayLength;
  for (int t = textLength - 1; t >= 0; --t) {
    if (displayOfText_[static_cast<size_t>(t)] < 0) displayOfText_[static_cast<size_t>(t)] = displayOfText_[static_cast<size_t>(t) + 1];
  }
  // Added bytes stand for the next byte that has a text index.
  int next = textLength;
  for (int d = displayLength - 1; d >= 0; --d) {
    int& t = textOfDisplay_[static_cast<size_t>(d)];
    if (t < 0) t = next;
    next = t;
  }

  lineCount = static_cast<int>(lines.size());
  longestLine = 0;
  for (const std::string& line : lines) longestLine = std::max(longestLine, cellsOf(line));
  return wrapped;
}

std::string TextJustifier::justify(const std::string& text, int width) { return layOut(text, width, false); }

std::string TextJustifier::justifyMarkingBreaks(const std::string& text, int width) {
  return layOut(text, width, true);
}

void TextJustifier::buildCharacterMaps(const std::string& wrapped) {
  charAt.clear();
  positionOf.clear();
  indexAt.clear();
  cellsPerLine_.assign(1, 0);
  int index = 0, column = 0, line = 0;
  for (const char c : wrapped) {
    if (continuationByte(c) && column > 0) {
      // Later bytes of a character share the cell of its first byte.
      positionOf[index] = {column - 1, line};
      ++index;
      continue;
    }
    positionOf[index] = {column, line};
    indexAt[column][line] = index;
    if (c == '\n') {
      ++line;
      column = 0;
      cellsPerLine_.push_back(0);
    } else {
      charAt[line][column] = c;
      ++index;
      ++column;
      ++cellsPerLine_.back();
    }
  }
}

int TextJustifier::textIndexOf(int displayIndex) const {
  if (textOfDisplay_.empty()) return displayOfText_.empty() ? 0 : static_cast<int>(displayOfText_.size()) - 1;
  if (displayIndex < 0) return textOfDisplay_.front();
  if (displayIndex >= static_cast<int>(textOfDisplay_.size())) return static_cast<int>(displayOfText_.size()) - 1;
  return textOfDisplay_[static_cast<size_t>(displayIndex)];
}

int TextJustifier::displayIndexOf(int textIndex) const {
  if (displayOfText_.empty()) return 0;
  const int last = static_cast<int>(displayOfText_.size()) - 1;
  return displayOfText_[static_cast<size_t>(std::clamp(textIndex, 0, last))];
}

int TextJustifier::cellsOnLine(int line) const {
  if (line < 0 || line >= static_cast<int>(cellsPerLine_.size())) return 0;
  return cellsPerLine_[static_cast<size_t>(line)];
}

const WrappedText& WrapCache::justify(const std::string& text, int width) { return justifyUnder(text, 0, width); }

const WrappedText& WrapCache::justifyUnder(const std::string& text, size_t indent, int width) {
  if (indent >= text.size() || static_cast<int64_t>(indent) >= width) indent = 0;
  key_.assign(reinterpret_cast<const char*>(&width), sizeof width);
  key_.append(reinterpret_cast<const char*>(&indent), sizeof indent);
  key_ += text;
  const auto found = wraps_.find(key_);
  if (found != wraps_.end()) return found->second;
  if (wraps_.size() >= kCapacity) wraps_.clear();
  WrappedText wrapped;
  const std::string rest = justifier_.justify(text.substr(indent), width - static_cast<int>(indent));
  wrapped.lineCount = justifier_.lineCount;
  wrapped.longestLine = justifier_.longestLine + static_cast<int>(indent);
  wrapped.text.reserve(rest.size() + indent * static_cast<size_t>(std::max(1, wrapped.lineCount)));
  wrapped.text.append(text, 0, indent);
  for (size_t i = 0; i < rest.size(); ++i) {
    wrapped.text += rest[i];
    if (rest[i] == '\n' && i + 1 < rest.size()) wrapped.text.append(indent, ' ');
  }
  ++wrapsMade_;
  return wraps_.emplace(key_, std::move(wrapped)).first->second;
}

}  // namespace Fn::Text
