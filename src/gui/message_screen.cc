#include "gui/message_screen.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "gui/button_click.h"
#include "gui/font_holder.h"
#include "gui/frame_pacing.h"
#include "gui/image_manager.h"
#include "gui/input_state.h"
#include "gui/line_scroll.h"
#include "gui/text_layout.h"
#include "gui/window_fit.h"
#include "gui/window_loop.h"

namespace qm {

namespace {

void releaseTexture(SDL_Texture** texture) {
  if (texture != nullptr && *texture != nullptr) {
    SDL_DestroyTexture(*texture);
    *texture = nullptr;
  }
}

enum class Verdict { kStays, kDismissed, kEscaped };

// The clicks of each mouse button, each counting its own multiple clicks.
struct MouseClicks {
  std::array<ButtonClick, 8> buttons;
  ButtonClick& of(const SDL_Event& event) { return buttons[event.button.button % buttons.size()]; }
};

// The part of the wrapped text the window shows: its lines from `first`, as
// many as there is room for.
struct ShownLines {
  int first = 0;
  int lines = 0;
  int visible = 1;
  bool scrolls() const { return lines > visible; }
  void move(int by) { first = scrolledFirstLine(first, by, lines, visible); }
};

// What one event does to the screen. A text longer than the window scrolls
// by the wheel and Page Up / Page Down, which then do not dismiss it.
Verdict take(const SDL_Event& event, MouseClicks& clicks, ShownLines& shown, WindowLoop& loop) {
  if (event.type == SDL_MOUSEWHEEL) {
    // A notch away from the student (up) brings earlier lines.
    shown.move(-event.wheel.y * kWheelScrollLines);
    return Verdict::kStays;
  }
  if (event.type == SDL_KEYDOWN && shown.scrolls() &&
      (event.key.keysym.scancode == SDL_SCANCODE_PAGEUP || event.key.keysym.scancode == SDL_SCANCODE_PAGEDOWN)) {
    const int pages = event.key.keysym.scancode == SDL_SCANCODE_PAGEUP ? -1 : 1;
    shown.move(pages * pageScrollLines(shown.visible));
    return Verdict::kStays;
  }
  if (event.type == SDL_KEYDOWN) {
    // A key held down from the screen before only repeats; it must be let
    // go and pressed again.
    if (event.key.repeat != 0) return Verdict::kStays;
    // Escape closes the screen before the events after it are taken.
    return event.key.keysym.scancode == SDL_SCANCODE_ESCAPE ? Verdict::kEscaped : Verdict::kDismissed;
  }
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    clicks.of(event).clicked(loop.ticks(), clickCount(event), false, true, true);
    return Verdict::kStays;
  }
  if (event.type == SDL_MOUSEBUTTONUP) {
    // Not the release of a press made before this screen, nor a later
    // click of the multiple click that closed the page before.
    return clicks.of(event).clicked(loop.ticks(), 0, true, false, true) ? Verdict::kDismissed : Verdict::kStays;
  }
  if (event.type == SDL_KEYMAPCHANGED) {
    // The question screens that follow read the keys by the new layout.
    loop.input.keyboardChanged();
    return Verdict::kStays;
  }
  if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
    // The window manager asked the window to close: this screen goes,
    // and the next question screen takes the request as a quit.
    loop.input.closeRequested = true;
    return Verdict::kDismissed;
  }
  return Verdict::kStays;
}

// The message screen; with `done`, it stays until `done` holds instead of
// until the student closes it.
void runMessageScreen(SDL_Texture** texture, const std::string& text, GuiWindow* window, const Rgba& colour,
                      const std::string& imagePath, const std::function<bool()>* done) {
  SDL_Texture* ownTexture = nullptr;
  if (texture == nullptr) texture = &ownTexture;
  SDL_Rect image{0, 0, 0, 0};
  if (!imagePath.empty()) {
    std::string errorText;
    getImageManager()->load(window, imagePath, texture, &image, errorText);
    if (*texture == nullptr) image = SDL_Rect{0, 0, 0, 0};
  }

  const uint32_t background = packColour(SDL_Color{colour.r, colour.g, colour.b, 0x80});
  FontHolder label(window->renderer, {7, 0, window->width - 14, window->height}, {"SourceCodePro-Regular.ttf", 16},
                   {0xc0ffffff, 0x20ffffff, background}, 0);
  SDL_Renderer* renderer = window->renderer;
  // The whole screen is the button.
  MouseClicks clicks;
  for (ButtonClick& click : clicks.buttons) click.appear(window->loop->ticks());

  // A frame draws the screen, then takes the events one at a time until none
  // is left. The event that dismisses the screen is the last one it takes:
  // what the student does next (a click on the first option) belongs to the
  // screen after it.
  bool frameDrawn = false;
  bool eventTaken = false;
  // A still screen rests until an event comes, or until the wait is over.
  std::function<bool(uint32_t)> wake;
  if (done != nullptr) wake = [done](uint32_t) { return (*done)(); };
  ShownLines shown;
  for (;;) {
    if (!frameDrawn) {
      window->updateSize();
      Fn::Text::TextJustifier justifier;
      const int columns = static_cast<int>(std::lround((window->width - 30) / 10.0));
      const std::string wrapped = justifier.justifyMarkingBreaks(text, columns);
      label.box = SDL_Rect{7, image.h + 3, window->width - 6, window->height - 6};
      // The lines that fit between the picture and the bottom margin.
      shown.lines = justifier.lineCount;
      shown.visible = std::max(1, (window->height - 3 - label.box.y) / lineStepFor(16));
      shown.move(0);

      SDL_SetRenderDrawColor(renderer, 7, 7, 7, 255);
      SDL_RenderClear(renderer);
      if (!imagePath.empty() && *texture != nullptr) SDL_RenderCopy(renderer, *texture, &image, &image);
      SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
      label.draw(shown.scrolls() ? wrappedLines(wrapped, shown.first, shown.visible) : wrapped);
      if (shown.scrolls()) {
        // The scroll bar down the whole window's right edge.
        const SDL_Rect thumb =
            scrollThumb(window->width, 0, window->height, shown.lines, shown.visible, shown.first);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 0xc0);
        SDL_RenderFillRect(renderer, &thumb);
      }
      SDL_RenderPresent(renderer);
      frameDrawn = true;
      eventTaken = false;
      if (done != nullptr && (*done)()) break;
    }
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0) {
      paceFrame(*window->loop, !eventTaken, wake);
      frameDrawn = false;
      continue;
    }
    eventTaken = true;
    window->loop->delay(1);
    // The screen's resolution may have changed under the window.
    if (event.type == SDL_WINDOWEVENT || event.type == SDL_DISPLAYEVENT)
      keepWindowOnScreen(window->window, window->screenSize);
    const Verdict verdict = take(event, clicks, shown, *window->loop);
    if (done != nullptr) continue;  // the student cannot cut a wait short
    if (verdict == Verdict::kEscaped) break;
    if (verdict == Verdict::kDismissed) {
      paceFrame(*window->loop, false);
      break;
    }
  }
  releaseTexture(texture);
  // The key that dismissed the screen, and the text it types, belong here.
  window->loop->input.startNewScreen();
}

}  // namespace

void showMessageScreen(SDL_Texture** texture, const std::string& text, GuiWindow* window, const Rgba& colour,
                       const std::string& imagePath) {
  runMessageScreen(texture, text, window, colour, imagePath, nullptr);
}

void showMessageScreenUntil(const std::string& text, GuiWindow* window, const Rgba& colour,
                            const std::function<bool()>& done) {
  runMessageScreen(nullptr, text, window, colour, "", &done);
}

}  // namespace qm
