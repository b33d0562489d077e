#include "gui/text_layout.h"

#include <algorithm>
#include <cstdint>

namespace Fn::Text {

namespace {

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

/// The wrap, optionally noting where it ends lines, and for every byte it
/// writes (newlines aside) which source byte it stands for (-1 for a byte it
/// added). Widths count
/// characters: the bytes after the first of a UTF-8 character take no cell
/// of their own, and a word is never broken inside a character.
void wrap(const std::string& source, std::string& output, std::vector<std::string>& lines, int width,
          const std::string& suffix, LineBreaks* breaks, std::vector<int>* origins) {
  // The width is an unsigned count: a negative one never wraps.
  const size_t columns = static_cast<uint32_t>(width);
  std::string word, line;
  std::vector<int> wordOrigins, lineOrigins;
  size_t wordCells = 0, lineCells = 0;
  lines.clear();

  const auto emitLine = [&] {
    output += line;
    if (origins != nullptr) origins->insert(origins->end(), lineOrigins.begin(), lineOrigins.end());
  };
  const auto emitSuffix = [&](int origin) {
    output += suffix;
    if (origins == nullptr) return;
    for (size_t j = 0; j < suffix.size(); ++j) origins->push_back(j == 0 ? origin : -1);
  };
  const auto clearWord = [&] {
    word.clear();
    wordOrigins.clear();
    wordCells = 0;
  };
  const auto wordOntoLine = [&] {
    line += word;
    lineOrigins.insert(lineOrigins.end(), wordOrigins.begin(), wordOrigins.end());
    lineCells += wordCells;
    clearWord();
  };
  const auto clearLine = [&] {
    line.clear();
    lineOrigins.clear();
    lineCells = 0;
  };
  const auto wordStartsLine = [&] {
    line = std::move(word);
    lineOrigins = std::move(wordOrigins);
    lineCells = wordCells;
    clearWord();
  };
  const auto noteBreak = [&](size_t at) {
    if (breaks != nullptr) breaks->push_back(static_cast<int>(at));
  };

  for (size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    const int origin = static_cast<int>(i);
    const bool last = i + 1 == source.size();
    if (continuationByte(c) && !last) {
      // The rest of a character whose first byte already took its cell.
      word += c;
      wordOrigins.push_back(origin);
      continue;
    }
    if (c == '\n') {
      if (wordCells + lineCells < columns) {
        wordOntoLine();
        lines.push_back(line);
        emitLine();
        emitSuffix(origin);
        output += '\n';
        clearLine();
      } else if (!line.empty()) {
        // The word fills the rest of the line, leaving no cell for the blank
        // that stands for the newline: the line breaks before the word, and
        // the newline still ends the word's line.
        lines.push_back(line);
        emitLine();
        output += '\n';
        wordStartsLine();
        lines.push_back(line);
        emitLine();
        emitSuffix(origin);
        output += '\n';
        clearLine();
      } else {
        // A word as wide as the line: the blank goes on a line before it.
        emitLine();
        emitSuffix(origin);
        output += '\n';
        lines.push_back(line);
        wordStartsLine();
      }
      noteBreak(i);
    } else if (c == ' ' || last) {
      if (continuationByte(c)) {
        // The blank stands for the whole last character, not for its last byte.
        while (!word.empty() && continuationByte(word.back())) {
          word.pop_back();
          wordOrigins.pop_back();
        }
        if (!word.empty()) {
          word.pop_back();
          wordOrigins.pop_back();
          --wordCells;
        }
      }
      if (wordCells + lineCells < columns) {
        wordOntoLine();
      } else {
        if (!line.empty()) {
          lines.push_back(line);
          emitLine();
          output += '\n';
        }
        wordStartsLine();
      }
      if (lineCells >= columns) {
        lines.push_back(line);
        emitLine();
        output += '\n';
        clearLine();
      }
      // The blank stands for this byte, a space or the text's last byte.
      line += ' ';
      lineOrigins.push_back(origin);
      ++lineCells;
    } else {
      if (wordCells < columns) {
        if (wordCells + lineCells >= columns) {
          lines.push_back(line);
          emitLine();
          output += '\n';
          clearLine();
        }
      } else {
        // A word as wide as the line is broken by force before this character.
        wordOntoLine();
        lines.push_back(line);
        emitLine();
        emitSuffix(-1);
        output += '\n';
        clearLine();
        noteBreak(i);
      }
      word += c;
      wordOrigins.push_back(origin);
      ++wordCells;
    }
  }
  if (!line.empty() || !word.empty()) {
    wordOntoLine();
    lines.push_back(line);
    emitLine();
  }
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
