// The keys of the terminal question loop: which digit key chooses which
// option, which keys erase in the line editor, and how a wait takes its keys
// from the KeySource it is handed.
//
// A run hands in terminalKey (readKeySequence with echo off); tests hand in
// a script of keys. Main thread only.
#pragma once

#include <chrono>
#include <functional>

#include "util/key_input.h"

namespace qm {

/// The option number of a one-code key: "0" (48) to 0 ... "9" (57) to 9, and
/// 0 for any other code.
int digitKeyValue(int code);

/// The Backspace of the line editor.
inline constexpr int kEraseKey = 127;
/// Whether the one-code key `code` erases a letter in the line editor:
/// kEraseKey, Ctrl+H (8), which Backspace sends on some terminals, and the
/// terminal's own erase key (`stty erase`).
bool erasesLetter(int code);

/// Where a wait takes its keys: one key sequence per call, empty once input
/// has ended.
using KeySource = std::function<KeySequence()>;

/// The terminal's next key (readKeySequence with echo off): a run's KeySource.
KeySequence terminalKey();

/// The next key sequence from `keys`, once whatever was printed is on the
/// screen: empty once input has ended.
KeySequence nextConsoleKey(const KeySource& keys);

/// In an exam a page that waits for one key (a choice, "press a key", the
/// line that shows more of a page) takes no key in its first half second, as
/// the window takes no click: a double press, or a key's auto-repeat, meant
/// for the page before never reaches a page the student has not seen. Keys
/// typed ahead of such a page go with it; outside exams, and in written
/// answers, every key counts.
class PageGuard {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  /// Takes every key.
  PageGuard() = default;
  /// Takes no key for `span` after the page is shown, by `clock`.
  explicit PageGuard(std::chrono::milliseconds span, Clock clock = &std::chrono::steady_clock::now);
  /// The page is up from now.
  void pageShown();
  /// Whether a key pressed now counts.
  bool takesKeyNow() const;

 private:
  std::chrono::milliseconds span_{0};
  Clock clock_;
  std::chrono::steady_clock::time_point shownAt_{};
};

/// How long a page of a terminal run takes no key: half a second in an exam,
/// none outside. QUIZMILL_PAGE_GUARD_MS in the environment, a number of
/// milliseconds, sets the exam's span (tests that type only once a page
/// shows need none).
std::chrono::milliseconds pageGuardSpan(bool examMode);

/// The next key from `keys` that the student pressed on a page that waits
/// for one key (a choice, "press a key"), once `guard` takes keys: a paste, a mouse or focus
/// report, Ctrl+S and Ctrl+Q, and a change of the terminal's size pass no
/// page and choose nothing, and when the run was taken up again after Ctrl+Z, `drawAgain`
/// draws the page anew first. Empty once standard input has ended.
KeySequence nextPageKey(const KeySource& keys, const std::function<void()>& drawAgain,
                        const PageGuard& guard = PageGuard());

}  // namespace qm
