// The clicks of one mouse button that a page takes: on its button, on its
// options, or anywhere on a page that any click leaves (a message screen, a
// flash card). A click counts when it went down on this page and comes up
// over what it acts on, and when the multiple click it is part of (SDL
// numbers the presses of a double or triple click) began on this page once
// the page had been up a moment. The later clicks of a double or triple
// click whose first one left the page before land on the page that follows
// (its button sits where the last one was, or it is all button, or an option
// lies under them), and must not act there unseen, however many of them
// there are. A plain function of the frame's flags; any thread.
#pragma once

#include <cstdint>

namespace qm {

/// How long after a page appears it takes no click.
inline constexpr uint32_t kButtonGuardMs = 500;

/// A click presses the button only when the button went down on this page,
/// in a multiple click whose first press came kButtonGuardMs or more after
/// the page appeared, and comes up over it.
struct ButtonClick {
  uint32_t shownAt = 0;
  /// The button went down on this page, in a multiple click of this page,
  /// and is not up yet.
  bool pressedHere = false;
  /// The multiple click under way began on this page once it could be seen.
  bool seriesHere = false;
  /// The place in its multiple click of the last press (1 for a single
  /// click or the first of a double one, 2 for the second...).
  int place = 0;
  /// As the page appears.
  void appear(uint32_t now) {
    shownAt = now;
    pressedHere = seriesHere = false;
    place = 0;
  }
  /// Each frame (or each button event), with its button flags: `press` is 0
  /// when the button did not go down, else the press's place in its multiple
  /// click (1 for a single click or the first of a double one, 2 for the
  /// second...); then released, held after the frame's events, and whether
  /// the pointer is over the button. Whether this release presses the
  /// button.
  bool clicked(uint32_t now, int press, bool released, bool held, bool overButton);
};

}  // namespace qm
