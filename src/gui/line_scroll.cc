/*
 * Works out how a wrapped text scrolls: the first line shown, page and wheel steps, the lines cut
 * out for display and the scroll-bar thumb. Only pageKeyStep keeps state, in the caller's
 * lastStep.
 */
#include "gui/line_scroll.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

namespace qm {

namespace {

constexpr int kThumbWidth = 5;
constexpr int kMinimumThumbHeight = 10;

// Where the text goes on after `breaks` more line breaks from `from`; npos
// when it has fewer.
size_t afterLineBreaks(const std::string& text, size_t from, int breaks) {
  size_t at = from;
  for (int i = 0; i < breaks; ++i) {
    at = text.find('\n', at);
    if (at == std::string::npos) return at;
    // Steps past the break so the next search starts on the following line.
    ++at;
  }
  return at;
}

}  // namespace

int scrolledFirstLine(int firstLine, int by, int textLines, int visibleLines) {
  // When the text fits, textLines - visibleLines is negative; max pins the range to 0..0.
  const int last = std::max(0, textLines - visibleLines);
  return std::clamp(firstLine + by, 0, last);
}

int pageScrollLines(int visibleLines) { return std::max(1, visibleLines - 1); }

int wheelScrollLines(const std::unordered_map<int, MouseEvent>& events, int32_t eventCount) {
  int lines = 0;
  for (int32_t i = 0; i < eventCount; ++i) {
    const auto found = events.find(i);
    if (found == events.end() || found->second.type != SDL_MOUSEWHEEL) continue;
    // Button 1 marks a notch away from the student and scrolls back. Missing indices are skipped.
    lines += found->second.button == 1 ? -kWheelScrollLines : kWheelScrollLines;
  }
  return lines;
}

int pageKeyStep(const FrameKeys& keys, uint32_t now, uint32_t& lastStep) {
  const int pages = keys.downOrPressed(SDL_SCANCODE_PAGEDOWN) ? 1 : keys.downOrPressed(SDL_SCANCODE_PAGEUP) ? -1 : 0;
  // Stepping at 10000 then held: 10250 gives 250, not more than kPageKeyRepeatMs, so 10251 is the
  // next step.
  if (pages == 0 || now - lastStep <= kPageKeyRepeatMs) return 0;
  lastStep = now;
  return pages;
}

std::string wrappedLines(const std::string& wrapped, int first, int count) {
  const size_t start = afterLineBreaks(wrapped, 0, first);
  if (start == std::string::npos || count <= 0) return {};
  const size_t next = afterLineBreaks(wrapped, start, count);
  if (next == std::string::npos) return wrapped.substr(start);
  // next - 1 is the break ending the last line wanted.
  return wrapped.substr(start, next - 1 - start);  // without the break after the last line
}

SDL_Rect scrollThumb(int windowWidth, int top, int height, int textLines, int visibleLines, int firstLine) {
  if (textLines <= visibleLines) return SDL_Rect{windowWidth - 8, top, kThumbWidth, height};
  const int thumb = std::max(kMinimumThumbHeight, height * visibleLines / textLines);
  const int travel = height - thumb;
  // Widened so travel * firstLine cannot overflow. For example, 394 * 30 / 75 = 157 and y = 10 +
  // 157 = 167.
  const int y = top + static_cast<int>(static_cast<int64_t>(travel) * firstLine / (textLines - visibleLines));
  return SDL_Rect{windowWidth - 8, y, kThumbWidth, thumb};
}

}  // namespace qm
