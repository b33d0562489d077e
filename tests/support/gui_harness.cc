/*
 * Gives toolkit tests a real SDL window and scripted input. The constructor fixes the drivers
 * through environment variables before SDL_Init, resets the toolkit's caches, and makes the
 * window, a software renderer and a WindowLoop whose environment reads the harness's clock and key
 * array. Input methods push events straight onto SDL's queue, stamped with modifiers taken from
 * that array, and pixel reads go through SDL_RenderReadPixels in RGBA32.
 */
#include "support/gui_harness.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "gui/image_manager.h"
#include "gui/scanline_overlay.h"

namespace qmtest {

GuiHarness::GuiHarness(int width, int height) {
  // These must be set before SDL_Init below, which reads them.
  environment_.set("SDL_VIDEODRIVER", "offscreen");
  environment_.set("SDL_RENDER_DRIVER", "software");
  // The window's own framebuffer, not one drawn through an OpenGL context:
  // no GL library is loaded, so the pixels are the software renderer's alone.
  environment_.set("SDL_FRAMEBUFFER_ACCELERATION", "0");
  // The caches kept with SDL's process-wide set-up.
  qm::resetImageCacheForTests();
  qm::forgetOverlayTexturesForTests();
  window_.state = &state_;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw std::runtime_error(SDL_GetError());
  window_.window = SDL_CreateWindow("Quizmill test", 0, 0, width, height, 0);
  if (window_.window == nullptr) throw std::runtime_error(SDL_GetError());
  window_.renderer = SDL_CreateRenderer(window_.window, -1, SDL_RENDERER_SOFTWARE);
  if (window_.renderer == nullptr) throw std::runtime_error(SDL_GetError());
  window_.updateSize();
  window_.resized = false;

  startNewLoop();
  SDL_PumpEvents();
  // Pumping, then flushing, drops the events SDL queued while the window was made, so a test's
  // queue holds only what it pushes.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

GuiHarness::~GuiHarness() {
  // Overlay textures are released before the renderer and window are destroyed, and both caches
  // are reset again after SDL_Quit, so the next harness starts empty.
  qm::releaseOverlayTextures();
  SDL_DestroyRenderer(window_.renderer);
  SDL_DestroyWindow(window_.window);
  if (TTF_WasInit() != 0) TTF_Quit();
  SDL_Quit();
  qm::resetImageCacheForTests();
  qm::forgetOverlayTexturesForTests();
}

void GuiHarness::startNewLoop() {
  // Replacing loop_ destroys the previous loop; the new one reads the harness's own keys array, so
  // setKey is seen without any event.
  loop_ = std::make_unique<qm::WindowLoop>(testEnvironment());
  loop_->input.keyboardState = keys.data();
  window_.loop = loop_.get();
}

qm::WindowEnvironment GuiHarness::testEnvironment() {
  qm::WindowEnvironment environment;
  environment.clock = [this] { return now; };
  environment.sleep = [this](uint32_t ms) {
    // Each delay moves the test clock by the milliseconds asked, then onDelay gets the running
    // count, 1 for the first delay.
    now += ms;
    lastDelayMs = ms;
    ++delayCount;
    if (onDelay) onDelay(delayCount);
  };
  // Waiting for an event is a delay on this clock.
  environment.eventWait = environment.sleep;
  environment.keyboard = [this] { return keys.data(); };
  return environment;
}

void GuiHarness::setKey(int scancode, bool down) { keys[static_cast<size_t>(scancode)] = down ? 1 : 0; }

void GuiHarness::pushKey(int scancode, bool down, bool repeat, SDL_Keycode keycode) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  event.key.keysym.sym = keycode != SDLK_UNKNOWN ? keycode : SDL_GetKeyFromScancode(event.key.keysym.scancode);
  // The modifiers held as the event is made, as SDL stamps them.
  const struct {
    SDL_Scancode key;
    uint16_t modifier;
  } modifiers[] = {{SDL_SCANCODE_LCTRL, KMOD_LCTRL},   {SDL_SCANCODE_RCTRL, KMOD_RCTRL},
                   {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT}, {SDL_SCANCODE_RSHIFT, KMOD_RSHIFT},
                   {SDL_SCANCODE_LALT, KMOD_LALT},     {SDL_SCANCODE_RALT, KMOD_RALT}};
  // Modifiers come from the key array, not from SDL: after setKey(SDL_SCANCODE_LSHIFT, true),
  // press(SDL_SCANCODE_A) carries KMOD_LSHIFT; press sets its own key first, so pressing left Ctrl
  // is stamped KMOD_LCTRL too.
  for (const auto& m : modifiers) {
    if (keys[static_cast<size_t>(m.key)] == 1) event.key.keysym.mod |= m.modifier;
  }
  SDL_PushEvent(&event);
}

void GuiHarness::press(int scancode, SDL_Keycode keycode) {
  setKey(scancode, true);
  pushKey(scancode, true, false, keycode);
}

void GuiHarness::release(int scancode, SDL_Keycode keycode) {
  setKey(scancode, false);
  pushKey(scancode, false, false, keycode);
}

void GuiHarness::type(int scancode, const std::string& text) {
  press(scancode);
  pushText(text);
  release(scancode);
}

// Clears the array only; no key-up events are pushed.
void GuiHarness::releaseAll() { keys.fill(0); }

// Leaves the key array as it is and marks the event as a repeat.
void GuiHarness::repeat(int scancode) { pushKey(scancode, true, true); }

void GuiHarness::pushText(const std::string& text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // The event is zeroed, so copying at most one byte less than the buffer keeps its terminator;
  // longer text is cut.
  std::strncpy(event.text.text, text.c_str(), sizeof(event.text.text) - 1);
  SDL_PushEvent(&event);
}

void GuiHarness::pushMotion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  SDL_PushEvent(&event);
}

