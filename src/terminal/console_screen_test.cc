#include "terminal/console_screen.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "terminal/terminal_texts.h"
#include "util/terminal_charset.h"

namespace qm {
namespace {

const std::string kMore(kMoreLine);
const std::string kGone = "\r\033[K";

class ConsoleScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { forgetTheKeysSet(); }

  // The keys of `keys`, counted as they are taken.
  KeySource scriptedKeys() {
    return [this] {
      ++keysTaken;
      if (keys.empty()) return KeySequence{};
      KeySequence next = keys.front();
      keys.pop_front();
      return next;
    };
  }

  // A terminal of 40 x 6 that the keys are typed at: five rows of a page,
  // then the line that shows more.
  static TerminalView terminal(bool controls = true) {
    TerminalView view;
    view.pageControls = view.echoControls = controls;
    view.paged = true;
    view.size = [] { return ScreenSize{40, 6}; };
    return view;
  }

  // What printing `texts` one after another writes.
  std::string printed(ConsoleScreen& screen, const std::vector<std::string>& texts) {
    testing::internal::CaptureStdout();
    for (const std::string& text : texts) screen.print(text);
    return testing::internal::GetCapturedStdout();
  }

  std::deque<KeySequence> keys;
  int keysTaken = 0;
};

TEST_F(ConsoleScreenTest, APageTallerThanTheScreenStopsAScreenfulAtATime) {
  const std::string wide(95, 'w');  // three rows at 40 columns
  struct Case {
    const char* name;
    std::vector<std::string> texts;
    std::string written;
    int keys;  // taken by the line that shows more
  };
  const Case cases[] = {
      {"a page that fills the screen", {"1\n2\n3\n4\n5\n"}, "1\n2\n3\n4\n5\n", 0},
      {"one row more", {"1\n2\n3\n4\n5\n6\n"}, "1\n2\n3\n4\n5\n" + kMore + kGone + "6\n", 1},
      {"two screenfuls and a bit", {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"},
       "1\n2\n3\n4\n5\n" + kMore + kGone + "6\n7\n8\n9\n10\n" + kMore + kGone + "11\n12", 2},
      {"in pieces", {"1\n2\n3\n", "4\n5\n", "6"}, "1\n2\n3\n4\n5\n" + kMore + kGone + "6", 1},
      {"rows that wrap count as rows", {"a\n" + wide + "\nb\nc"},
       "a\n" + wide + "\nb\n" + kMore + kGone + "c", 1},
      {"a row that wraps onto the last row", {"a\nb\nc\n" + wide},
       "a\nb\nc\n" + wide.substr(0, 80) + "\n" + kMore + kGone + wide.substr(80), 1},
      // Line ends that would push the top row off wait for the rest.
      {"blank rows at the end are held", {"1\n2\n3\n4\n5\n\n\n"}, "1\n2\n3\n4\n5\n", 0},
      {"and written before what comes", {"1\n2\n3\n4\n5\n\n\n", "x"}, "1\n2\n3\n4\n5\n" + kMore + kGone + "\n\nx", 1},
      {"a cursor move up gives a row back", {"1\n2\n3\n4\n5\n\033[1A6"}, "1\n2\n3\n4\n5\n\033[1A6", 0},
      {"colour takes no column", {"\033[31m" + std::string(40, 'r') + "\033[0m\n2\n3\n4\n5\n"},
       "\033[31m" + std::string(40, 'r') + "\033[0m\n2\n3\n4\n5\n", 0},
      // The line is cut to the row of a narrow terminal: see below.
  };
  for (const Case& c : cases) {
    keys = {{' '}, {' '}, {' '}};
    keysTaken = 0;
    ConsoleScreen screen(terminal(), PageGuard(), scriptedKeys());
    EXPECT_EQ(printed(screen, c.texts), c.written) << c.name;
    EXPECT_EQ(keysTaken, c.keys) << c.name;
  }
}

// On a terminal narrower than the line that shows more, the line is cut
// short: it never takes two rows.
TEST_F(ConsoleScreenTest, TheLineThatShowsMoreFitsItsRow) {
  keys = {{' '}};
  TerminalView narrow = terminal();
  narrow.size = [] { return ScreenSize{12, 3}; };
  ConsoleScreen screen(narrow, PageGuard(), scriptedKeys());
  EXPECT_EQ(printed(screen, {"1\n2\n3"}), "1\n2\n" + kMore.substr(0, 11) + kGone + "3");
}

TEST_F(ConsoleScreenTest, TheLineThatShowsMoreTakesNoReportAndGoesWithoutControls) {
  // A paste and a focus report show no more; a key does.
  keys = {{kPasteKey, 'x'}, {27, '[', 'I'}, {'q'}};
  ConsoleScreen screen(terminal(false), PageGuard(), scriptedKeys());
  EXPECT_EQ(printed(screen, {"1\n2\n3\n4\n5\n6"}),
            "1\n2\n3\n4\n5\n" + kMore + "\r" + std::string(kMore.size(), ' ') + "\r6");
  EXPECT_TRUE(keys.empty());
}

TEST_F(ConsoleScreenTest, WhenInputEndsTheRestIsWrittenWhole) {
  keys = {};
  ConsoleScreen screen(terminal(), PageGuard(), scriptedKeys());
  EXPECT_EQ(printed(screen, {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n", "12"}),
            "1\n2\n3\n4\n5\n" + kMore + kGone + "6\n7\n8\n9\n10\n11\n12");
  EXPECT_EQ(keysTaken, 1);
}

TEST_F(ConsoleScreenTest, TypingBelowAPageSettlesItFirst) {
  keys = {{' '}};
  ConsoleScreen screen(terminal(), PageGuard(), scriptedKeys());
  std::string written = printed(screen, {"1\n2\n3\n4\n5\n\n"});
  testing::internal::CaptureStdout();
  screen.settle();
  written += testing::internal::GetCapturedStdout();
  EXPECT_EQ(written, "1\n2\n3\n4\n5\n" + kMore + kGone + "\n");
  // What was typed below was seen: the page goes on for a whole screenful.
  screen.shownToo("typed\n");
  EXPECT_EQ(printed(screen, {"a\nb\nc\nd\ne\n"}), "a\nb\nc\nd\ne\n");
}

TEST_F(ConsoleScreenTest, ANewPageStartsAtTheTopAndWritesWhatWasHeld) {
  keys = {};
  ConsoleScreen screen(terminal(), PageGuard(), scriptedKeys());
  printed(screen, {"1\n2\n3\n4\n5\n\n"});
  testing::internal::CaptureStdout();
  screen.begin("a\nb\nc\nd\ne\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\033[2J\033[Ha\nb\nc\nd\ne\n");
  EXPECT_EQ(keysTaken, 0);
  EXPECT_EQ(screen.shown(), "a\nb\nc\nd\ne\n");
}

TEST_F(ConsoleScreenTest, PagesThatAreNotReadWhereKeysAreTypedAreWrittenWhole) {
  TerminalView pipe;  // standard output a pipe: no controls, no pages
  pipe.size = [] { return ScreenSize{40, 6}; };
  ConsoleScreen screen(pipe, PageGuard(), scriptedKeys());
  testing::internal::CaptureStdout();
  screen.clear();
  screen.print("1\n2\n3\n4\n5\n6\n7\n\033[31mWrong!\033[0m\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "1\n2\n3\n4\n5\n6\n7\nWrong!\n");
  EXPECT_EQ(keysTaken, 0);
}

// A page of an exam takes no key in its first moments, as the guard's clock
// says; outside exams every key counts.
TEST(PageGuard, TakesNoKeyInThePagesFirstMoments) {
  using namespace std::chrono_literals;
  std::chrono::steady_clock::time_point now{};
  const auto clock = [&now] { return now; };
  struct Case {
    std::chrono::milliseconds span, after;
    bool taken;
  };
  const Case cases[] = {{500ms, 0ms, false}, {500ms, 30ms, false}, {500ms, 499ms, false},
                        {500ms, 500ms, true}, {500ms, 2000ms, true}, {0ms, 0ms, true}};
  for (const Case& c : cases) {
    PageGuard guard(c.span, clock);
    now = std::chrono::steady_clock::time_point{} + 10s;
    guard.pageShown();
    now += c.after;
    EXPECT_EQ(guard.takesKeyNow(), c.taken) << c.span.count() << " " << c.after.count();
  }
  EXPECT_TRUE(PageGuard().takesKeyNow());
}

}  // namespace
}  // namespace qm
