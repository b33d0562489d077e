/*
 * Installs a handler that returns at once for SIGINT and SIGQUIT, so these keys cannot end the
 * run.
 */
#include "util/interrupt.h"

#include <signal.h>

#include <initializer_list>

namespace qm {

void onInterruptSignal(int) {}

void ignoreInterruptsDuringExam() {
  struct sigaction action {};
  action.sa_handler = onInterruptSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signalNumber : {SIGINT, SIGQUIT}) sigaction(signalNumber, &action, nullptr);
}

}  // namespace qm
