#include "app/program.h"
#include "app/startup.h"
#include "util/ending_signals.h"
#include "util/private_memory.h"

int main(int argc, char** argv) {
  qm::makeMemoryPrivate();
  qm::endCleanlyOnSignals();
  qm::runStartupInitialisers();
  return qm::runProgram(argc, argv);
}
