/*
 * Drives showMessageScreen through GuiHarness, which calls onDelay with a running count each time
 * the screen sleeps, so each test pushes its events at a chosen pass and then reads delayCount to
 * tell when the screen returned. Key-downs go straight onto SDL's queue, while clicks and wheel
 * notches go through the harness; clickLater first moves the harness clock past kButtonGuardMs.
 * After the call, pendingEvents and the harness's InputState show what the screen left for the
 * next one, and the harness reads back window pixels to check what was drawn.
 */
#include "gui/message_screen.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/button_click.h"
#include "gui/frame_pacing.h"
#include "gui/input_state.h"
#include "support/gui_harness.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

using qmtest::GuiHarness;

// The screen's colour; its blue at alpha 0x80 is what the picture test finds under the label.
constexpr Rgba kBlue{0, 0, 200, 255};

// Built by hand so that a test can set the scancode and the repeat flag SDL gives a held key; 4 is
// SDL's scancode for A, used here as an ordinary key.
void pushScreenKeyDown(int code, bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = static_cast<SDL_Scancode>(code);
  event.key.repeat = repeat ? 1 : 0;
  SDL_PushEvent(&event);
}

// With a null array and SDL_PEEKEVENT, SDL_PeepEvents counts the queued events without taking
// them; the pump first moves onto the queue whatever the system has pending.
int pendingEvents() {
  SDL_PumpEvents();
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// A click as a student makes it: the screen has been up a while.
void clickLater(GuiHarness& gui, uint8_t button) {
  // Without this wait the press would fall inside the guard and the screen would ignore it.
  gui.advance(kButtonGuardMs);
  gui.pushButton(button, true, 5, 5);
  gui.pushButton(button, false, 5, 5);
}

TEST(MessageScreenTest, AKeyPressOrAClickDismissesIt) {
  const struct {
    const char* what;
    std::function<void(GuiHarness&)> push;
  } cases[] = {
      {"key", [](GuiHarness&) { pushScreenKeyDown(4); }},
      {"Page Down on a text that fits", [](GuiHarness&) { pushScreenKeyDown(SDL_SCANCODE_PAGEDOWN); }},
      {"left click", [](GuiHarness& gui) { clickLater(gui, SDL_BUTTON_LEFT); }},
      {"right click", [](GuiHarness& gui) { clickLater(gui, SDL_BUTTON_RIGHT); }},
  };
  for (const auto& c : cases) {
    GuiHarness gui;
    // Pushed at the first sleep, after the screen has drawn once, so the events reach it in its
    // second pass.
    gui.onDelay = [&](int count) {
      if (count == 1) c.push(gui);
    };
    SDL_Texture* texture = nullptr;
    showMessageScreen(&texture, "Bye!", &gui.window(), kBlue, "");
    EXPECT_LE(gui.delayCount, 4) << c.what;  // one pass after the first
  }
}

TEST(MessageScreenTest, AClickCountsOnlyWhenPressedOnItHalfASecondOrMoreAfterItAppeared) {
  // Each case acts after the screen's first pass; a key ends what stays.
  const struct {
    const char* what;
    std::function<void(GuiHarness&, int)> act;
    bool dismissed;
  } cases[] = {
      {"a click once it has been up", [](GuiHarness& gui, int count) {
         if (count == 1) clickLater(gui, SDL_BUTTON_LEFT);
       }, true},
      {"the second click of a double click that closed the page before", [](GuiHarness& gui, int count) {
         if (count != 1) return;
         // Only 120 ms after the first pass, well inside kButtonGuardMs, so the screen takes this
         // click as the rest of a multiple click begun on the page before.
         gui.advance(120);
         gui.pushButton(SDL_BUTTON_LEFT, true, 5, 5);
         gui.pushButton(SDL_BUTTON_LEFT, false, 5, 5);
       }, false},
      {"the third click of a triple click that closed the page before, past the guard",
       [](GuiHarness& gui, int count) {
         if (count != 1) return;
         gui.advance(kButtonGuardMs + 100);
         // The last argument marks the press as the third of a multiple click, so although it
         // comes after the guard, the click did not begin on this screen.
         gui.pushButton(SDL_BUTTON_LEFT, true, 5, 5, 3);
         gui.pushButton(SDL_BUTTON_LEFT, false, 5, 5, 3);
       }, false},
      {"the release of a press made before it", [](GuiHarness& gui, int count) {
         if (count != 1) return;
         gui.advance(kButtonGuardMs);
         // A release with no press on this screen, as when the button went down on the page
         // before.
         gui.pushButton(SDL_BUTTON_LEFT, false, 5, 5);
       }, false},
      {"pressed too soon, let go later", [](GuiHarness& gui, int count) {
         // Pressed before the guard ran out; the release at the tenth sleep, after it, does not
         // turn this into a click.
         if (count == 1) gui.pushButton(SDL_BUTTON_LEFT, true, 5, 5);
         if (count == 10) {
           gui.advance(kButtonGuardMs);
           gui.pushButton(SDL_BUTTON_LEFT, false, 5, 5);
         }
       }, false},
      {"a slow click after a quick one", [](GuiHarness& gui, int count) {
         if (count == 1) {
           // This quick click at the first sleep is ignored; the one at the tenth sleep is a new
           // click after the guard and dismisses the screen.
           gui.pushButton(SDL_BUTTON_MIDDLE, true, 5, 5);
           gui.pushButton(SDL_BUTTON_MIDDLE, false, 5, 5);
         }
         if (count == 10) clickLater(gui, SDL_BUTTON_MIDDLE);
       }, true},
  };
  for (const auto& c : cases) {
    GuiHarness gui;
    gui.onDelay = [&](int count) {
      c.act(gui, count);
      if (count == 50) pushScreenKeyDown(4);
    };
    SDL_Texture* texture = nullptr;
    showMessageScreen(&texture, "Total Points: 100.0%", &gui.window(), kBlue, "");
    // A case that the action dismissed returns before the fiftieth sleep, where the closing key is
    // pushed.
    EXPECT_EQ(gui.delayCount < 50, c.dismissed) << c.what;
  }
}

// 42 lines in a window of 480 pixels, which shows 22 of them ((480 - 3 - 3)
// / 21): the wheel and the page keys bring the rest, and do not dismiss it.
TEST(MessageScreenTest, ATextLongerThanTheWindowScrollsByTheWheelAndThePageKeys) {
  GuiHarness gui;
  const std::string text = "TOP\n" + std::string(40, '\n') + "END";
  const SDL_Rect firstLine{7, 3, 60, 21};
  // The 22nd visible row, at y 3 + 21 * 21 = 444, is where END lands once the text is scrolled to
  // its end.
  const SDL_Rect lastLine{7, 3 + 21 * 21, 60, 21};
  struct Look {
    bool top, end, thumbAtBottom;
  };
  std::vector<Look> looks;
  const auto look = [&] {
    // A point taken as bare background; a line counts as drawn when any pixel of its row box
    // differs from it.
    const SDL_Color blank = gui.pixel(500, 240);
    // The thumb's bottom row against the margin beside it.
    const int bottomRow = gui.window().height - 1;
    const SDL_Color thumb = gui.pixel(gui.window().width - 6, bottomRow);
    const SDL_Color margin = gui.pixel(gui.window().width - 20, bottomRow);
    looks.push_back({gui.anyPixelDiffers(firstLine, blank), gui.anyPixelDiffers(lastLine, blank),
                     thumb.r != margin.r || thumb.g != margin.g || thumb.b != margin.b});
  };
  // Each look reads the frame drawn after the previous step and then pushes the next one; the
  // steps are ten sleeps apart, so each event has been taken and drawn before the next look.
  gui.onDelay = [&](int count) {
    if (count == 1) {
      look();
      pushScreenKeyDown(SDL_SCANCODE_PAGEDOWN);
    }
    if (count == 10) {
      look();
      gui.pushWheel(1);  // a notch away from the student: back up three lines
    }
    if (count == 20) {
      look();
      pushScreenKeyDown(SDL_SCANCODE_PAGEUP);
    }
    if (count == 30) {
      look();
      pushScreenKeyDown(4);
    }
  };
  SDL_Texture* texture = nullptr;
  showMessageScreen(&texture, text, &gui.window(), kBlue, "");
  ASSERT_EQ(looks.size(), 4u);
  // At the start: the first line, no end, the thumb at the top.
  EXPECT_TRUE(looks[0].top && !looks[0].end && !looks[0].thumbAtBottom);
  // Page Down: the end on the last line, the thumb at the bottom.
  EXPECT_TRUE(!looks[1].top && looks[1].end && looks[1].thumbAtBottom);
  // The wheel: three lines back.
  EXPECT_TRUE(!looks[2].top && !looks[2].end && !looks[2].thumbAtBottom);
  // Page Up: the start again.
  EXPECT_TRUE(looks[3].top && !looks[3].end);
  EXPECT_GT(gui.delayCount, 30);  // only the key dismissed it
}

TEST(MessageScreenTest, PressingOrHoldingAButtonDoesNotDismissIt) {
  GuiHarness gui;
  // Pushed before the screen starts and never released, so neither the held button nor a press
  // without its release ends the screen; only the key at the fortieth sleep does.
  gui.pushButton(SDL_BUTTON_LEFT, true, 5, 5);
  gui.onDelay = [](int count) {
    if (count == 40) pushScreenKeyDown(4);
  };
  SDL_Texture* texture = nullptr;
  showMessageScreen(&texture, "Still here", &gui.window(), kBlue, "");
  EXPECT_GE(gui.delayCount, 40);
}

// A screen that only waits for the student draws once and then sleeps until
// an event comes, in long sleeps, not a look every 1/60 s.
TEST(MessageScreenTest, ItDrawsOnceAndRestsUntilAnEventComes) {
  GuiHarness gui;
  // framesEnded counts the loop's finished frames, so its growth over the first four sleeps is the
  // number of passes drawn.
  const uint64_t before = gui.loop().pacing.framesEnded;
  uint64_t passes = 0;
  std::vector<uint32_t> sleeps;
  gui.onDelay = [&](int count) {
    sleeps.push_back(gui.lastDelayMs);
    if (count == 4) {
      passes = gui.loop().pacing.framesEnded - before;
      pushScreenKeyDown(4);
    }
  };
  SDL_Texture* texture = nullptr;
  showMessageScreen(&texture, "Waiting", &gui.window(), kBlue, "");
  EXPECT_EQ(passes, 1u);
  ASSERT_GE(sleeps.size(), 4u);
  EXPECT_LE(sleeps[0], 17u);  // what was left of the frame
  // After the first frame, every sleep is the long rest and not a 1/60 s frame; the screen wakes
  // only for an event.
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(sleeps[i], kRestMs);
}

TEST(MessageScreenTest, EscapeLeavesTheRestOfThePassUntaken) {
  GuiHarness gui;
  // Escape comes first, and the two keys behind it must still be queued afterwards, because Escape
  // ends the screen before the rest of the pass is taken.
  pushScreenKeyDown(SDL_SCANCODE_ESCAPE);
  pushScreenKeyDown(4);
  pushScreenKeyDown(5);
  SDL_Texture* texture = nullptr;
  showMessageScreen(&texture, "Escape", &gui.window(), kBlue, "");
  EXPECT_EQ(pendingEvents(), 2);

}

TEST(MessageScreenTest, WhatFollowsTheDismissingEventIsLeftForTheNextScreen) {
  const struct {
    const char* what;
    std::function<void(GuiHarness&)> push;
  } cases[] = {
      {"key, then a click", [](GuiHarness& gui) {
         pushScreenKeyDown(4);
         gui.pushButton(SDL_BUTTON_LEFT, true, 50, 50);
         gui.pushButton(SDL_BUTTON_LEFT, false, 50, 50);
       }},
      {"click, then a click", [](GuiHarness& gui) {
         clickLater(gui, SDL_BUTTON_LEFT);
         gui.pushButton(SDL_BUTTON_LEFT, true, 50, 50);
         gui.pushButton(SDL_BUTTON_LEFT, false, 50, 50);
       }},
  };
  // In each case the dismissing event comes first and a press and release at (50, 50) follow it;
  // those two must still be queued.
  for (const auto& c : cases) {
    GuiHarness gui;
    gui.onDelay = [&](int count) {
      if (count == 1) c.push(gui);
    };
    SDL_Texture* texture = nullptr;
    showMessageScreen(&texture, "Ready!", &gui.window(), kBlue, "");
    EXPECT_EQ(pendingEvents(), 2) << c.what;
  }
}

TEST(MessageScreenTest, AKeyHeldFromBeforeMustBePressedAgain) {
  GuiHarness gui;
  // Two key-downs marked as repeats, as SDL sends them for a key held from before; these and the
  // repeat at the thirtieth sleep are ignored, and only the fresh press at the fortieth sleep ends
  // the screen.
  pushScreenKeyDown(SDL_SCANCODE_RETURN, true);
  pushScreenKeyDown(SDL_SCANCODE_RETURN, true);
  gui.onDelay = [](int count) {
    if (count == 30) pushScreenKeyDown(SDL_SCANCODE_RETURN, true);
    if (count == 40) pushScreenKeyDown(SDL_SCANCODE_RETURN);
  };
  SDL_Texture* texture = nullptr;
  showMessageScreen(&texture, "The reports now go home", &gui.window(), kBlue, "");
  EXPECT_GE(gui.delayCount, 40);
}

TEST(MessageScreenTest, TheKeyThatDismissesItTypesNothingOnTheNextScreen) {
  GuiHarness gui;
  gui.press(SDL_SCANCODE_X);
  gui.pushText("x");  // SDL sends a key's text right after its key-down
  SDL_Texture* texture = nullptr;
  showMessageScreen(&texture, "Ready!", &gui.window(), kBlue, "");
  InputState* input = gui.input();
  // The first update after the screen finds no key press, so neither the X that dismissed it nor
  // its text was left for the next screen.
  input->update();
  EXPECT_TRUE(input->keyPresses.empty());
  // A later key still comes through with its text, so the input state itself still takes keys.
  gui.press(SDL_SCANCODE_P);
  gui.pushText("p");
  input->update();
  ASSERT_EQ(input->keyPresses.size(), 1u);
  EXPECT_EQ(input->keyPresses[0].text, "p");
}

TEST(MessageScreenTest, TheWindowManagersCloseRequestDismissesItAndIsLeftForTheNextScreen) {
  // Both the window's own close event and SDL_QUIT, which SDL sends when the last window closes,
  // must end the screen in its first pass and set closeRequested.
  for (const bool lastWindow : {false, true}) {
    GuiHarness gui;
    if (lastWindow)
      gui.pushQuit();
    else
      gui.pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Texture* texture = nullptr;
    showMessageScreen(&texture, "Bye!", &gui.window(), kBlue, "");
    EXPECT_LE(gui.delayCount, 3) << lastWindow;  // one pass
    EXPECT_TRUE(gui.input()->closeRequested) << lastWindow;
  }
}

TEST(MessageScreenTest, ThePictureIsShownAtTheCornerAndReleasedAfterwards) {
  GuiHarness gui;
  qmtest::TempDir dir;
  // A 30 by 20 opaque green picture, written to a temporary PNG file so that the screen loads it
  // through its image path.
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 0, 255, 0, 255));
  const std::string path = dir.file("p.png");
  IMG_SavePNG(picture, path.c_str());
  SDL_FreeSurface(picture);

  // Queued before the call, so the screen draws one pass with the picture and then closes; the
  // pixel checks read that frame.
  pushScreenKeyDown(4);
  SDL_Texture* texture = nullptr;
  showMessageScreen(&texture, "With a picture", &gui.window(), kBlue, path);
  // The screen releases the texture it loaded and sets the pointer back to null.
  EXPECT_EQ(texture, nullptr);
  // The picture is drawn unscaled at the corner and covers x 0 to 29 and y 0 to 19, so (29, 19) is
  // its bottom-right pixel.
  const SDL_Color corner = gui.pixel(29, 19);
  EXPECT_EQ((std::vector<int>{corner.r, corner.g, corner.b}), (std::vector<int>{0, 255, 0}));
  // This point below the picture is outside the label and keeps the dark background.
  const SDL_Color below = gui.pixel(2, 40);
  EXPECT_EQ((std::vector<int>{below.r, below.g, below.b}), (std::vector<int>{7, 7, 7}));
  // The label starts three pixels under the picture, blended over (7, 7, 7).
  const SDL_Color label = gui.pixel(100, 470);
  // Blue 200 at alpha 0x80 over 7 gives about 7 * 127 / 255 + 200 * 128 / 255, near 104, well
  // above 80.
  EXPECT_GT(label.b, 80);

  pushScreenKeyDown(4);
  // A path that names no file: the screen shows the text alone and leaves the pointer null.
  showMessageScreen(&texture, "A missing picture shows only the text", &gui.window(), kBlue, dir.file("missing.png"));
  EXPECT_EQ(texture, nullptr);
}

}  // namespace
}  // namespace qm
