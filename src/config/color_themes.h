// The colour themes of the graphical screens.
//
// Seven themes, ids 0 to 6, of 21 colours each. Colours are four bytes red,
// green, blue, alpha (the layout of SDL_Color). A window keeps its own copy
// of the table and the id of the theme it shows, and steps through themeIds
// with F11 and F12.
//
// Every theme marks the chosen and the struck options alike: the chosen one
// in the page's colours turned round (a bar of the text's colour, the text in
// one of the page's), a struck one on a muted bar with a line through its
// text; on each bar the text stands out at a contrast of 4.5:1 or more.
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
  Rgba struckBarColor;         // bar under an option struck out with the right button
  Rgba chosenBarColor;         // bar under the chosen option
  Rgba chosenTextColor;        // the chosen option's text, on its bar
  Rgba infoBackgroundColor;    // information screen's "Info:" block
  Rgba infoTextColor;
  Rgba footerBackgroundColor;  // information screen's points footer
  Rgba footerTextColor;
  Rgba buttonBackgroundColor;  // the SUBMIT!/SKIP!/NEXT! button
  Rgba buttonTextColor;
  Rgba struckTextColor;        // a struck option's text and the line through it, on its bar
  Rgba colour17;               // read by no screen
  Rgba gridFrameColor;         // written-answer box: grid frame,
  Rgba gridLinesColor;         // grid lines,
  Rgba editorAccentColor;      // and the colour it is handed but never draws
};

/// What an option shows: its text, on the bar under it.
struct OptionColours {
  Rgba text, bar;
};
/// The chosen option in chosenTextColor on chosenBarColor, a struck one in
/// struckTextColor on struckBarColor, any other as every label of the
/// question screens: textColor on the background at alpha 128.
OptionColours optionColours(const ColorTheme& theme, bool chosen, bool struck);

/// Theme id -> theme: the seven themes the program comes with.
std::map<int, ColorTheme> builtInColorThemes();
const std::vector<int>& themeIds();

}  // namespace qm
