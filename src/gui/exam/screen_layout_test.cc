#include "gui/exam/screen_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/text_layout.h"

namespace qm {
namespace {

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

TEST(ScreenLayoutTest, ColumnsFollowTheWindowWidth) {
  const struct {
    int width;
    int full, question, narrow;
  } cases[] = {{1024, 100, 84, 91}, {640, 62, 45, 56}, {1920, 190, 173, 173}, {150, 13, 1, 12}};
  for (const auto& c : cases) {
    EXPECT_EQ(fullColumns(c.width), c.full) << c.width;
    EXPECT_EQ(questionColumns(c.width), c.question) << c.width;
    EXPECT_EQ(narrowColumns(c.width), c.narrow) << c.width;
  }
  // A full line of 10-pixel characters from x = 10 ends inside the right
  // margin, and one of the question ends short of the button.
  for (const int width : {640, 800, 1024, 1366, 1920}) {
    EXPECT_LE(10 + 10 * fullColumns(width), width - 10) << width;
    EXPECT_LE(10 + 10 * questionColumns(width), buttonBox(width).x - 14) << width;
    EXPECT_LE(10 + 10 * narrowColumns(width), width - 10) << width;
  }
  EXPECT_EQ(wrapCharWidth(16), 10);
  EXPECT_EQ(wrapCharWidth(0), 8);
}

TEST(ScreenLayoutTest, TheButtonAndTheHelpBoxSitWhereTheWindowPutsThem) {
  EXPECT_TRUE(sameRect(buttonBox(1024), SDL_Rect{864, 10, 150, 40}));
  EXPECT_TRUE(sameRect(helpBox(1024, 768), SDL_Rect{102, 77, 819, 614}));
}

TEST(ScreenLayoutTest, QuestionImagesAreAtLeast150HighAndTakeNoRoomWhenMissing) {
  const struct {
    bool loaded;
    int width, height, longest;
    float expected;
  } cases[] = {
      {true, 1024, 768, 0, 150.0f},      // a loaded image leaves the status line empty
      {true, 1024, 768, 40, 171.875f},   // 880 pixels of status line
      {true, 1024, 768, 60, 200.0f},     // 1320 pixels, capped at the width
      {true, 640, 480, 60, 150.0f},
      {false, 1024, 768, 60, 0.0f},      // failed: no room at all
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(questionImageHeight(c.loaded, c.width, c.height, c.longest), c.expected)
        << c.width << "x" << c.height << " longest " << c.longest;
  }
  EXPECT_FLOAT_EQ(scaledImageWidth(64, 300, 150.0f), 32.0f);
  EXPECT_FLOAT_EQ(scaledImageWidth(64, 0, 150.0f), 0.0f);
}

TEST(ScreenLayoutTest, InfoImagesAreCappedAt225PixelsHigh) {
  const struct {
    bool loaded;
    int w, h;
    int expectedW, expectedH;
  } cases[] = {
      {true, 400, 300, 300, 225}, {true, 100, 100, 100, 100}, {true, 10, 225, 10, 225}, {false, 400, 300, 0, 0}};
  for (const auto& c : cases) {
    const SDL_Point size = infoImageSize(c.loaded, c.w, c.h);
    EXPECT_EQ(size.x, c.expectedW) << c.w << "x" << c.h;
    EXPECT_EQ(size.y, c.expectedH) << c.w << "x" << c.h;
  }
}

TEST(ScreenLayoutTest, OptionBoxesStackByTheirLineCounts) {
  const std::vector<SDL_Rect> boxes = optionBoxes(100, {1, 3, 1}, 12);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_TRUE(sameRect(boxes[0], SDL_Rect{10, 100, 132, 21}));
  EXPECT_TRUE(sameRect(boxes[1], SDL_Rect{10, 121, 132, 63}));
  EXPECT_TRUE(sameRect(boxes[2], SDL_Rect{10, 184, 132, 21}));
  EXPECT_TRUE(sameRect(optionCell(boxes[1]), SDL_Rect{5, 121, 142, 63}));
  EXPECT_TRUE(optionBoxes(0, {}, 0).empty());
}

TEST(ScreenLayoutTest, TheAnswerBoxFillsTheRestButNeverShrinksBelow200) {
  // A one-line question and an empty status text (two lines) in 1024 x 768.
  const int y = 10 + 21 + 21 * 2 + 5 + 5;
  EXPECT_TRUE(sameRect(answerBox(1024, 768, y), SDL_Rect{10, 83, 1004, 675}));
  EXPECT_TRUE(sameRect(answerBox(150, 300, 250), SDL_Rect{10, 250, 200, 200}));
}

TEST(ScreenLayoutTest, WhatStaysUnderTheQuestionAddsUpAsTheScreensDrawIt) {
  // Status line, gap, image and its gap of 10 (so that the options keep
  // clear of it), gap, options.
  EXPECT_EQ(choiceHeightBelowQuestion(1, 0, {1, 1}), 21 + 5 + 5 + 42);
  EXPECT_EQ(choiceHeightBelowQuestion(1, 150, {2, 1, 3}), 21 + 5 + 160 + 5 + 126);
  EXPECT_EQ(choiceHeightBelowQuestion(2, 0, {}), 42 + 5 + 5);
  // Status lines, gap, image and its gap of 10, gap, the smallest box, margin.
  EXPECT_EQ(answerHeightBelowQuestion(2, 0), 42 + 5 + 5 + 200 + 10);
  EXPECT_EQ(answerHeightBelowQuestion(2, 150), 42 + 5 + 160 + 5 + 200 + 10);
  // The answer box of a one-line question in 1024 x 768 starts at 83 (above).
  EXPECT_EQ(10 + 21 + answerHeightBelowQuestion(2, 0), 83 + 200 + 10);
}

TEST(ScreenLayoutTest, AQuestionShowsEveryLineWhenItFitsElseTheWholeLinesThatDo) {
  const int options = choiceHeightBelowQuestion(1, 0, {1, 1});  // 73
  const struct {
    int textLines, windowHeight, heightBelow, shown;
  } cases[] = {
      {1, 768, options, 1},
      {32, 768, options, 32},   // 10 + 672 + 73 = 755: fits
      {33, 768, options, 32},   // one line more: 32 shown
      {260, 768, options, 32},  // 22,000 characters at 87 columns
      {10, 10 + 210 + options, options, 10},      // fits to the last pixel
      {10, 10 + 210 + options - 1, options, 9},   // one pixel short
      {50, 480, 600, 1},  // the rest is taller than the window: one line still shows
      {0, 480, 600, 0},
      {40, 768, answerHeightBelowQuestion(2, 0), 23},  // (768 - 10 - 262) / 21
  };
  for (const auto& c : cases)
    EXPECT_EQ(visibleQuestionLines(c.textLines, c.windowHeight, c.heightBelow), c.shown)
        << c.textLines << " lines, " << c.windowHeight << " high, " << c.heightBelow << " below";
}

TEST(ScreenLayoutTest, TheWholePageScrollsOnlyWhenTheQuestionWouldKeepTooFewLines) {
  const struct {
    int textLines, windowHeight, heightBelow;
    bool scrolls;
  } cases[] = {
      {3, 768, 700, true},           // 58 pixels left: two of three lines
      {3, 768, 768 - 10 - 63, false},  // all three fit
      {1, 768, 768 - 10 - 21, false},  // one line, and it fits
      {1, 768, 768 - 10 - 20, true},   // not even the one line
      {40, 768, 768 - 10 - 5 * 21, false},  // five lines: the question scrolls alone
      {40, 768, 768 - 10 - 5 * 21 + 1, true},
      {260, 768, 73, false},         // a long question over two short options
      {60, 768, 1200, true},         // the rest is taller than the window
  };
  for (const auto& c : cases)
    EXPECT_EQ(pageScrolls(c.textLines, c.windowHeight, c.heightBelow), c.scrolls)
        << c.textLines << " lines, " << c.windowHeight << " high, " << c.heightBelow << " below";
}

TEST(ScreenLayoutTest, APageScrollsUntilItsEndAndAMarginShow) {
  EXPECT_EQ(pageScrollRange(1000, 768), 1000 + 10 - 768);
  EXPECT_EQ(pageScrollRange(700, 768), 0);
  EXPECT_EQ(scrolledPageOffset(0, -63, 242), 0);
  EXPECT_EQ(scrolledPageOffset(200, 63, 242), 242);
  EXPECT_EQ(scrolledPageOffset(100, 63, 242), 163);
  EXPECT_EQ(scrolledPageOffset(100, 63, 0), 0);
  EXPECT_EQ(pageKeyPixels(768), 768 - 42);
  EXPECT_EQ(pageKeyPixels(30), 21);
  // The thumb runs the window's height in the right margin, clear of the
  // button.
  const SDL_Rect top = pageThumb(1024, 768, 768, 0);
  const SDL_Rect bottom = pageThumb(1024, 768, 768, 768);
  EXPECT_TRUE(sameRect(top, SDL_Rect{1016, 0, 5, 384}));
  EXPECT_EQ(bottom.y + bottom.h, 768);
  EXPECT_GE(top.x, buttonBox(1024).x + buttonBox(1024).w);
  EXPECT_EQ(pageThumb(1024, 768, 100000, 0).h, 10);
}

TEST(ScreenLayoutTest, OptionBoxesAreAsWideAsTheWidestLineAndNeverWiderThanTheirLimit) {
  EXPECT_EQ(optionBoxes(0, {1}, 12, optionBoxLimit(1024, false))[0].w, 132);
  EXPECT_EQ(optionBoxes(0, {3}, 100, optionBoxLimit(1024, false))[0].w, 1004);
  // Beside the button the box ends left of it, cell included.
  const SDL_Rect box = optionBoxes(0, {3}, 84, optionBoxLimit(1024, true))[0];
  EXPECT_EQ(box.w, 840);
  const SDL_Rect cell = optionCell(box);
  EXPECT_LT(cell.x + cell.w, buttonBox(1024).x);
}

// Every option of any number and length can be brought on screen whole (or,
// for one taller than the window, from its top) and clicked clear of the
// button, whose place never moves: as the choice screen lays its page out.
TEST(ScreenLayoutTest, EveryOptionCanBeBroughtOnScreenWhateverTheirCountAndLength) {
  Fn::Text::WrapCache wraps;
  for (const auto& [width, height] : {std::pair{640, 480}, std::pair{1024, 768}, std::pair{1920, 1080}}) {
    const SDL_Rect button = buttonBox(width);
    for (const int count : {1, 9, 10, 14, 30}) {
      for (const size_t length : {1u, 250u, 750u, 3000u}) {
        const std::string text(length, 'x');  // one unbroken word: the widest case
        const auto wrapOptions = [&](int columns, std::vector<int>& lines, int& widest) {
          lines.clear();
          widest = 0;
          for (int i = 1; i <= count; ++i) {
            const std::string number = std::to_string(i) + ". ";
            const Fn::Text::WrappedText& option = wraps.justifyUnder(number + text + "|", number.size(), columns);
            lines.push_back(option.lineCount);
            widest = std::max(widest, option.longestLine);
          }
        };
        std::vector<int> lines;
        int widest = 0;
        wrapOptions(fullColumns(width), lines, widest);
        const int questionLines = 2, statusLines = 1;
        int below = choiceHeightBelowQuestion(statusLines, 0, lines);
        const bool scrolls = pageScrolls(questionLines, height, below);
        if (scrolls) {
          wrapOptions(questionColumns(width), lines, widest);
          below = choiceHeightBelowQuestion(statusLines, 0, lines);
        }
        const int shown = scrolls ? questionLines : visibleQuestionLines(questionLines, height, below);
        const int y0 = 10 + 21 * shown + 21 * statusLines + 5 + 5;
        const std::vector<SDL_Rect> boxes = optionBoxes(y0, lines, widest, optionBoxLimit(width, scrolls));
        const int range = scrolls ? pageScrollRange(boxes.back().y + boxes.back().h, height) : 0;
        const std::string label = std::to_string(width) + "x" + std::to_string(height) + ", " +
                                  std::to_string(count) + " options of " + std::to_string(length);
        for (size_t i = 0; i < boxes.size(); ++i) {
          const SDL_Rect& box = boxes[i];
          // The offset that shows the option whole, or its top when it is
          // taller than the window.
          const bool fits = box.h + 20 <= height;
          const int offset = scrolledPageOffset(0, fits ? box.y + box.h + 10 - height : box.y - 10, range);
          const int top = box.y - offset, bottom = box.y + box.h - offset;
          EXPECT_GE(top, 0) << label << ", option " << i + 1;
          if (fits) EXPECT_LE(bottom, height) << label << ", option " << i + 1;
          else EXPECT_LT(top, height) << label << ", option " << i + 1;
          const SDL_Rect cell = optionCell(box);
          EXPECT_LE(cell.x + cell.w, width - 5) << label;
          // Clear of the button wherever the page puts it.
          if (scrolls) EXPECT_LT(cell.x + cell.w, button.x) << label;
          else EXPECT_GT(top, button.y + button.h) << label;
        }
      }
    }
  }
}

TEST(ScreenLayoutTest, AnswerFontMetricsFollowThePointSize) {
  const struct {
    int size, charWidth, lineHeight, cursorWidth;
  } cases[] = {{27, 16, 35, 4}, {16, 10, 21, 3}, {3, 2, 4, 3}, {150, 90, 191, 23}};
  for (const auto& c : cases) {
    const AnswerFontMetrics m = answerFontMetrics(c.size);
    EXPECT_EQ(m.charWidth, c.charWidth) << c.size;
    EXPECT_EQ(m.lineHeight, c.lineHeight) << c.size;
    EXPECT_EQ(m.cursorWidth, c.cursorWidth) << c.size;
  }
}

}  // namespace
}  // namespace qm
