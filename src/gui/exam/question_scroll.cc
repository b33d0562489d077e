/*
 * Sizes and places the question text's scroll bar thumb in proportion to the share of wrapped
 * lines shown and to the first line shown; a text that fits gets a thumb filling the whole area.
 */
#include "gui/exam/question_scroll.h"

#include <algorithm>
#include <cstdint>

#include "gui/exam/screen_layout.h"

namespace qm {

namespace {

constexpr int kThumbWidth = 5;
constexpr int kMinimumThumbHeight = 10;

}  // namespace

SDL_Rect scrollThumb(int windowWidth, int areaTop, int textLines, int visibleLines, int firstLine) {
  const int areaHeight = kScreenLineHeight * visibleLines;
  if (textLines <= visibleLines) return SDL_Rect{windowWidth - 8, areaTop, kThumbWidth, areaHeight};
  const int height = std::max(kMinimumThumbHeight, areaHeight * visibleLines / textLines);
  const int travel = areaHeight - height;
  // A firstLine of textLines - visibleLines puts the thumb's bottom at the area's bottom; the
  // 64-bit product keeps travel x firstLine from overflowing.
  const int top = areaTop + static_cast<int>(static_cast<int64_t>(travel) * firstLine / (textLines - visibleLines));
  return SDL_Rect{windowWidth - 8, top, kThumbWidth, height};
}

}  // namespace qm
