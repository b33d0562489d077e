#include "util/interrupt.h"

#include <signal.h>

namespace qm {

void onInterruptSignal(int) {}

void ignoreInterruptsDuringExam() {
  struct sigaction action {};
  action.sa_handler = onInterruptSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace qm
