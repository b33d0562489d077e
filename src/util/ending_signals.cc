/*
 * Installs and swaps handlers for the four ending signals. endCleanlyOnSignals gives each signal
 * still at its default action endClean, which restores the terminal modes, removes staged files
 * and raises the signal again under its default action. While a HeldEndingSignals lives, default
 * or endClean handlers are replaced by noteHeldSignal, which only records the first signal in the
 * shared heldSignal. restore puts the saved actions back, and the destructor or endNow then raises
 * the noted signal.
 */
#include "util/ending_signals.h"

#include <unistd.h>

#include <algorithm>
#include <iterator>

#include "util/key_input.h"
#include "util/staged_file.h"

namespace qm {

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

// The signal a HeldEndingSignals noted first; 0 while none came. A signal
// handler can only leave a note of this kind.
volatile sig_atomic_t heldSignal = 0;

void noteHeldSignal(int signalNumber) {
  // Only the first signal is kept; later ones are dropped while one is pending.
  if (heldSignal == 0) heldSignal = signalNumber;
}

void endClean(int signalNumber) {
  restoreTerminalModes();
  removeStagedFilesNow();
  ::signal(signalNumber, SIG_DFL);
  // Inside a handler the signal being handled is blocked, so it is unblocked before raise;
  // otherwise the default action would wait until the handler returned.
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signalNumber);
}

}  // namespace

HeldEndingSignals::HeldEndingSignals() {
  // Cleared so a signal noted under an earlier object does not count for this one.
  heldSignal = 0;
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    struct sigaction current {};
    if (sigaction(kEndingSignals[i], nullptr, &current) != 0) continue;
    // A signal that is ignored or handled elsewhere keeps its handler; held_[i] stays false, so
    // restore leaves it alone.
    if (current.sa_handler != SIG_DFL && current.sa_handler != endClean) continue;
    struct sigaction note {};
    note.sa_handler = noteHeldSignal;
    sigemptyset(&note.sa_mask);
    note.sa_flags = SA_RESTART;
    // previous_[i] keeps the action replaced (SIG_DFL or endClean) so that restore can put it
    // back.
    held_[i] = sigaction(kEndingSignals[i], &note, &previous_[i]) == 0;
  }
}

HeldEndingSignals::~HeldEndingSignals() {
  restore();
  // Raised after restore, so the old action runs: with endClean in force, staged files are removed
  // before the program ends.
  if (heldSignal != 0) ::raise(heldSignal);
}

int HeldEndingSignals::caught() const { return heldSignal; }

void HeldEndingSignals::restore() {
  for (size_t i = 0; i < std::size(kEndingSignals); ++i)
    if (held_[i]) sigaction(kEndingSignals[i], &previous_[i], nullptr);
  std::fill(std::begin(held_), std::end(held_), false);
}

void HeldEndingSignals::endNow() {
  const int signalNumber = heldSignal;
  restore();
  ::raise(signalNumber);
  // Only where the signal's action changed meanwhile.
  _exit(128 + signalNumber);
}

sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signalNumber : kEndingSignals) sigaddset(&set, signalNumber);
  return set;
}

void endCleanlyOnSignals() {
  for (int signalNumber : kEndingSignals) {
    struct sigaction current {};
    // Only signals at SIG_DFL are taken; on a second call they already hold endClean and are
    // skipped.
    if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = endClean;
    // The others wait while one ends the program.
    action.sa_mask = endingSignals();
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
  }
}

}  // namespace qm
