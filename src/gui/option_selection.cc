/*
 * Hit-tests the pointer against the labels' boxes and builds the click and fill helpers on that
 * test. toggleOptionUnderMouse finds the label with optionUnderMouse and changes only the caller's
 * flag at the same index. fillFlaggedCells draws over the boxes whose flags are set.
 */
#include "gui/option_selection.h"

#include <algorithm>

namespace qm {

int optionUnderMouse(const Vector2D& pointer, const std::vector<FontHolder>& labels) {
  const float x = pointer.getX();
  const float y = pointer.getY();
  for (size_t i = 0; i < labels.size(); ++i) {
    const SDL_Rect& box = labels[i].box;
    // The far edges are box.x + w - 1 and box.y + h - 1: box (10, 10, 100, 20) takes x 10 to 109
    // and y 10 to 29, so 109.5 lies outside.
    if (static_cast<float>(box.x) <= x && x <= static_cast<float>(box.x + box.w - 1) &&
        static_cast<float>(box.y) <= y && y <= static_cast<float>(box.y + box.h - 1))
      return static_cast<int>(i);
  }
  return -1;
}

void toggleOptionUnderMouse(const Vector2D& pointer, const std::vector<FontHolder>& labels, std::vector<bool>& flags,
                            bool moveSingleSelection, int largestSelection) {
  // Without a limit, count stays 0 and never reaches 99999, so a clear flag is always set.
  const int limit = largestSelection < 0 ? 99999 : largestSelection;
  const int count = largestSelection < 0 ? 0 : static_cast<int>(std::count(flags.begin(), flags.end(), true));
  const int under = optionUnderMouse(pointer, labels);
  // A label past the end of flags changes nothing.
  if (under < 0 || static_cast<size_t>(under) >= flags.size()) return;
  const size_t i = static_cast<size_t>(under);
  if (flags[i]) {
    flags[i] = false;
  } else if (count < limit) {
    flags[i] = true;
  } else if (limit == 1 && count == 1 && moveSingleSelection) {
    std::fill(flags.begin(), flags.end(), false);
    flags[i] = true;
  }
}

void fillFlaggedCells(GuiWindow* window, const std::vector<FontHolder>& labels, const std::vector<bool>& flags,
                      const Rgba& colour) {
  if (window == nullptr || labels.empty()) return;
  // Flags past the last label and labels past the last flag are both skipped.
  const size_t usable = std::min(labels.size(), flags.size());
  for (size_t i = 0; i < usable; ++i) {
    if (!flags[i]) continue;
    SDL_SetRenderDrawBlendMode(window->renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(window->renderer, colour.r, colour.g, colour.b, colour.a);
    // A blend at alpha 0 changes no pixel.
    if (colour.a != 0) SDL_RenderFillRect(window->renderer, &labels[i].box);
  }
}

void computeVisibleRange(int current, const std::vector<int>& itemHeights, int& first, int& last, int& offset,
                         int visibleCount) {
  // When current is at or past the window's last place, the window ends at current: current 5 with
  // 3 visible gives first 3 and last 5. Otherwise, a negative first becomes 0 and the call returns
  // with offset unchanged.
  const int span = visibleCount - 1;
  const int lastItem = static_cast<int>(itemHeights.size()) - 1;
  last = span;
  if (current >= span) {
    last = current;
    first = current - span;
  } else if (first < 0) {
    first = 0;
    return;
  } else if (last - first + 1 < visibleCount) {
    while (last < lastItem && last - first < span) ++last;
    while (first > 0 && last - first < span) --first;
  }
  // offset grows from the caller's value by the heights of items 0 to first - 1.
  for (int i = 0; i < first && i <= lastItem; ++i) offset += itemHeights[static_cast<size_t>(i)];
}

}  // namespace qm
