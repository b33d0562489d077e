#include "util/ending_signals.h"

#include <signal.h>

#include <initializer_list>

#include "util/key_input.h"
#include "util/staged_file.h"

namespace qm {

namespace {

void endClean(int signalNumber) {
  restoreTerminalModes();
  removeStagedFilesNow();
  ::signal(signalNumber, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signalNumber);
}

}  // namespace

void endCleanlyOnSignals() {
  for (int signalNumber : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
    struct sigaction current {};
    if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = endClean;
    sigemptyset(&action.sa_mask);
    // The others wait while one ends the program.
    for (int other : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, other);
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
  }
}

}  // namespace qm
