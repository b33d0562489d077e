// The decisions that every question screen's frame makes, as plain functions
// of the key presses, the tick and the window's state, so that tests can
// call them without a window. The button's click rule, which the message
// screens share, comes with them from gui/button_click.h.
//
// The shortcut states, their timers and the scanline intensity live in the
// window's WindowState: every screen of the window reads and changes the same
// values, so a toggle, a timer or an intensity carries over from one
// question, screen and theme switch to the next. The Return key's timer sits
// under delay::kReturn. Main thread only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/button_click.h"
#include "gui/input_state.h"
#include "gui/window_state.h"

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
}  // namespace shortcut

/// The shortcut a press makes (an id of the table), or -1: a fresh press
/// (not a repeat) of the table's key (a letter by the press's
/// shortcutLetter, a function key by its name), with Ctrl (either) or Alt
/// (either) held where the table pairs it with the left one.
int shortcutOf(const KeyPress& press);

/// Whether the help covers the screen: one of its two shortcuts is on.
bool helpOn(const WindowState& state);

/// The frame's shortcuts, in the order they were pressed: each press of one
/// toggles its state once, however long it is held, and is taken out of
/// `presses`. Ctrl+H and F1 open and close the one help: both states
/// follow either key. While the help covers the screen (`leaveCover`, the help
/// forced over a window the student left, or helpOn), the other presses are
/// taken out too: keys go only to what is on screen. Whether a quit
/// shortcut was among the presses.
bool takeShortcuts(WindowState& state, std::vector<KeyPress>& presses, bool leaveCover);

/// What a student who asks to close an exam's window (its close button,
/// Alt+F4, Ctrl+W) is told: an exam ends otherwise.
inline constexpr const char* kExamDoesNotClose =
    "An exam doesn't close this way: write :q! and enter, twice, in a written answer to end it...";

/// The state of a shortcut; an id the table lacks reads as off.
bool shortcutOn(const WindowState& state, int id);

/// Whether the file's [CONFIG] block `config` asks for an exam: its
/// "examMode" is exactly "1".
bool blockAsksExam(const std::unordered_map<std::string, std::string>& config);

/// Neither an exam (`exam`) nor the file's block (`examByFile`, blockAsksExam)
/// refuses a quit.
bool quitAllowed(bool exam, bool examByFile);

/// A quit shortcut is on and quitAllowed(`exam`, `examByFile`).
bool quitHonoured(const WindowState& state, bool exam, bool examByFile);

/// F9 held or pressed this frame lowers the window's scanline intensity by
/// one, else F10 raises it by one.
void stepScanlineIntensity(WindowState& state, const FrameKeys& keys);

/// A press of Return (or the keypad's Enter) submits: a fresh press whose
/// timer allows it (a Return acts at most once per delay::kReturn ms; the
/// first one of the window at once).
bool returnSubmitDue(WindowState& state, const KeyPress& press, uint32_t now);

/// A point inside a box, its edges (x + w, y + h) included.
bool pointInBox(float x, float y, const SDL_Rect& box);

/// The window-leave bookkeeping of the choice and written-answer screens.
struct WindowLeaveWatch {
  bool insideWindow = true;
  /// Tick of the last exit line.
  float leftWindowAt = 0;
};

/// One frame of window-leave lines. `checking`: the screen's leaveCheck is
/// on in an exam's window; `away`: the pointer or the focus has left the
/// window. Writes an exit line (stamped `stamp`) when the student leaves and
/// an entry line with the seconds away when they come back, only when
/// `writeLines` (cheater reports) is on.
void watchWindowLeave(WindowLeaveWatch& watch, bool checking, bool away, bool writeLines, uint32_t now,
                      const std::string& stamp, std::string& log);

}  // namespace qm
