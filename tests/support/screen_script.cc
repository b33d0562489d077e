#include "support/screen_script.h"

#include <stdexcept>

#include "config/gui_tables.h"
#include "gui/exam/frame_decisions.h"
#include "questions/config_section.h"

namespace qmtest {

namespace {

// The frames a screen has to take the quit after the limit.
constexpr int kFramesToQuit = 100;

}  // namespace

ScreenScript::ScreenScript(GuiHarness& gui, uint32_t msPerFrame, int frameLimit)
    : gui_(gui), msPerFrame_(msPerFrame), frameLimit_(frameLimit) {
  gui_.onDelay = [this](int count) {
    // The harness already moved the clock by the delay's own milliseconds;
    // whatever the delay asked for (a frame's pacing wait included), it takes
    // msPerFrame in all (unsigned arithmetic wraps back where it must).
    gui_.advance(msPerFrame_ - gui_.lastDelayMs);
    const auto [first, last] = actions_.equal_range(count);
    const bool acted = first != last;
    for (auto it = first; it != last; ++it) it->second();
    if (count >= frameLimit_ && !timedOut_) {
      timedOut_ = true;
      // Quit (an exam's window refuses: its test lets it go by the limit).
      gui_.state().shortcutStates[3] = true;
    }
    // A screen that still refuses fails its test.
    if (count > frameLimit_ + kFramesToQuit)
      throw std::runtime_error("the screen ran on past its frame limit and would not quit");
    // A screen with nothing to do rests until an event; in a run every change
    // comes with one, so a change the test made without one comes with one too
    // (and so does every frame past the limit).
    if (acted || count >= frameLimit_) {
      SDL_Event wake{};
      wake.type = SDL_USEREVENT;
      SDL_PushEvent(&wake);
    }
  };
}

void ScreenScript::at(int frame, std::function<void()> action) { actions_.emplace(frame, std::move(action)); }

void ScreenScript::click(int x, int y, uint8_t button) {
  gui_.advance(qm::kButtonGuardMs);
  gui_.pushMotion(x, y);
  gui_.pushButton(button, true, x, y);
  gui_.pushButton(button, false, x, y);
}

void ScreenScript::clickIn(const SDL_Rect& box, uint8_t button) {
  const SDL_Point at = centreOf(box);
  click(at.x, at.y, button);
}

}  // namespace qmtest
