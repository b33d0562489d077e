#include "gui/frame_pacing.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "gui/window_loop.h"

namespace qm {
namespace {

TEST(FramePace, SleepsWhatIsLeftOfASixtiethOfASecond) {
  const struct {
    uint32_t began, nowMs;  // began in thirds of a millisecond
    uint32_t waitMs, nextBegan;
  } cases[] = {
      {3000, 1000, 17, 3050},        // nothing done yet: 16.67 ms, rounded up
      {3000, 1005, 12, 3050},        // 5 ms of drawing
      {3000, 1016, 1, 3050},         // a third of a millisecond left
      {3001, 1017, 0, 3051},         // due exactly: no sleep, begins now
      {3000, 1030, 0, 3090},         // ran late: begins now
      {3000, 999, 0, 2997},          // a clock that reads earlier than the frame began
      {0, 100000, 0, 300000},        // the first frame of the process
      {4294967290u, 0, 15, 44},      // across the wrap of the clock
  };
  for (const auto& c : cases) {
    const FramePace pace = framePace(c.began, c.nowMs);
    EXPECT_EQ(pace.waitMs, c.waitMs) << c.began << " " << c.nowMs;
    EXPECT_EQ(pace.nextFrameBegan, c.nextBegan) << c.began << " " << c.nowMs;
  }
}

TEST(FramePace, AFrameIsStillWithoutEventsHeldKeysOrButtonsAndToasts) {
  std::array<uint8_t, SDL_NUM_SCANCODES> keys{};
  const struct {
    const char* what;
    std::function<void(WindowLoop&)> change;
    bool still;
  } cases[] = {
      {"nothing", [](WindowLoop&) {}, true},
      {"an event", [](WindowLoop& loop) { loop.input.eventsTaken = 1; }, false},
      {"a key down", [&](WindowLoop&) { keys[SDL_SCANCODE_LCTRL] = 1; }, false},
      {"a button down", [](WindowLoop& loop) { loop.input.mouseButtons = 1; }, false},
      {"a toast", [](WindowLoop& loop) { loop.toasts.emplace_back(0, "saved"); }, false},
  };
  for (const auto& c : cases) {
    WindowLoop loop;
    keys.fill(0);
    loop.input.keyboardState = keys.data();
    c.change(loop);
    EXPECT_EQ(toolkitStill(loop), c.still) << c.what;
  }
}

// A window loop on the test's own clock: every delay, and every wait for an
// event, moves it and is noted.
class PaceFrameTest : public ::testing::Test {
 protected:
  WindowEnvironment pacingClock() {
    WindowEnvironment environment;
    environment.clock = [this] { return now; };
    environment.sleep = [this](uint32_t ms) {
      waits.push_back(ms);
      now += ms;
      if (afterWait) afterWait(ms);
    };
    environment.eventWait = environment.sleep;
    return environment;
  }

  uint32_t now = 50000;
  std::vector<uint32_t> waits;
  std::function<void(uint32_t)> afterWait;
  WindowLoop loop{pacingClock()};
};

TEST_F(PaceFrameTest, IdleFramesComeSixtyASecond) {
  paceFrame(loop);  // the first frame only starts the count
  const uint32_t start = now;
  for (int frame = 0; frame < 60; ++frame) paceFrame(loop);
  EXPECT_EQ(now - start, 1000u);
  EXPECT_EQ(waits.size(), 61u);
  for (size_t i = 1; i < waits.size(); ++i) {
    EXPECT_GE(waits[i], 16u);
    EXPECT_LE(waits[i], 17u);
  }
}

TEST_F(PaceFrameTest, DrawingTimeCountsAndALateFrameIsNotMadeLater) {
  paceFrame(loop);
  waits.clear();
  now += 10;  // a frame that took 10 ms
  paceFrame(loop);
  now += 40;  // one that took 40 ms
  paceFrame(loop);
  now += 5;
  paceFrame(loop);
  EXPECT_EQ(waits, (std::vector<uint32_t>{7, 0, 12}));
}

// After a still frame nothing can change before an event: the screen
// sleeps in long waits for one (a button pressed here, after the third),
// not a frame every 1/60 s; a screen with a timed rule of its own rests in
// steps of 1/60 s until it falls due.
TEST_F(PaceFrameTest, AStillFrameRestsUntilSomethingHappens) {
  paceFrame(loop);
  int rests = 0;
  afterWait = [&](uint32_t ms) {
    if (ms == kRestMs && ++rests == 3) loop.input.mouseButtons = 1;
  };
  waits.clear();
  paceFrame(loop, true);
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_LE(waits[0], 17u);  // what was left of the frame
  for (size_t i = 1; i < waits.size(); ++i) EXPECT_EQ(waits[i], kRestMs);

  loop.input.mouseButtons = 0;
  waits.clear();
  const uint32_t due = now + 100;
  paceFrame(loop, true, [due](uint32_t at) { return at >= due; });
  EXPECT_GE(waits.size(), 6u);
  for (const uint32_t wait : waits) EXPECT_LE(wait, 17u);
  EXPECT_GE(now, due);
}

}  // namespace
}  // namespace qm