void GuiHarness::pushButton(uint8_t button, bool down, int x, int y, uint8_t clicks) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = clicks;
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
}

void GuiHarness::pushWheel(int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = y;
  SDL_PushEvent(&event);
}

void GuiHarness::pushWindowEvent(SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  // The harness window's ID, so the event is taken as one of this window's.
  event.window.windowID = SDL_GetWindowID(window_.window);
  event.window.event = static_cast<uint8_t>(id);
  SDL_PushEvent(&event);
}

void GuiHarness::pushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

void GuiHarness::clear(uint8_t r, uint8_t g, uint8_t b) {
  // The renderer's draw blend mode stays none after the clear.
  SDL_SetRenderDrawBlendMode(window_.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(window_.renderer, r, g, b, 255);
  SDL_RenderClear(window_.renderer);
}

SDL_Color GuiHarness::pixel(int x, int y) {
  uint32_t value = 0;
  const SDL_Rect area{x, y, 1, 1};
  SDL_RenderReadPixels(window_.renderer, &area, SDL_PIXELFORMAT_RGBA32, &value, 4);
  SDL_Color colour;
  // RGBA32 keeps red, green, blue, alpha in memory order, the layout of SDL_Color, so the bytes
  // copy straight across; a failed read leaves all four at 0.
  std::memcpy(&colour, &value, 4);
  return colour;
}

bool GuiHarness::anyPixelDiffers(const SDL_Rect& area, SDL_Color colour) {
  if (area.w <= 0 || area.h <= 0) return false;
  std::vector<SDL_Color> pixels(static_cast<size_t>(area.w) * static_cast<size_t>(area.h));
  // Rows are area.w * 4 bytes apart; alpha is read but never compared.
  SDL_RenderReadPixels(window_.renderer, &area, SDL_PIXELFORMAT_RGBA32, pixels.data(), area.w * 4);
  for (const SDL_Color& p : pixels) {
    if (p.r != colour.r || p.g != colour.g || p.b != colour.b) return true;
  }
  return false;
}

}  // namespace qmtest
