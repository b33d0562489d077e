// Word wrap onto a grid of character cells.
//
// Fn::Text::wrapText wraps a text greedily to a number of columns, one cell
// per UTF-8 character whatever its number of bytes (a letter of Greek or
// Cyrillic takes one cell, as an ASCII letter does);
// Fn::Text::TextJustifier keeps the result of one layout: the lines and the
// maps between character indices of the wrapped text and grid cells. A
// layout also maps between indices of the wrapped text ("display indices")
// and indices of the source text ("text indices"): the two differ wherever
// the wrap added a byte (a long word broken by force) or moved one (a line
// break after a word that fills the width), and an editor must map the
// caret, the selection and clicks through them.
//
// Fn::Text::WrapCache keeps the wraps a screen shows, so that a text wrapped
// again every frame at the same width is wrapped once.
//
// Nothing here is process-wide: a wrap returns where it ended lines, and a
// TextJustifier keeps its own layout. Main thread only, as the toolkit is.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Fn::Text {

/// Where a wrap ended lines, in ascending order: the source position of each
/// newline, and of each byte before which the wrap broke a word too long
/// for a line.
using LineBreaks = std::vector<int>;

/// Appends the wrap of source at width columns to output and puts its lines
/// (without suffix and newline) into lines, which is cleared first. A newline
/// of the source becomes suffix + "\n"; the source's last byte is never
/// copied (a blank stands in for it), so callers that must show every byte
/// end their text with one extra character. A negative width never wraps.
/// Returns where the wrap ended lines.
LineBreaks wrapText(const std::string& source, std::string& output, std::vector<std::string>& lines, int width,
                    const std::string& suffix);

/// Appends to result the pieces [first, end) joined, with a line break
/// wherever `breaks`, the breaks of a wrap of that text, ended a line.
void joinWithBreaks(std::string& result, int first, int end, const std::vector<std::string>& pieces,
                    const LineBreaks& breaks);

class TextJustifier {
 public:
  TextJustifier() = default;
  TextJustifier(const TextJustifier&) = default;
  TextJustifier& operator=(const TextJustifier&) = default;
  virtual ~TextJustifier() = default;

  /// Wraps text to width columns with the suffix " " and returns the wrapped
  /// text; rebuilds every map of this layout and leaves `breaks` empty.
  std::string justify(const std::string& text, int width);
  /// The same, keeping where the wrap ended lines in `breaks`.
  std::string justifyMarkingBreaks(const std::string& text, int width);
  /// Rebuilds charAt, positionOf and indexAt from a wrapped text.
  void buildCharacterMaps(const std::string& wrapped);

  /// The text index that display index stands for. A byte the wrap added
  /// maps to the next byte that has a text index (the text length at the
  /// end); indices outside the display clamp to its ends.
  int textIndexOf(int displayIndex) const;
  /// The display index where the character at textIndex is shown; the text
  /// length maps to the display length.
  int displayIndexOf(int textIndex) const;
  /// Number of cells on display line `line` (its suffix included).
  int cellsOnLine(int line) const;

  int lineCount = 0;
  /// Cells (characters) of the longest line.
  int longestLine = 0;
  std::vector<std::string> lines;
  /// Line -> column -> the (first) byte of the character in that cell.
  std::unordered_map<int, std::unordered_map<int, char>> charAt;
  /// Display index -> (column, line); every byte of a character maps to
  /// its cell.
  std::unordered_map<int, std::pair<int, int>> positionOf;
  /// Column -> line -> display index.
  std::unordered_map<int, std::unordered_map<int, int>> indexAt;
  /// Where the last justifyMarkingBreaks ended lines; empty after justify.
  LineBreaks breaks;

 private:
  std::string layOut(const std::string& text, int width, bool markBreaks);

  std::vector<int> textOfDisplay_;  // -1 for a byte the wrap added
  std::vector<int> displayOfText_;  // one more entry than the text has bytes
  std::vector<int> cellsPerLine_;
};

/// A wrap as a screen shows it: the text TextJustifier::justify returns, with
/// the layout's line count and longest line.
struct WrappedText {
  std::string text;
  int lineCount = 0;
  int longestLine = 0;
};

/// The wraps of the texts one screen shows, each made once per text and
/// width. Keeps at most kCapacity of them (a window being resized brings new
/// widths) and starts afresh when full. Makes no break recording.
class WrapCache {
 public:
  static constexpr size_t kCapacity = 256;

  /// TextJustifier::justify(text, width), its line count and longest line;
  /// valid until the next call.
  const WrappedText& justify(const std::string& text, int width);
  /// The same for a text whose first `indent` characters (a number, blanks)
  /// stand before its words: the rest is wrapped to the columns left beside
  /// them, and every line the wrap goes on to starts `indent` blanks in,
  /// under the words and not under the number. The line count and longest
  /// line count those characters; an indent that leaves no column is none.
  /// The text's first `indent` bytes must be one-byte characters.
  const WrappedText& justifyUnder(const std::string& text, size_t indent, int width);
  /// How many wraps were made (not found).
  int wrapsMade() const { return wrapsMade_; }

 private:
  std::unordered_map<std::string, WrappedText> wraps_;
  std::string key_;
  TextJustifier justifier_;
  int wrapsMade_ = 0;
};

}  // namespace Fn::Text
