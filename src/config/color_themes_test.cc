#include "config/color_themes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace qm {
namespace {

struct Colour {
  double r = 0, g = 0, b = 0;
};

// `over` laid on `under` at over's alpha, as the renderer blends.
Colour blend(const Rgba& over, const Colour& under) {
  const double a = over.a / 255.0;
  return {over.r * a + under.r * (1 - a), over.g * a + under.g * (1 - a), over.b * a + under.b * (1 - a)};
}

// Relative luminance, and the contrast ratio of two colours (WCAG 2).
double luminance(const Colour& c) {
  const auto channel = [](double value) {
    const double v = value / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double contrast(const Colour& a, const Colour& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ColorThemesTest, EveryThemeShowsTheChosenAndTheStruckOptionsTextClearlyOnItsBar) {
  const std::map<int, ColorTheme> themes = builtInColorThemes();
  for (const int id : themeIds()) {
    const ColorTheme& theme = themes.at(id);
    const Colour page = blend(theme.backgroundColor, Colour{});
    const struct {
      const char* what;
      bool chosen, struck;
    } marks[] = {{"chosen", true, false}, {"struck", false, true}};
    for (const auto& mark : marks) {
      const OptionColours colours = optionColours(theme, mark.chosen, mark.struck);
      const Colour bar = blend(colours.bar, page);
      const Colour text = blend(colours.text, bar);
      // The option's cell is filled over both, lit under the pointer or not.
      for (const Rgba& cell : {theme.cellNormalColor, theme.cellHoverColor}) {
        EXPECT_GE(contrast(blend(cell, text), blend(cell, bar)), 4.5) << "theme " << id << ", " << mark.what;
      }
    }
    // Chosen, struck and plain options lie on three different bars.
    const Rgba plain = optionColours(theme, false, false).bar;
    const Rgba chosen = optionColours(theme, true, false).bar;
    const Rgba struck = optionColours(theme, false, true).bar;
    EXPECT_FALSE(chosen == plain || struck == plain || chosen == struck) << "theme " << id;
  }
}

}  // namespace
}  // namespace qm
