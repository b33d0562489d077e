/*
 * Turns the window size and the wrapped texts' line counts and lengths into column counts, pixel
 * boxes and scroll offsets for the question screens. Column counts divide the room between the
 * margins, or left of the button, by a character width derived from the font size. The heights
 * kept below a question are weighed against the window to choose between showing some of the
 * question's lines and scrolling the whole page, whose range, offset and thumb come from the page
 * functions.
 */
#include "gui/exam/screen_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qm {

namespace {

constexpr float kReferenceArea = 1024.0f * 768.0f;
constexpr float kImageScale = 200.0f;
constexpr int kQuestionTop = 10;
constexpr int kGap = 5;
constexpr int kMinimumAnswerBox = 200;
constexpr int kAnswerBoxMargin = 10;
constexpr int kTextMargin = 10;
/// Room kept between the question's longest line and the button.
constexpr int kButtonClearance = 14;
constexpr int kThumbWidth = 5;
constexpr int kMinimumThumbHeight = 10;

}  // namespace

int wrapCharWidth(int fontSize) {
  const int width = static_cast<int>(std::lround(fontSize * 0.6));
  // Size 16 gives lround(9.6) = 10; a size of 0 rounds to 0 and falls back to 8.
  return width < 1 ? 8 : width;
}

int fullColumns(int windowWidth) {
  // A 1024-pixel window gives (1024 - 20) / 10 = 100 columns; narrow windows keep at least one.
  return std::max(1, (windowWidth - 2 * kTextMargin) / wrapCharWidth(kScreenFontSize));
}

int questionColumns(int windowWidth) {
  // From the left margin to the clearance before the button, which stands
  // 10 pixels in from the right edge.
  const int room = windowWidth - 10 - kButtonWidth - kButtonClearance - kTextMargin;
  // A 1024-pixel window leaves 1024 - 10 - 150 - 14 - 10 = 840 pixels, so 84 columns.
  return std::max(1, room / wrapCharWidth(kScreenFontSize));
}

int narrowColumns(int windowWidth) {
  // Uses the 11-pixel label advance and rounds rather than truncates: 1024 gives 1004 / 11 = 91.3,
  // so 91.
  return static_cast<int>(std::lround((windowWidth - 20) / static_cast<double>(kScreenCharWidth)));
}

SDL_Rect buttonBox(int windowWidth) {
  return SDL_Rect{windowWidth - kButtonWidth - 10, 10, kButtonWidth, kButtonHeight};
}

SDL_Rect helpBox(int windowWidth, int windowHeight) {
  return SDL_Rect{static_cast<int>(std::lround(windowWidth * 0.1)), static_cast<int>(std::lround(windowHeight * 0.1)),
                  static_cast<int>(std::lround(windowWidth * 0.8)), static_cast<int>(std::lround(windowHeight * 0.8))};
}

float questionImageHeight(bool loaded, int windowWidth, int windowHeight, int longestStatusLine) {
  if (!loaded) return 0.0f;
  // Window 1024 x 768 with a 100-character status line: span is min(2200, 1024) = 1024, so the
  // height is 768 x 1024 / 786432 x 200 = 200.
  const float span = std::min(2.0f * static_cast<float>(kScreenCharWidth) * static_cast<float>(longestStatusLine),
                              static_cast<float>(windowWidth));
  return std::max(static_cast<float>(kMinimumImageHeight),
                  static_cast<float>(windowHeight) * span / kReferenceArea * kImageScale);
}

float scaledImageWidth(int sourceWidth, int sourceHeight, float height) {
  // Guards the division below against a zero or negative source height.
  if (sourceHeight <= 0) return 0.0f;
  return static_cast<float>(sourceWidth) * height / static_cast<float>(sourceHeight);
}

SDL_Point infoImageSize(bool loaded, int sourceWidth, int sourceHeight) {
  if (!loaded) return SDL_Point{0, 0};
  if (sourceHeight <= kInfoImageHeightLimit) return SDL_Point{sourceWidth, sourceHeight};
  // A 300 x 450 image becomes 300 x 225 / 450 = 150 wide, truncated, and 225 high.
  const int width = static_cast<int>(static_cast<float>(sourceWidth) * kInfoImageHeightLimit / sourceHeight);
  return SDL_Point{width, kInfoImageHeightLimit};
}

std::vector<SDL_Rect> optionBoxes(int y0, const std::vector<int>& lineCounts, int widestLine, int maxWidth) {
  std::vector<SDL_Rect> boxes;
  boxes.reserve(lineCounts.size());
  const int width = std::min(kScreenCharWidth * widestLine, maxWidth);
  int linesAbove = 0;
  for (const int lines : lineCounts) {
    // All boxes share one width; with lineCounts {1, 2, 1} from y0 100 the boxes start at 100, 121
    // and 163.
    boxes.push_back(SDL_Rect{10, y0 + kScreenLineHeight * linesAbove, width, kScreenLineHeight * lines});
    linesAbove += lines;
  }
  return boxes;
}

