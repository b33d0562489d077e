// The decisions that every question screen's frame makes, as plain functions
// of the keys, the tick and the process-wide tables, so that tests can call
// them without a window. The button's click rule, which the message screens
// share, comes with them from gui/button_click.h.
//
// The tables (shortcutStates, shortcutNextTicks, guiDelays of
// config/gui_tables.h, and scanlineIntensity here) are process-wide: every screen
// reads and changes the same values, so a toggle, a timer or an intensity
// carries over from one question, screen and theme switch to the next. Entry
// 7 of shortcutNextTicks is the Return key's timer. Main thread only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "gui/button_click.h"
#include "gui/input_state.h"

namespace qm {

/// Shortcut ids of config/gui_tables.h that the frame acts on.
namespace shortcut {
inline constexpr int kAutoSend = 0;
inline constexpr int kGrid = 1;
inline constexpr int kScanlines = 2;
inline constexpr int kQuitCtrlW = 3;
inline constexpr int kHelpCtrlH = 4;
inline constexpr int kHelpF1 = 5;
inline constexpr int kQuitAltF4 = 6;
/// Not a shortcut: the Return key's timer in shortcutNextTicks.
inline constexpr int kReturnTimer = 7;
}  // namespace shortcut

/// The strength of the scanline overlay: 64 at start, 0 to 192.
int& scanlineIntensity();

/// A shortcut key is held: a Left Ctrl or Left Alt of the table (scancode
/// with bit 2 cleared 224 or 226) stands for either side of that key.
bool shortcutKeyHeld(const uint8_t* keys, int scancode);

/// The shortcut poll of one frame: each shortcut is looked at when its next
/// poll is due (the first time `initialDelayMs` after its first frame, then
/// every guiDelays[7] ms; signed comparison), and toggled when both of its
/// keys are held then.
void pollShortcuts(const uint8_t* keys, uint32_t now, int initialDelayMs);

/// Some shortcut's next poll (once set by a frame) falls due at `now`.
bool shortcutPollDue(uint32_t now);

/// The state of a shortcut; an id the table lacks reads as off.
bool shortcutOn(int id);

/// Neither exam mode nor the file's [CONFIG] "examMode" of "1" refuses a
/// quit.
bool quitAllowed();

/// A quit shortcut is on and quitAllowed.
bool quitHonoured();

/// F9 held lowers the intensity by one, else F10 held raises it by one.
void stepScanlineIntensity(const uint8_t* keys);

/// Return submits: it was pressed this frame or is held, not from the screen
/// before, and its timer allows it (a Return acts at most once per
/// guiDelays[7] ms; the first one of the process at once).
bool returnSubmitDue(const FrameKeys& keys, uint32_t now);

/// Either Return key is down.
bool returnKeyDown(const uint8_t* keys);

/// A Return that was already down when a screen appeared belongs to the
/// screen before (the chord that handed an answer in, the press that left a
/// page): the screen neither submits nor types a line break on it, and waits
/// for the key to be let go and pressed again.
struct ReturnFromBefore {
  bool held = false;
  /// With the keys as the screen appears.
  void arm(const uint8_t* keys) { held = returnKeyDown(keys); }
  /// Each frame, after the input update: true while that Return is still
  /// down and has not been pressed again (let go and pressed within one
  /// frame, it is down in the key state all along).
  bool stillHeld(const FrameKeys& keys) {
    held = held && returnKeyDown(keys.state) && !keys.wasPressed(scancode::kReturn) &&
           !keys.wasPressed(scancode::kReturn2);
    return held;
  }
};

/// A point inside a box, its edges (x + w, y + h) included.
bool pointInBox(float x, float y, const SDL_Rect& box);

/// The window-leave bookkeeping of the choice and written-answer screens.
struct WindowLeaveWatch {
  bool insideWindow = true;
  /// Tick of the last exit line.
  float leftWindowAt = 0;
};

/// One frame of window-leave handling. `checking`: the screen's leaveCheck
/// and exam mode are both on; `away`: the pointer or the focus has left the
/// window. Writes an exit line (stamped `stamp`) when the student leaves and
/// an entry line with the seconds away when they come back, only when
/// `writeLines` (cheater reports) is on. True when the help overlay must
/// cover the screen this frame.
bool watchWindowLeave(WindowLeaveWatch& watch, bool checking, bool away, bool writeLines, uint32_t now,
                      const std::string& stamp, std::string& log);

/// Shortcut states, timers and the scanline intensity back to their start
/// values (tests).
void resetFrameRulesForTests();

}  // namespace qm
