#include "gui/static_layer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/font_holder.h"
#include "gui/mouse_state.h"
#include "gui/render_clip.h"
#include "gui/scanline_overlay.h"
#include "gui/text_area.h"
#include "gui/text_layout.h"
#include "support/frame_comparison.h"
#include "support/gui_harness.h"

namespace qm {
namespace {

using qmtest::FrameDifference;
using qmtest::GuiHarness;
using qmtest::renderBothWays;

// A frame put together like the written-answer screen's from toolkit pieces: a
// clear, a question label on a translucent background, a text box with its
// caret, hover highlight, selection and grid, a button and the scanlines.
class LayerScene : public testing::Test {
 protected:
  /// One frame's state, as the screen's frame loop steps it.
  void step(uint32_t ms = 16) {
    gui.advance(ms);
    gui.mouse()->update();
    area.step(boxLabel, text, box, zoom, TextAreaLook{showGrid, frameColour, gridColour, highlight});
  }

  void drawScene(bool moving) {
    SDL_Renderer* renderer = gui.renderer();
    SDL_SetRenderDrawColor(renderer, 24, 25, 26, 255);
    clearFrame(renderer);
    questionLabel.draw(question);
    area.paint(boxLabel, moving);
    buttonLabel.draw("SUBMIT!");
    if (scanlines) getOverlayTexture(renderer, gui.window().width, gui.window().height, intensity);
  }

  void drawFrame(bool throughLayer) {
    layer.enabled = throughLayer;
    key.clear();
    key.add(question).add(static_cast<int64_t>(scanlines)).add(static_cast<int64_t>(intensity));
    area.addStillKey(key);
    moving = alsoDrawn;
    area.appendMovingRects(moving);
    layer.drawFrame(gui.renderer(), gui.window().width, gui.window().height, key, moving,
                    [this](bool withMoving) { drawScene(withMoving); });
  }

  FrameDifference drawBothWays() {
    return renderBothWays(gui, [this] { drawFrame(false); }, [this] { drawFrame(true); });
  }

