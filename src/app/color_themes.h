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
  Rgba background;
  Rgba labelText;
  Rgba questionBackground;
  Rgba questionText;
  Rgba questionSpare;
  Rgba optionRowColourA;
  Rgba optionRowColourB;
  Rgba markedOptionFill;
  Rgba selectedOptionFill;
  Rgba colour10, colour11, colour12, colour13, colour14;
  Rgba buttonBackground;
  Rgba buttonText;
  Rgba colour17, colour18;
  Rgba answerAreaColourA;
  Rgba answerAreaColourB;
  Rgba answerAreaColourC;
};

/// Theme id -> theme. An id without a record reads as an all-zero record that
/// is then added (see currentTheme in the graphical front end).
std::map<int, ColorTheme>& colorThemes();
const std::vector<int>& themeIds();
int& currentThemeId();

/// Builds the seven themes and sets currentThemeId to 0.
void initColorThemes();

}  // namespace qm
