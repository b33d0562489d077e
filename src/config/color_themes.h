// The colour themes of the graphical screens.
//
// Seven themes, ids 0 to 6, of 21 colours each. Colours are four bytes red,
// green, blue, alpha (the layout of SDL_Color). The screens step through
// themeIds with F11 and F12 and read the theme of currentThemeId; main thread
// only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace qm {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct ColorTheme {
  Rgba backgroundColor;        // screens' clear colour; labels' background at alpha 128
  Rgba textColor;              // labels' text; the free-hand pen
  Rgba helpBackgroundColor;    // help overlay's text box
  Rgba helpTextColor;          // help overlay's text
  Rgba helpSpareColor;         // kept by the help label, never drawn
  Rgba cellHoverColor;         // option cell under the pointer
  Rgba cellNormalColor;        // other option cells
  Rgba struckFillColor;        // options struck out with the right button
  Rgba selectedFillColor;      // the selected option; strike lines
  Rgba colour9;                // read by no screen
  Rgba infoBackgroundColor;    // information screen's "Info:" block
  Rgba infoTextColor;
  Rgba footerBackgroundColor;  // information screen's points footer
  Rgba footerTextColor;
  Rgba buttonBackgroundColor;  // the SUBMIT!/SKIP!/NEXT! button
  Rgba buttonTextColor;
  Rgba colour16, colour17;     // read by no screen
  Rgba gridFrameColor;         // written-answer box: grid frame,
  Rgba gridLinesColor;         // grid lines,
  Rgba editorAccentColor;      // and the colour it is handed but never draws
};

/// Theme id -> theme. An id without a record reads as an all-zero record that
/// is then added (see currentTheme in the graphical front end).
std::map<int, ColorTheme>& colorThemes();
const std::vector<int>& themeIds();
int& currentThemeId();

/// Builds the seven themes and sets currentThemeId to 0.
void initColorThemes();

}  // namespace qm
