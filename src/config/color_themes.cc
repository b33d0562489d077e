#include "config/color_themes.h"

namespace qm {

namespace {

// One theme per column, one colour per line, in the order of ColorTheme's fields.
constexpr ColorTheme kThemes[7] = {
    {
        {24, 25, 26, 255},  // backgroundColor
        {255, 255, 255, 192},  // textColor
        {32, 64, 255, 96},  // helpBackgroundColor
        {255, 192, 255, 255},  // helpTextColor
        {128, 128, 255, 192},  // helpSpareColor
        {220, 220, 255, 15},  // cellHoverColor
        {27, 27, 27, 15},  // cellNormalColor
        {64, 64, 70, 255},  // struckBarColor
        {235, 235, 255, 255},  // chosenBarColor
        {24, 25, 26, 255},  // chosenTextColor
        {36, 37, 38, 255},  // infoBackgroundColor
        {220, 220, 220, 255},  // infoTextColor
        {58, 59, 60, 255},  // footerBackgroundColor
        {232, 232, 232, 255},  // footerTextColor
        {27, 51, 187, 208},  // buttonBackgroundColor
        {127, 159, 236, 255},  // buttonTextColor
        {200, 200, 205, 255},  // struckTextColor
        {0, 161, 0, 255},  // colour17
        {255, 255, 255, 132},  // gridFrameColor
        {255, 255, 255, 64},  // gridLinesColor
        {160, 160, 255, 255},  // editorAccentColor
    },
    {
        {2, 18, 71, 255},  // backgroundColor
        {255, 255, 255, 248},  // textColor
        {32, 64, 255, 96},  // helpBackgroundColor
        {255, 192, 255, 255},  // helpTextColor
        {128, 128, 255, 192},  // helpSpareColor
        {162, 160, 249, 64},  // cellHoverColor
        {27, 27, 27, 15},  // cellNormalColor
        {36, 46, 100, 255},  // struckBarColor
        {225, 232, 255, 255},  // chosenBarColor
        {2, 18, 71, 255},  // chosenTextColor
        {16, 34, 137, 208},  // infoBackgroundColor
        {255, 255, 255, 255},  // infoTextColor
        {83, 140, 223, 160},  // footerBackgroundColor
        {255, 255, 255, 255},  // footerTextColor
        {27, 51, 187, 208},  // buttonBackgroundColor
        {127, 159, 236, 255},  // buttonTextColor
        {230, 232, 245, 255},  // struckTextColor
        {2, 18, 71, 255},  // colour17
        {255, 255, 255, 132},  // gridFrameColor
        {255, 255, 255, 64},  // gridLinesColor
        {160, 160, 255, 255},  // editorAccentColor
    },
    {
        {24, 25, 26, 255},  // backgroundColor
        {255, 255, 255, 192},  // textColor
        {160, 160, 160, 96},  // helpBackgroundColor
        {255, 192, 255, 255},  // helpTextColor
        {128, 128, 255, 192},  // helpSpareColor
        {220, 220, 255, 15},  // cellHoverColor
        {27, 27, 27, 15},  // cellNormalColor
        {64, 64, 64, 255},  // struckBarColor
        {235, 235, 235, 255},  // chosenBarColor
        {24, 25, 26, 255},  // chosenTextColor
        {36, 37, 38, 255},  // infoBackgroundColor
        {220, 220, 220, 255},  // infoTextColor
        {58, 59, 60, 255},  // footerBackgroundColor
        {232, 232, 232, 255},  // footerTextColor
        {160, 160, 160, 96},  // buttonBackgroundColor
        {250, 250, 250, 250},  // buttonTextColor
        {200, 200, 200, 255},  // struckTextColor
        {0, 161, 0, 255},  // colour17
        {255, 255, 255, 132},  // gridFrameColor
        {255, 255, 255, 64},  // gridLinesColor
        {128, 128, 128, 255},  // editorAccentColor
    },
    {
        {24, 48, 40, 255},  // backgroundColor
        {255, 255, 255, 192},  // textColor
        {2, 120, 110, 96},  // helpBackgroundColor
        {255, 192, 255, 255},  // helpTextColor
        {128, 128, 255, 192},  // helpSpareColor
        {220, 220, 255, 15},  // cellHoverColor
        {27, 27, 27, 15},  // cellNormalColor
        {50, 80, 70, 255},  // struckBarColor
        {225, 245, 235, 255},  // chosenBarColor
        {24, 48, 40, 255},  // chosenTextColor
        {2, 120, 110, 255},  // infoBackgroundColor
        {255, 255, 255, 255},  // infoTextColor
        {48, 96, 80, 255},  // footerBackgroundColor
        {255, 255, 255, 255},  // footerTextColor
        {59, 254, 20, 80},  // buttonBackgroundColor
        {250, 255, 250, 255},  // buttonTextColor
        {205, 220, 212, 255},  // struckTextColor
        {0, 161, 0, 255},  // colour17
        {255, 255, 255, 132},  // gridFrameColor
        {255, 255, 255, 64},  // gridLinesColor
        {60, 114, 100, 255},  // editorAccentColor
    },
    {
        {0, 161, 0, 255},  // backgroundColor
        {254, 255, 254, 255},  // textColor
        {1, 96, 1, 160},  // helpBackgroundColor
        {255, 192, 255, 255},  // helpTextColor
        {1, 115, 1, 224},  // helpSpareColor
        {220, 220, 255, 15},  // cellHoverColor
        {27, 27, 27, 15},  // cellNormalColor
        {0, 100, 0, 255},  // struckBarColor
        {240, 255, 240, 255},  // chosenBarColor
        {0, 80, 0, 255},  // chosenTextColor
        {0, 132, 0, 255},  // infoBackgroundColor
        {210, 255, 210, 255},  // infoTextColor
        {0, 112, 0, 255},  // footerBackgroundColor
        {210, 255, 210, 255},  // footerTextColor
        {0, 255, 0, 255},  // buttonBackgroundColor
        {250, 255, 250, 255},  // buttonTextColor
        {200, 235, 200, 255},  // struckTextColor
        {0, 192, 0, 255},  // colour17
        {255, 255, 255, 132},  // gridFrameColor
        {255, 255, 255, 64},  // gridLinesColor
        {48, 224, 48, 255},  // editorAccentColor
    },
    {
        {128, 0, 2, 255},  // backgroundColor
        {255, 255, 255, 255},  // textColor
        {66, 12, 10, 160},  // helpBackgroundColor
        {255, 192, 255, 255},  // helpTextColor
        {128, 128, 255, 192},  // helpSpareColor
        {220, 220, 255, 15},  // cellHoverColor
        {27, 27, 27, 15},  // cellNormalColor
        {80, 0, 2, 255},  // struckBarColor
        {255, 235, 235, 255},  // chosenBarColor
        {128, 0, 2, 255},  // chosenTextColor
        {183, 15, 10, 255},  // infoBackgroundColor
        {255, 255, 255, 255},  // infoTextColor
        {233, 60, 87, 255},  // footerBackgroundColor
        {255, 255, 255, 255},  // footerTextColor
        {255, 8, 3, 255},  // buttonBackgroundColor
        {255, 255, 255, 255},  // buttonTextColor
        {235, 200, 200, 255},  // struckTextColor
        {25, 131, 127, 255},  // colour17
        {255, 255, 255, 132},  // gridFrameColor
        {255, 255, 255, 64},  // gridLinesColor
        {255, 96, 96, 255},  // editorAccentColor
    },
    {
        {224, 224, 224, 255},  // backgroundColor
        {0, 0, 0, 255},  // textColor
        {64, 64, 64, 160},  // helpBackgroundColor
        {224, 224, 224, 255},  // helpTextColor
        {128, 128, 255, 192},  // helpSpareColor
        {220, 220, 255, 15},  // cellHoverColor
        {27, 27, 27, 15},  // cellNormalColor
        {176, 176, 176, 255},  // struckBarColor
        {32, 32, 32, 255},  // chosenBarColor
        {255, 255, 255, 255},  // chosenTextColor
        {208, 208, 208, 255},  // infoBackgroundColor
        {0, 0, 0, 255},  // infoTextColor
        {160, 160, 160, 255},  // footerBackgroundColor
        {255, 255, 255, 255},  // footerTextColor
        {128, 128, 128, 255},  // buttonBackgroundColor
        {255, 255, 255, 255},  // buttonTextColor
        {0, 0, 0, 255},  // struckTextColor
        {224, 224, 224, 255},  // colour17
        {0, 0, 0, 160},  // gridFrameColor
        {0, 0, 0, 64},  // gridLinesColor
        {192, 192, 192, 255},  // editorAccentColor
    },
};

}  // namespace

OptionColours optionColours(const ColorTheme& theme, bool chosen, bool struck) {
  if (chosen) return {theme.chosenTextColor, theme.chosenBarColor};
  if (struck) return {theme.struckTextColor, theme.struckBarColor};
  Rgba page = theme.backgroundColor;
  page.a = 128;
  return {theme.textColor, page};
}

std::map<int, ColorTheme> builtInColorThemes() {
  std::map<int, ColorTheme> themes;
  for (int id = 0; id < 7; ++id) themes[id] = kThemes[id];
  return themes;
}

const std::vector<int>& themeIds() {
  static const std::vector<int> ids = {0, 1, 2, 3, 4, 5, 6};
  return ids;
}

}  // namespace qm
