// The fixture of the end-to-end tests of the window: the real program on a
// private X server (XvfbDisplay), in a fresh folder, in a pseudo-terminal
// whose output the test reads. What the program shows is watched on the
// server's screen; the program and the server end with the test. Tests skip
// when Xvfb or xdotool is not installed.
//
// The program gives no sign that a frame took an act in but what it then
// shows, and an act sent before the screen it is meant for is up goes to the
// screen before (or is dropped as held over from it). So every act waits for
// what it changes: a part of the window, a message screen coming or going, a
// file, a line, the end of the program; never for a set time, and never for
// the screen to look the same twice. A screen is as the test needs it once
// the event that the test waited for has been seen. The deadlines are
// generous: they only bound a test that has already failed.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"
#include "support/xvfb_display.h"

namespace qmtest {

/// A point on the screen.
struct ScreenPoint {
  int x = 0, y = 0;
};

class WindowRunTest : public ::testing::Test {
 protected:
  /// On a screen of 1280 x 1024.
  WindowRunTest() = default;
  /// On a screen of `width` x `height`.
  WindowRunTest(int width, int height) : display(width, height) {}

  void SetUp() override;

  /// Writes the exam the runs take, exam.txt in `dir`.
  void writeExam(const std::string& text) { dir.write("exam.txt", text); }
  /// Empties `dir` and writes `text` as its exam: the next case of a table
  /// starts as the first did.
  void writeExamAfresh(const std::string& text);

  /// Runs the program in `dir` with `args` on the display (`environment`
  /// over the test's; HOME is `dir` unless given), waits for its window and
  /// notes where the window's inside is and how large.
  void launch(std::vector<std::string> args, const std::map<std::string, std::string>& environment = {});

  /// Where the window's inside lies on the screen (a window manager moves it
  /// and puts its frame around it).
  SDL_Rect windowInside() const;

  /// Polls `done` until it holds, at most `limit`.
  bool waitUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) const;

  /// Waits (at most `limit`) for the screen to show something else than
  /// `before` (a picture from display.screen()).
  bool waitForScreenChange(const std::string& before, std::chrono::seconds limit = std::chrono::seconds(20)) const;

  /// The pixels of `area` of the window (window coordinates) as the screen
  /// shows them now.
  std::string windowArea(const SDL_Rect& area) const;
  /// Waits (at most 20 s) for `area` of the window to show something else
  /// than `before` (a picture from windowArea).
  bool waitForAreaChange(const SDL_Rect& area, const std::string& before) const;

  /// The SUBMIT!/SKIP!/NEXT! button of the question screens in a window
  /// 1024 wide: what it shows changes with every step of a question (an
  /// option chosen, an answer typed, handed in, its verdict page left), and
  /// nothing else draws there.
  static constexpr SDL_Rect kButton{1024 - 10 - 150, 10, 150, 40};
  /// The button in the window launched (kButton in one 1024 wide).
  SDL_Rect buttonArea() const { return SDL_Rect{size.x - 10 - 150, 10, 150, 40}; }
  std::string button() const;
  /// Clicks at (x, y) of the window, once its page is ready for a click (see
  /// settledButton: an option takes none either in the page's first half
  /// second), and waits (at most 20 s) for the button to show it: an option
  /// chosen on a fresh question (SKIP! becomes SUBMIT!), an answer handed in
  /// (NEXT!), a verdict page left (the next question's button, or a message
  /// screen). Fails the test with `what` when it does not.
  void clickAndWatchButton(int x, int y, const std::string& what);
  /// The same on the button itself.
  void clickButton(const std::string& what = "the button did not act");
  /// A page's button takes no click in the page's first half second (a
  /// double click on the button of the page before lands there). A page
  /// appears at the latest when the test sees it: every wait here notes when
  /// it saw the window change. Waits (at most 20 s) until that half second,
  /// and a little more, has passed since the last change seen, the button
  /// watched meanwhile (a change seen there starts it again), and returns
  /// what the button shows: a click now is its page's own.
  std::string settledButton();

  /// The colour (0xRRGGBB) at a point of the window.
  long windowPixel(int x, int y) const;
  /// Whether a message screen (the opening, closing and notice screens)
  /// shows: its clear colour fills the window's corner.
  bool messageScreenShown() const;
  /// Waits (at most 20 s) until a message screen is shown, or until none is.
  bool waitForMessageScreen(bool shown) const;
  /// A message screen takes no click in its first half second either: waits
  /// (at most 60 s: it may be the first screen of a run just started) until the test has watched one shown for longer than
  /// that, so that a click now is taken.
  bool waitForSettledMessageScreen() const;
  /// Whether a page that scrolls as a whole shows its end: only then does
  /// the scroll bar's thumb, 8 pixels in from the window's right edge,
  /// reach its bottom edge.
  bool pageShowsItsEnd() const;

  /// Presses `keys` (in order; a chord) and holds them until `taken` says
  /// the program took them in (at most 20 s), then lets them go; whether it
  /// did. The frames read keys as held, so a press as short as a frame could
  /// go unseen on a loaded machine.
  bool holdKeysUntil(const std::vector<std::string>& keys, const std::function<bool()>& taken);

  /// Leaves the cards `first` to `last` of a mental-mode run (counted from
  /// 1) with a key each, each once it is still; fails the test when one
  /// stays.
  void leaveCardsWithAKey(int first, int last);
  /// The reports in `dir` (support/report_files.h): the plain temporary
  /// one, which is rewritten once a question's last page has been left, and
  /// the plain final one.
  std::string temporaryReport() const;
  bool temporaryReportHolds(const std::string& text) const;
  /// Waits (at most 20 s) for the temporary report to hold `text`.
  bool waitForTemporaryReport(const std::string& text) const;
  std::string finalReport() const;

  bool windowStillOpen() const;
  /// Waits (at most 60 s: the sanitizers' checks at exit take their time)
  /// for the program to end; its exit status, or -1.
  int finish();
  /// Holds `keys` down on a screen that they end the program from (the
  /// closing screen, a quit) until it ends; its exit status, or -1.
  int finishWithKeys(const std::vector<std::string>& keys);

  XvfbDisplay display;
  TempDir dir;
  /// When set, launch runs what this makes of the program's command line (a
  /// wrapper, such as onAFullDisk) instead.
  std::function<std::vector<std::string>(const std::vector<std::string>&)> wrapCommand;
  std::unique_ptr<PtyProcess> program;
  std::string window;
  ScreenPoint origin;
  /// The window's size as launched.
  SDL_Point size{1024, 768};

 private:
  /// Notes that the test has just seen the window change.
  void changeSeen() const { changeSeenAt_ = std::chrono::steady_clock::now(); }

  /// What the button showed when the test last looked.
  mutable std::string buttonSeen_;
  /// When the test last saw the window change (a page appears no later).
  mutable std::chrono::steady_clock::time_point changeSeenAt_;
};

}  // namespace qmtest