  GuiHarness gui{640, 480};
  SDL_Rect box{10, 97, 620, 373};
  FontHolder questionLabel{
      gui.renderer(), {10, 10, 620, 42}, {"SourceCodePro-Regular.ttf", 16}, {0xc0ffffff, 0xc0ffffff, 0x801a1918}, 0};
  FontHolder buttonLabel{
      gui.renderer(), {480, 10, 150, 40}, {"SourceCodePro-Regular.ttf", 32}, {0xffec9f7f, 0, 0xd0bb331b}, 1};
  FontHolder boxLabel{gui.renderer(), box, {"SourceCodePro-Regular.ttf", 27}, {0xc0ffffff, 0xc0ffffff, 0}, 0};
  TextArea area{&gui.window()};
  std::string question = "Which command lists the files of the working folder, one per line, with their "
                         "permissions and owners?";
  std::string text = "ls -l\nls -la /tmp";
  TextAreaZoom zoom{27, 16, 35};
  bool showGrid = true;
  bool scanlines = true;
  int intensity = 64;
  Rgba frameColour{255, 255, 255, 132}, gridColour{255, 255, 255, 64}, highlight{160, 160, 255, 255};
  StaticLayer layer;
  LayerKey key;
  /// Rectangles drawn as patches besides the text area's moving parts.
  std::vector<SDL_Rect> alsoDrawn;
  std::vector<SDL_Rect> moving;
};

TEST_F(LayerScene, CachedFramesAreTheFramesDrawnDirectly) {
  const struct {
    bool scanlines;
    int intensity;
    bool grid;
  } cases[] = {{true, 64, true}, {false, 64, true}, {true, 192, false}, {true, 0, true}};
  for (const auto& c : cases) {
    scanlines = c.scanlines;
    intensity = c.intensity;
    showGrid = c.grid;
    // The caret pulses through every alpha (0 included), the pointer moves
    // over the box now and then and the highlight fades between moves.
    for (int frame = 0; frame < 200; ++frame) {
      if (frame % 50 == 0) gui.pushMotion(box.x + 40 + frame, box.y + 20 + frame / 2);
      step();
      const FrameDifference difference = drawBothWays();
      ASSERT_EQ(difference.count, 0) << "frame " << frame << ", scanlines " << c.scanlines << " at " << c.intensity
                                     << ", grid " << c.grid << ": " << difference.describe();
      ASSERT_TRUE(layer.lastFrameCached());
    }
  }
}

// A patch is the frame drawn directly there, whatever it covers: the box's
// corners, edges and grid lines, labels, the button, the window's edges.
TEST_F(LayerScene, APatchAnywhereIsTheFrameDrawnDirectlyThere) {
  const SDL_Rect corner{box.x + box.w - 5, box.y + box.h - 5, 20, 20};
  alsoDrawn = {corner,         {box.x - 3, 200, 10, 30},  {300, box.y - 2, 40, 5},      {0, 0, 640, 5},
               {20, 12, 77, 30}, {470, 0, 170, 60},       {box.x, box.y, box.w, 1},     {box.x + 33, 120, 1, 300},
               {-50, 400, 80, 200}, {100, 130, 300, 100}};
  for (int frame = 0; frame < 30; ++frame) {
    if (frame == 10) gui.pushMotion(box.x + 50, box.y + 50);
    step();
    const FrameDifference difference = drawBothWays();
    ASSERT_EQ(difference.count, 0) << "frame " << frame << ": " << difference.describe();
  }
}

TEST_F(LayerScene, TheLayerIsDrawnAgainOnlyWhenItsStillPartChanges) {
  step();
  drawFrame(true);
  EXPECT_EQ(layer.rebuilds(), 1u);
  // The caret pulses and the highlight follows the pointer: the still part
  // stays as it was.
  for (int frame = 0; frame < 120; ++frame) {
    if (frame % 10 == 0) gui.pushMotion(box.x + 30 + 3 * frame, box.y + 40);
    step();
    drawFrame(true);
  }
  EXPECT_EQ(layer.rebuilds(), 1u);

  // Typing, a selection, the grid, the scanlines and their intensity are all
  // in the still part.
  uint64_t expected = 1;
  const auto changes = [&](const std::function<void()>& change) {
    change();
    step();
    drawFrame(true);
    EXPECT_EQ(layer.rebuilds(), ++expected);
    step();
    drawFrame(true);
    EXPECT_EQ(layer.rebuilds(), expected);
  };
  changes([&] { gui.pushText("x"); });
  changes([&] {
    area.selectionStart = 0;
    area.selectionEnd = 3;
  });
  changes([&] { showGrid = false; });
  changes([&] { intensity = 65; });
  changes([&] { scanlines = false; });
  changes([&] { question += "?"; });
  const FrameDifference difference = drawBothWays();
  EXPECT_EQ(difference.count, 0) << difference.describe();
}

// Typing changes a few rows of the box: only they are drawn again into the
// layer, and every frame is still the frame drawn directly, through new
// characters, a new line, a line that wraps, erasing and a selection.
TEST_F(LayerScene, TypingDrawsAgainOnlyTheRowsItChanged) {
  step();
  drawFrame(true);
  const uint64_t wholeRebuilds = layer.rebuilds() - layer.regionRebuilds();
  const std::vector<std::function<void()>> edits = {
      [&] { gui.pushText("a"); },
      [&] { gui.pushText("b"); },
      [&] { gui.pushText("\n"); },
      [&] { gui.pushText("c"); },
      [&] {
        for (const char c : std::string("a word long enough to wrap onto the next row of the box"))
          gui.pushText(std::string(1, c));
      },
      [&] { gui.press(SDL_SCANCODE_BACKSPACE); },
      [&] { gui.release(SDL_SCANCODE_BACKSPACE); },
      [&] {
        area.selectionStart = 2;
        area.selectionEnd = 9;
      },
  };
  int frame = 0;
  for (const auto& edit : edits) {
    edit();
    // A few frames after each edit: the caret pulses meanwhile.
    for (int i = 0; i < 4; ++i, ++frame) {
      step(60);
      const FrameDifference difference = drawBothWays();
      ASSERT_EQ(difference.count, 0) << "frame " << frame << ": " << difference.describe();
    }
  }
  EXPECT_EQ(layer.rebuilds() - layer.regionRebuilds(), wholeRebuilds) << "the whole layer was drawn again";
  EXPECT_GE(layer.regionRebuilds(), edits.size() - 1);
}

// Drawn over the frame the window shows (only the rectangles that changed
// copied from the layer), every frame shows what drawing it directly gives:
// the caret pulsing and moving, the highlight following the pointer, typing
// and a selection.
TEST_F(LayerScene, FramesDrawnOverTheFrameShownAreTheFramesDrawnDirectly) {
  const int width = gui.window().width, height = gui.window().height;
  const auto shownAfter = [&](const std::function<void()>& change, int frames) {
    change();
    for (int i = 0; i < frames; ++i) {
      step();
      layer.enabled = true;
      key.clear();
      key.add(question).add(static_cast<int64_t>(scanlines)).add(static_cast<int64_t>(intensity));
      area.addStillKey(key);
      moving.clear();
      area.appendMovingRects(moving);
      layer.drawFrame(gui.renderer(), width, height, key, moving,
                      [this](bool withMoving) { drawScene(withMoving); }, true);
      const std::vector<uint32_t> shown = qmtest::readFrame(gui.renderer(), width, height);
      drawScene(true);  // directly, the layer left as it is
      const FrameDifference difference =
          qmtest::compareFrames(qmtest::readFrame(gui.renderer(), width, height), shown, width);
      ASSERT_EQ(difference.count, 0) << difference.describe();
    }
  };
  shownAfter([] {}, 1);
  shownAfter([] {}, 30);
  EXPECT_TRUE(layer.lastFrameCopiedChangesOnly());
  shownAfter([&] { gui.pushMotion(box.x + 60, box.y + 20); }, 5);
  shownAfter([&] { gui.pushMotion(box.x + 200, box.y + 60); }, 5);
  shownAfter([&] { gui.pushText("z"); }, 5);
  shownAfter([&] { gui.pushText("\n"); }, 5);
  shownAfter([&] { gui.press(SDL_SCANCODE_LEFT); }, 5);
  shownAfter([&] { gui.release(SDL_SCANCODE_LEFT); }, 5);
  shownAfter([&] {
    area.selectionStart = 1;
    area.selectionEnd = 4;
  }, 5);
  EXPECT_TRUE(layer.lastFrameCopiedChangesOnly());
  EXPECT_GT(layer.regionRebuilds(), 0u);
}

TEST_F(LayerScene, ALostRenderTargetIsDrawnAgain) {
  for (const SDL_EventType lost : {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}) {
    step();
    drawFrame(true);
    const uint64_t before = layer.rebuilds();
    const uint64_t resets = renderTargetResets();
    SDL_Event event{};
    event.type = lost;
    SDL_PushEvent(&event);
    EXPECT_EQ(renderTargetResets(), resets + 1);
    step();
    const FrameDifference difference = drawBothWays();
    EXPECT_EQ(difference.count, 0) << difference.describe();
    EXPECT_EQ(layer.rebuilds(), before + 1);
  }
}

TEST_F(LayerScene, SwitchedOffLayersDrawDirectly) {
  step();
  drawFrame(false);
  EXPECT_FALSE(layer.lastFrameCached());
  EXPECT_EQ(layer.rebuilds(), 0u);
  drawFrame(true);
  EXPECT_TRUE(layer.lastFrameCached());
  EXPECT_EQ(layer.rebuilds(), 1u);
}

TEST_F(LayerScene, ANewSizeMakesANewLayer) {
  step();
  drawFrame(true);
  const auto frameOf = [this](int width, int height) {
    layer.drawFrame(gui.renderer(), width, height, key, {}, [this](bool withMoving) { drawScene(withMoving); });
  };
  frameOf(320, 240);
  EXPECT_EQ(layer.rebuilds(), 2u);
  frameOf(320, 240);
  EXPECT_EQ(layer.rebuilds(), 2u);
  frameOf(640, 480);
  EXPECT_EQ(layer.rebuilds(), 3u);
}

TEST(StaticLayerTest, PatchesOutsideTheWindowAreCutAtItsEdges) {
  GuiHarness gui(200, 100);
  StaticLayer layer;
  LayerKey key;
  int moving = 0;
  const auto draw = [&](bool withMoving) {
    SDL_SetRenderDrawColor(gui.renderer(), 10, 20, 30, 255);
    clearFrame(gui.renderer());
    if (withMoving) ++moving;
  };
  layer.drawFrame(gui.renderer(), 200, 100, key, {{-20, -20, 10, 10}, {190, 90, 40, 40}, {50, 50, 0, 5}}, draw);
  EXPECT_EQ(moving, 1);  // only the patch that reaches into the window
  EXPECT_FALSE(gui.anyPixelDiffers({0, 0, 200, 100}, SDL_Color{10, 20, 30, 255}));
  EXPECT_EQ(SDL_RenderIsClipEnabled(gui.renderer()), SDL_FALSE);
}

// Only the rectangles of the regions whose bytes changed are drawn again,
// each clipped to its own; a change of the whole, or of a region's place,
// draws everything.
TEST(StaticLayerTest, OnlyTheRegionsThatChangedAreDrawnAgain) {
  GuiHarness gui(200, 100);
  StaticLayer layer;
  std::vector<std::string> clips;
  const auto draw = [&](bool /*withMoving*/) {
    const std::optional<SDL_Rect> clip = renderClip(gui.renderer());
    clips.push_back(clip ? std::to_string(clip->x) + "," + std::to_string(clip->y) + " " + std::to_string(clip->w) +
                               "x" + std::to_string(clip->h)
                         : "whole");
    SDL_SetRenderDrawColor(gui.renderer(), 10, 20, 30, 255);
    clearFrame(gui.renderer());
  };
  const auto frameWith = [&](std::string_view whole, std::string_view left, std::string_view right,
                             int rightWidth = 100) {
    LayerKey key;
    key.add(whole);
    key.addRegion({0, 0, 100, 100}, left).addRegion({100, 0, rightWidth, 100}, right);
    clips.clear();
    layer.drawFrame(gui.renderer(), 200, 100, key, {}, draw);
    return clips;
  };
  using Clips = std::vector<std::string>;
  EXPECT_EQ(frameWith("w", "a", "b"), Clips{"whole"});
  EXPECT_EQ(frameWith("w", "a", "b"), Clips{});
  EXPECT_EQ(frameWith("w", "a", "B"), Clips{"100,0 100x100"});
  EXPECT_EQ(frameWith("w", "A", "b"), (Clips{"0,0 100x100", "100,0 100x100"}));
  EXPECT_EQ(frameWith("W", "A", "b"), Clips{"whole"});
  EXPECT_EQ(frameWith("W", "A", "b", 90), Clips{"whole"});
  EXPECT_EQ(layer.regionRebuilds(), 2u);
  EXPECT_EQ(SDL_RenderIsClipEnabled(gui.renderer()), SDL_FALSE);
  EXPECT_FALSE(gui.anyPixelDiffers({0, 0, 200, 100}, SDL_Color{10, 20, 30, 255}));
}

TEST(StaticLayerTest, KeysDifferWhenAnyPartDiffers) {
  const auto keyOf = [](std::string_view a, std::string_view b, int64_t n) {
    LayerKey key;
    key.add(a).add(b).add(n);
    return key.bytes();
  };
  EXPECT_EQ(keyOf("ab", "c", 1), keyOf("ab", "c", 1));
  EXPECT_NE(keyOf("ab", "c", 1), keyOf("a", "bc", 1));  // the pieces keep their bounds
  EXPECT_NE(keyOf("ab", "c", 1), keyOf("ab", "c", 2));
  LayerKey rect, colour;
  rect.add(SDL_Rect{1, 2, 3, 4});
  colour.add(SDL_Rect{1, 2, 3, 5});
  EXPECT_NE(rect.bytes(), colour.bytes());
}

}  // namespace
}  // namespace qm
