// What one window carries from screen to screen: the colour theme it shows,
// the shortcuts' toggles and the Return key's timer, the scanlines' strength,
// the written answer's font size, what its text areas share, and the clocks
// its captures and leave lines are stamped from. Whoever opens the window
// makes one and hands it to every screen through the window's GuiWindow, so
// a toggle, a theme or a size carries over from one question to the next; a
// test makes a fresh one. Main thread only.
#pragma once

#include <cstdint>
#include <map>

#include "config/color_themes.h"
#include "config/gui_tables.h"
#include "gui/vector2d.h"
#include "util/clock.h"

namespace qm {

struct WindowState {
  /// Theme id -> theme, and the id of the one shown.
  std::map<int, ColorTheme> themes = builtInColorThemes();
  int themeId = 0;
  /// Shortcut id -> on/off.
  std::map<int, bool> shortcutStates = startShortcutStates();
  /// Timer id -> tick before which it does not act again (Return's, under
  /// delay::kReturn).
  std::map<int, uint32_t> shortcutNextTicks;
  /// The strength of the scanline overlay: 64 at start, 0 to 192.
  int scanlineIntensity = 64;
  /// Point size of the written-answer box: 27 at start, then whatever the
  /// student zoomed to, for every later written question.
  int answerFontSize = 27;

  /// What every text area of the window shares: the font size of the last
  /// draw, the mouse position the hover highlight last saw, the highlight's
  /// alpha, and the selection bounds the last history pass saw.
  struct TextAreas {
    int fontSize = 16;
    Vector2D lastMouse{0.0f, 0.0f};
    float hoverAlpha = 96.0f;
    int recordedSelectionStart = 0;
    int recordedSelectionEnd = 0;
  } textAreas;

  /// The wall clock of the captures' file names and of the lines that say
  /// when the student left the window; whoever opens the window hands in the
  /// run's.
  Clocks clocks = systemClocks();

  /// The theme shown; an id without a theme gets an all-zero one.
  ColorTheme& theme() { return themes[themeId]; }
};

}  // namespace qm
