// The click that a page's button takes, or a page that any click leaves (a
// message screen, a flash card): one pressed on that page, once the page has
// been up a moment, and let go over the button. The later clicks of a double
// or triple click that left the page before land on the page that follows
// (its button sits where the last one was, or it is all button), and must not
// act there unseen. A plain function of the frame's flags; any thread.
#pragma once

#include <cstdint>

namespace qm {

/// How long after a page appears it takes no click.
inline constexpr uint32_t kButtonGuardMs = 500;

/// A click presses the button only when the button went down on this page,
/// kButtonGuardMs or more after the page appeared, and comes up over it.
struct ButtonClick {
  uint32_t shownAt = 0;
  /// The button went down on this page, late enough, and is not up yet.
  bool pressedHere = false;
  /// As the page appears.
  void appear(uint32_t now) {
    shownAt = now;
    pressedHere = false;
  }
  /// Each frame (or each button event), with its button flags (pressed,
  /// released, held after its events): whether this release presses the
  /// button.
  bool clicked(uint32_t now, bool pressed, bool released, bool held, bool overButton);
};

}  // namespace qm
