// How Ctrl+C, Ctrl+\, SIGTERM and SIGHUP end the program where nothing else
// handles them: as their default action ends it (the shell sees the signal),
// after the terminal got its own modes back and every staged file the run
// was writing was removed, so a signal never leaves a temporary file behind.
#pragma once

#include <signal.h>

namespace qm {

/// The set of the four signals that end the program so: SIGINT, SIGQUIT,
/// SIGTERM and SIGHUP (to hold them back while a step must not be cut).
sigset_t endingSignals();

/// While one lives, SIGINT, SIGQUIT, SIGTERM and SIGHUP, where they would
/// end the program (their default action or the ending above is in force),
/// are only noted: a wait that has something to say before the program ends
/// looks at caught() and then ends it with endNow(), as the signal would
/// have. A signal the run ignores or handles (the exam's Ctrl+C) stays as it
/// is. One at a time, on the main thread.
class HeldEndingSignals {
 public:
  HeldEndingSignals();
  /// Puts the handlers back; a signal that came and was not acted on ends
  /// the program now, as it would have when it came.
  ~HeldEndingSignals();
  HeldEndingSignals(const HeldEndingSignals&) = delete;
  HeldEndingSignals& operator=(const HeldEndingSignals&) = delete;

  /// The first signal that came while held, or 0.
  int caught() const;
  /// Puts the handlers back and ends the program as caught() ends it.
  /// REQUIRES: caught() != 0.
  [[noreturn]] void endNow();

 private:
  void restore();
  struct sigaction previous_[4] = {};
  bool held_[4] = {};
};

/// Gives each of SIGINT, SIGQUIT, SIGTERM and SIGHUP whose default action is
/// in force the ending above; a signal someone handles (the exam's SIGINT
/// handler) or ignores (nohup) stays as it is. Calling it again changes
/// nothing.
void endCleanlyOnSignals();

}  // namespace qm
