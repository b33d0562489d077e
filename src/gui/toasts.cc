#include "gui/toasts.h"

#include <algorithm>

#include "gui/embedded_fonts.h"
#include "gui/font_holder.h"
#include "gui/gui_clock.h"

namespace qm {

std::vector<std::pair<uint32_t, std::string>>& toastMessages() {
  static std::vector<std::pair<uint32_t, std::string>> toasts;
  return toasts;
}

void drawToasts(GuiWindow* window, int charWidth, int lineHeight) {
  auto& toasts = toastMessages();
  if (toasts.empty()) return;
  const uint32_t now = guiTicks();
  // Elapsed time, so that a toast near the tick counter's wrap-around lives
  // its full time too.
  std::erase_if(toasts, [now](const auto& toast) { return now - toast.first >= kToastLifetimeMs; });

  const int count = static_cast<int>(toasts.size());
  for (int i = 0; i < count; ++i) {
    const std::string& text = toasts[static_cast<size_t>(i)].second;
    const int width = static_cast<int>(0.7 * charWidth * static_cast<double>(text.size()));
    const int y = 10 + window->height - count * (lineHeight + 2) + i * (lineHeight + 2);
    FontHolder label(window->renderer, window->width - width, y, width, lineHeight, kDefaultLabelFont, 12,
                     0xc0ffffff, 2, 0x40000000, 0x60000000, 0);
    label.draw(text);
  }
}

}  // namespace qm
