/*
 * Routes the GUI's tick reads, sleeps and event waits through two replaceable functions; when one
 * is empty, the matching SDL call is used. The function-local statics are built on first use.
 * guiWaitForEvent passes null so a pending event stays queued.
 */
#include "gui/gui_clock.h"

#include <SDL.h>

#include <utility>

namespace qm {

namespace {

std::function<uint32_t()>& tickSource() {
  static std::function<uint32_t()> source;
  return source;
}

std::function<void(uint32_t)>& delaySink() {
  static std::function<void(uint32_t)> sink;
  return sink;
}

}  // namespace

uint32_t guiTicks() {
  if (tickSource()) return tickSource()();
  return SDL_GetTicks();
}

void guiDelay(uint32_t ms) {
  if (delaySink()) {
    delaySink()(ms);
    return;
  }
  SDL_Delay(ms);
}

void guiWaitForEvent(uint32_t ms) {
  if (delaySink()) {
    delaySink()(ms);
    return;
  }
  SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
}

void setGuiClockForTests(std::function<uint32_t()> ticks, std::function<void(uint32_t)> delay) {
  tickSource() = std::move(ticks);
  delaySink() = std::move(delay);
}

}  // namespace qm
