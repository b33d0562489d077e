#include "app/color_themes.h"

namespace qm {

namespace {

// One theme per column, one colour per line, in the order of ColorTheme's fields.
constexpr ColorTheme kThemes[7] = {
    {
        {24, 25, 26, 255},  // background
        {255, 255, 255, 192},  // labelText
        {32, 64, 255, 96},  // questionBackground
        {255, 192, 255, 255},  // questionText
        {128, 128, 255, 192},  // questionSpare
        {220, 220, 255, 15},  // optionRowColourA
        {27, 27, 27, 15},  // optionRowColourB
        {0, 0, 0, 128},  // markedOptionFill
        {255, 255, 255, 128},  // selectedOptionFill
        {128, 128, 128, 255},  // colour10
        {36, 37, 38, 255},  // colour11
        {220, 220, 220, 255},  // colour12
        {58, 59, 60, 255},  // colour13
        {232, 232, 232, 255},  // colour14
        {27, 51, 187, 208},  // buttonBackground
        {127, 159, 236, 255},  // buttonText
        {250, 255, 250, 255},  // colour17
        {0, 161, 0, 255},  // colour18
        {255, 255, 255, 132},  // answerAreaColourA
        {255, 255, 255, 64},  // answerAreaColourB
        {160, 160, 255, 255},  // answerAreaColourC
    },
    {
        {2, 18, 71, 255},  // background
        {255, 255, 255, 248},  // labelText
        {32, 64, 255, 96},  // questionBackground
        {255, 192, 255, 255},  // questionText
        {128, 128, 255, 192},  // questionSpare
        {162, 160, 249, 64},  // optionRowColourA
        {27, 27, 27, 15},  // optionRowColourB
        {2, 18, 71, 192},  // markedOptionFill
        {192, 208, 255, 128},  // selectedOptionFill
        {255, 255, 255, 255},  // colour10
        {16, 34, 137, 208},  // colour11
        {255, 255, 255, 255},  // colour12
        {83, 140, 223, 160},  // colour13
        {255, 255, 255, 255},  // colour14
        {27, 51, 187, 208},  // buttonBackground
        {127, 159, 236, 255},  // buttonText
        {245, 250, 255, 255},  // colour17
        {2, 18, 71, 255},  // colour18
        {255, 255, 255, 132},  // answerAreaColourA
        {255, 255, 255, 64},  // answerAreaColourB
        {160, 160, 255, 255},  // answerAreaColourC
    },
    {
        {24, 25, 26, 255},  // background
        {255, 255, 255, 192},  // labelText
        {160, 160, 160, 96},  // questionBackground
        {255, 192, 255, 255},  // questionText
        {128, 128, 255, 192},  // questionSpare
        {220, 220, 255, 15},  // optionRowColourA
        {27, 27, 27, 15},  // optionRowColourB
        {0, 0, 0, 128},  // markedOptionFill
        {255, 255, 255, 128},  // selectedOptionFill
        {128, 128, 128, 255},  // colour10
        {36, 37, 38, 255},  // colour11
        {220, 220, 220, 255},  // colour12
        {58, 59, 60, 255},  // colour13
        {232, 232, 232, 255},  // colour14
        {160, 160, 160, 96},  // buttonBackground
        {250, 250, 250, 250},  // buttonText
        {250, 255, 250, 255},  // colour17
        {0, 161, 0, 255},  // colour18
        {255, 255, 255, 132},  // answerAreaColourA
        {255, 255, 255, 64},  // answerAreaColourB
        {128, 128, 128, 255},  // answerAreaColourC
    },
    {
        {24, 48, 40, 255},  // background
        {255, 255, 255, 192},  // labelText
        {2, 120, 110, 96},  // questionBackground
        {255, 192, 255, 255},  // questionText
        {128, 128, 255, 192},  // questionSpare
        {220, 220, 255, 15},  // optionRowColourA
        {27, 27, 27, 15},  // optionRowColourB
        {0, 0, 0, 128},  // markedOptionFill
        {255, 255, 255, 128},  // selectedOptionFill
        {128, 128, 128, 255},  // colour10
        {2, 120, 110, 255},  // colour11
        {255, 255, 255, 255},  // colour12
        {48, 96, 80, 255},  // colour13
        {255, 255, 255, 255},  // colour14
        {59, 254, 20, 80},  // buttonBackground
        {250, 255, 250, 255},  // buttonText
        {250, 255, 250, 255},  // colour17
        {0, 161, 0, 255},  // colour18
        {255, 255, 255, 132},  // answerAreaColourA
        {255, 255, 255, 64},  // answerAreaColourB
        {60, 114, 100, 255},  // answerAreaColourC
    },
    {
        {0, 161, 0, 255},  // background
        {254, 255, 254, 255},  // labelText
        {1, 96, 1, 160},  // questionBackground
        {255, 192, 255, 255},  // questionText
        {1, 115, 1, 224},  // questionSpare
        {220, 220, 255, 15},  // optionRowColourA
        {27, 27, 27, 15},  // optionRowColourB
        {0, 0, 0, 128},  // markedOptionFill
        {255, 255, 255, 128},  // selectedOptionFill
        {128, 128, 128, 255},  // colour10
        {0, 132, 0, 255},  // colour11
        {210, 255, 210, 255},  // colour12
        {0, 112, 0, 255},  // colour13
        {210, 255, 210, 255},  // colour14
        {0, 255, 0, 255},  // buttonBackground
        {250, 255, 250, 255},  // buttonText
        {250, 255, 250, 255},  // colour17
        {0, 192, 0, 255},  // colour18
        {255, 255, 255, 132},  // answerAreaColourA
        {255, 255, 255, 64},  // answerAreaColourB
        {48, 224, 48, 255},  // answerAreaColourC
    },
    {
        {128, 0, 2, 255},  // background
        {255, 255, 255, 255},  // labelText
        {66, 12, 10, 160},  // questionBackground
        {255, 192, 255, 255},  // questionText
        {128, 128, 255, 192},  // questionSpare
        {220, 220, 255, 15},  // optionRowColourA
        {27, 27, 27, 15},  // optionRowColourB
        {0, 0, 0, 128},  // markedOptionFill
        {255, 255, 255, 128},  // selectedOptionFill
        {128, 128, 128, 255},  // colour10
        {183, 15, 10, 255},  // colour11
        {255, 255, 255, 255},  // colour12
        {233, 60, 87, 255},  // colour13
        {255, 255, 255, 255},  // colour14
        {255, 8, 3, 255},  // buttonBackground
        {255, 255, 255, 255},  // buttonText
        {250, 255, 250, 255},  // colour17
        {25, 131, 127, 255},  // colour18
        {255, 255, 255, 132},  // answerAreaColourA
        {255, 255, 255, 64},  // answerAreaColourB
        {255, 96, 96, 255},  // answerAreaColourC
    },
    {
        {224, 224, 224, 255},  // background
        {0, 0, 0, 255},  // labelText
        {64, 64, 64, 160},  // questionBackground
        {224, 224, 224, 255},  // questionText
        {128, 128, 255, 192},  // questionSpare
        {220, 220, 255, 15},  // optionRowColourA
        {27, 27, 27, 15},  // optionRowColourB
        {0, 0, 0, 128},  // markedOptionFill
        {255, 255, 255, 192},  // selectedOptionFill
        {255, 255, 255, 255},  // colour10
        {208, 208, 208, 255},  // colour11
        {0, 0, 0, 255},  // colour12
        {160, 160, 160, 255},  // colour13
        {255, 255, 255, 255},  // colour14
        {128, 128, 128, 255},  // buttonBackground
        {255, 255, 255, 255},  // buttonText
        {0, 0, 0, 255},  // colour17
        {224, 224, 224, 255},  // colour18
        {0, 0, 0, 160},  // answerAreaColourA
        {0, 0, 0, 64},  // answerAreaColourB
        {192, 192, 192, 255},  // answerAreaColourC
    },
};

}  // namespace

std::map<int, ColorTheme>& colorThemes() {
  static std::map<int, ColorTheme> themes;
  return themes;
}

const std::vector<int>& themeIds() {
  static const std::vector<int> ids = {0, 1, 2, 3, 4, 5, 6};
  return ids;
}

int& currentThemeId() {
  static int id = 0;
  return id;
}

void initColorThemes() {
  colorThemes().clear();
  for (int id = 0; id < 7; ++id) colorThemes()[id] = kThemes[id];
  currentThemeId() = 0;
}

}  // namespace qm
