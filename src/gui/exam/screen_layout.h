// The layout arithmetic of the question screens, as plain functions of the
// window size and of the wrapped texts' line counts and lengths.
//
// Every screen lays its texts out in 16-point labels on a grid of 21-pixel
// lines, with a 150 x 40 button in the top right corner. Pure functions; any
// thread.
#pragma once

#include <SDL.h>

#include <vector>

namespace qm {

inline constexpr int kScreenFontSize = 16;
inline constexpr int kScreenLineHeight = 21;
/// The advance the labels are laid out with (toasts, option boxes).
inline constexpr int kScreenCharWidth = 11;
inline constexpr int kButtonWidth = 150;
inline constexpr int kButtonHeight = 40;
inline constexpr int kMinimumImageHeight = 150;
/// Room under a question's image, before the options or the answer box.
inline constexpr int kImageGap = 10;
inline constexpr int kInfoImageHeightLimit = 225;

/// The character width the wrap columns are counted in: round(0.6 x size),
/// 8 when that is below 1.
int wrapCharWidth(int fontSize);

/// Columns of the texts that span the window (10 pixels in from either
/// edge), and of the question text, which ends 14 pixels left of the button:
/// a line of that many characters never runs under the button or past the
/// right edge.
int fullColumns(int windowWidth);
int questionColumns(int windowWidth);
/// Columns of the information screen's info block and footer.
int narrowColumns(int windowWidth);

/// The button's box against the right edge of the window.
SDL_Rect buttonBox(int windowWidth);

/// The help overlay's text box: the middle 80% of the window.
SDL_Rect helpBox(int windowWidth, int windowHeight);

/// Height of a question image on the choice and written-answer screens:
/// max(150, height x min(22 x longestStatusLine, width) / (1024 x 768) x 200),
/// or 0 when no image was loaded (an image that failed takes no room).
float questionImageHeight(bool loaded, int windowWidth, int windowHeight, int longestStatusLine);
/// Width of an image drawn `height` high, aspect kept (0 for a source
/// without height).
float scaledImageWidth(int sourceWidth, int sourceHeight, float height);

/// Size of an image on the information screen: its own size, or 225 pixels
/// high with the width scaled alike when it is taller; 0 x 0 when none was
/// loaded.
SDL_Point infoImageSize(bool loaded, int sourceWidth, int sourceHeight);

/// The label boxes of the options of the choice screen, stacked from y0:
/// 11 pixels per character of the widest line of any wrapped option wide,
/// but never wider than maxWidth; 21 pixels per line high.
std::vector<SDL_Rect> optionBoxes(int y0, const std::vector<int>& lineCounts, int widestLine,
                                  int maxWidth = 1 << 30);
/// The widest an option box may be: as wide as the texts that span the
/// window, or, on a page that scrolls, ending left of the button.
int optionBoxLimit(int windowWidth, bool besideButton);
/// The clickable cell around an option label.
SDL_Rect optionCell(const SDL_Rect& label);

/// The written-answer box under the texts at y: at least 200 x 200, reaching
/// 10 pixels above the bottom.
SDL_Rect answerBox(int windowWidth, int windowHeight, int y);

/// The lines a question of `textLines` wrapped lines shows at the top of a
/// window `windowHeight` high when `heightBelow` pixels under it must stay on
/// screen: every line when they fit (the layout of any question that fits),
/// else as many whole lines as fit, at least one.
int visibleQuestionLines(int textLines, int windowHeight, int heightBelow);
/// The lines a question shows above what stays under it only when it keeps
/// at least this many of them (or all, when it has fewer); else the whole
/// page scrolls.
inline constexpr int kMinimumQuestionLines = 5;
/// Whether the whole page scrolls: what must stay under a question of
/// `textLines` lines leaves it fewer than min(textLines,
/// kMinimumQuestionLines) whole lines. Then every text of the page is
/// wrapped beside the button (questionColumns), so that none runs under it.
bool pageScrolls(int textLines, int windowHeight, int heightBelow);
/// How far a page whose content ends at `contentBottom` (page coordinates)
/// scrolls: until that bottom, and a 10-pixel margin, reach the window's.
int pageScrollRange(int contentBottom, int windowHeight);
/// The page's offset after moving `by` pixels, within 0 .. range.
int scrolledPageOffset(int offset, int by, int range);
/// Pixels Page Up / Page Down move a page: the window's height less two
/// lines, so that a line of the page before stays in view; at least a line.
int pageKeyPixels(int windowHeight);
/// The page's scroll bar thumb in the window's right margin: as long, and as
/// far down, as the part of the page shown.
SDL_Rect pageThumb(int windowWidth, int windowHeight, int range, int offset);

/// What the choice screen keeps under its question: the status line, the
/// image (0 for none, else with kImageGap under it) and the options, with
/// the gaps between them.
int choiceHeightBelowQuestion(int statusLines, int imageHeight, const std::vector<int>& optionLines);
/// What the written-answer screen keeps under its question: the status line,
/// the image (0 for none) and the smallest answer box, with their gaps and
/// the margin under the box.
int answerHeightBelowQuestion(int statusLines, int imageHeight);

/// Metrics of the written-answer box's font of `fontSize` points.
struct AnswerFontMetrics {
  int charWidth = 0;
  int lineHeight = 0;
  int cursorWidth = 0;
};
AnswerFontMetrics answerFontMetrics(int fontSize);

}  // namespace qm
