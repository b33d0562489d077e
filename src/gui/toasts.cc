#include "gui/toasts.h"

#include <SDL.h>

#include <algorithm>

#include "gui/embedded_fonts.h"
#include "gui/font_holder.h"
#include "gui/render_clip.h"
#include "gui/window_loop.h"

namespace qm {

void expireToasts(WindowLoop& loop, uint32_t now) {
  // Signed elapsed time: a stamp may lie ahead (the screens stamp theirs
  // 1500 ms ahead), and a toast near the tick counter's wrap-around lives
  // its full time too.
  std::erase_if(loop.toasts, [now](const auto& toast) {
    return static_cast<int32_t>(now - toast.first) >= static_cast<int32_t>(kToastLifetimeMs);
  });
}

void paintToasts(GuiWindow* window, int charWidth, int lineHeight) {
  const auto& toasts = window->loop->toasts;
  const SDL_Rect clip = renderClip(window->renderer).value_or(SDL_Rect{0, 0, window->width, window->height});
  const int count = static_cast<int>(toasts.size());
  for (int i = 0; i < count; ++i) {
    const std::string& text = toasts[static_cast<size_t>(i)].second;
    const int width = static_cast<int>(0.7 * charWidth * static_cast<double>(text.size()));
    const int y = 10 + window->height - count * (lineHeight + 2) + i * (lineHeight + 2);
    const SDL_Rect box{window->width - width, y, width, lineHeight};
    // A label loads its font: not for a toast that cannot show.
    if (SDL_HasIntersection(&box, &clip) == SDL_FALSE) continue;
    FontHolder label(window->renderer, box, {kDefaultLabelFont, 12}, {0xc0ffffff, 0x40000000, 0x60000000}, 2);
    label.draw(text);
  }
}

void drawToasts(GuiWindow* window, int charWidth, int lineHeight) {
  if (window->loop->toasts.empty()) return;
  expireToasts(*window->loop, window->loop->ticks());
  paintToasts(window, charWidth, lineHeight);
}

}  // namespace qm