int optionBoxLimit(int windowWidth, bool besideButton) {
  // Beside the button the limit is the question text's whole columns in pixels: 84 x 10 = 840 for
  // a 1024-pixel window.
  if (besideButton) return questionColumns(windowWidth) * wrapCharWidth(kScreenFontSize);
  return windowWidth - 2 * kTextMargin;
}

// Starts 5 pixels left of the labels at x 10 and reaches 5 pixels past the label's right edge.
SDL_Rect optionCell(const SDL_Rect& label) { return SDL_Rect{5, label.y, label.w + 10, label.h}; }

SDL_Rect answerBox(int windowWidth, int windowHeight, int y) {
  // Both sides keep the 200-pixel minimum even when that runs past the window.
  return SDL_Rect{10, y, std::max(kMinimumAnswerBox, windowWidth - 20),
                  std::max(kMinimumAnswerBox, windowHeight - y - kAnswerBoxMargin)};
}

int visibleQuestionLines(int textLines, int windowHeight, int heightBelow) {
  const int room = windowHeight - kQuestionTop - heightBelow;
  if (kScreenLineHeight * textLines <= room) return textLines;
  // A 100-pixel room shows 4 whole lines; never more than the text has, never fewer than one.
  return std::min(textLines, std::max(1, room / kScreenLineHeight));
}

bool pageScrolls(int textLines, int windowHeight, int heightBelow) {
  const int roomLines = (windowHeight - kQuestionTop - heightBelow) / kScreenLineHeight;
  if (kScreenLineHeight * textLines <= windowHeight - kQuestionTop - heightBelow) return false;
  // Window 600 with 500 pixels below leaves 90 pixels, 4 lines: a 10-line question scrolls the
  // page (4 < 5), a 3-line one fits.
  return roomLines < std::min(textLines, kMinimumQuestionLines);
}

int pageScrollRange(int contentBottom, int windowHeight) {
  // Content ending at 900 in a 768-pixel window scrolls 900 + 10 - 768 = 142 pixels.
  return std::max(0, contentBottom + kTextMargin - windowHeight);
}

// The upper bound is kept at 0 or above because std::clamp needs lo not above hi.
int scrolledPageOffset(int offset, int by, int range) { return std::clamp(offset + by, 0, std::max(0, range)); }

// A 768-pixel window moves 768 - 42 = 726 pixels.
int pageKeyPixels(int windowHeight) { return std::max(kScreenLineHeight, windowHeight - 2 * kScreenLineHeight); }

SDL_Rect pageThumb(int windowWidth, int windowHeight, int range, int offset) {
  const int x = windowWidth - 8;
  if (range <= 0 || windowHeight <= 0) return SDL_Rect{x, 0, kThumbWidth, windowHeight};
  const int64_t page = static_cast<int64_t>(windowHeight) + range;
  // The thumb is window² / (window + range) long: 768 with a range of 768 gives 384, and a full
  // offset puts its top at 384; 64 bits keep the square from overflowing.
  const int height = std::max(kMinimumThumbHeight, static_cast<int>(int64_t{windowHeight} * windowHeight / page));
  const int top = static_cast<int>(static_cast<int64_t>(windowHeight - height) * offset / range);
  return SDL_Rect{x, top, kThumbWidth, height};
}

int choiceHeightBelowQuestion(int statusLines, int imageHeight, const std::vector<int>& optionLines) {
  int lines = 0;
  for (const int n : optionLines) lines += n;
  // The image's gap counts only when an image takes room; both kGap gaps always count.
  const int image = imageHeight > 0 ? imageHeight + kImageGap : 0;
  return kScreenLineHeight * statusLines + kGap + image + kGap + kScreenLineHeight * lines;
}

int answerHeightBelowQuestion(int statusLines, int imageHeight) {
  const int image = imageHeight > 0 ? imageHeight + kImageGap : 0;
  return kScreenLineHeight * statusLines + kGap + image + kGap + kMinimumAnswerBox + kAnswerBoxMargin;
}

AnswerFontMetrics answerFontMetrics(int fontSize) {
  AnswerFontMetrics metrics;
  metrics.charWidth = static_cast<int>(std::lround(fontSize * 0.6));
  metrics.lineHeight = static_cast<int>(fontSize + std::ceil(fontSize * 0.271875));
  // Size 16 gives charWidth 10, lineHeight 16 + ceil(4.35) = 21 and cursorWidth max(3, 3) = 3;
  // unlike wrapCharWidth, no fallback applies.
  metrics.cursorWidth = std::max(3, static_cast<int>(std::lroundf(static_cast<float>(metrics.charWidth) * 0.25f)));
  return metrics;
}

}  // namespace qm
