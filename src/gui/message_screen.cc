#include "gui/message_screen.h"

#include <cmath>

#include "gui/button_click.h"
#include "gui/font_holder.h"
#include "gui/frame_pacing.h"
#include "gui/gui_clock.h"
#include "gui/image_manager.h"
#include "gui/input_state.h"
#include "gui/text_layout.h"

namespace qm {

namespace {

void releaseTexture(SDL_Texture** texture) {
  if (texture != nullptr && *texture != nullptr) {
    SDL_DestroyTexture(*texture);
    *texture = nullptr;
  }
}

}  // namespace

void showMessageScreen(SDL_Texture** texture, const std::string& text, GuiWindow* window, const Rgba& colour,
                       const std::string& imagePath) {
  SDL_Texture* ownTexture = nullptr;
  if (texture == nullptr) texture = &ownTexture;
  SDL_Rect image{0, 0, 0, 0};
  if (!imagePath.empty()) {
    std::string errorText;
    getImageManager()->load(window, imagePath, texture, &image, errorText);
    if (*texture == nullptr) image = SDL_Rect{0, 0, 0, 0};
  }

  const uint32_t background = packColour(SDL_Color{colour.r, colour.g, colour.b, 0x80});
  FontHolder label(window->renderer, 7, 0, window->width - 14, window->height, "SourceCodePro-Regular.ttf", 16,
                   0xc0ffffff, 0, 0x20ffffff, background, 0);
  SDL_Renderer* renderer = window->renderer;
  // The whole screen is the button.
  ButtonClick click;
  click.appear(guiTicks());

  bool dismissed = false;
  while (!dismissed) {
    window->updateSize();
    Fn::Text::TextJustifier justifier;
    const int columns = static_cast<int>(std::lround((window->width - 30) / 10.0));
    const std::string wrapped = justifier.justifyMarkingBreaks(text, columns);
    label.box = SDL_Rect{7, image.h + 3, window->width - 6, window->height - 6};

    SDL_SetRenderDrawColor(renderer, 7, 7, 7, 255);
    SDL_RenderClear(renderer);
    if (!imagePath.empty() && *texture != nullptr) SDL_RenderCopy(renderer, *texture, &image, &image);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    label.draw(wrapped);
    SDL_RenderPresent(renderer);

    // The event that dismisses the screen is the last one it takes: what the
    // student does next (a click on the first option) belongs to the screen
    // after it.
    SDL_Event event;
    bool eventTaken = false;
    bool escaped = false;
    while (!dismissed && !escaped && SDL_PollEvent(&event) != 0) {
      eventTaken = true;
      guiDelay(1);
      if (event.type == SDL_KEYDOWN) {
        // A key held down from the screen before only repeats; it must be let
        // go and pressed again.
        if (event.key.repeat != 0) continue;
        // Escape closes the screen before the events after it are taken.
        escaped = event.key.keysym.scancode == scancode::kEscape;
        dismissed = !escaped;
      } else if (event.type == SDL_MOUSEBUTTONDOWN) {
        click.clicked(guiTicks(), true, false, true, true);
      } else if (event.type == SDL_MOUSEBUTTONUP) {
        // Not the release of a press made before this screen, nor a quick
        // second click of the one that closed the page before.
        dismissed = click.clicked(guiTicks(), false, true, false, true);
      } else if (event.type == SDL_QUIT ||
                 (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
        // The window manager asked the window to close: this screen goes,
        // and the next question screen takes the request as a quit.
        getInputState()->closeRequested = true;
        dismissed = true;
      }
    }
    if (escaped) break;
    paceFrame(!eventTaken);
  }
  releaseTexture(texture);
  // The key that dismissed the screen, and the text it types, belong here.
  getInputState()->startNewScreen();
}

}  // namespace qm
