/*
 * Readies the standard streams, memory and signals, builds the start-up tables, then returns
 * runProgram's status as closeStandardOutput gives it.
 */
#include "app/program.h"
#include "app/startup.h"
#include "util/ending_signals.h"
#include "util/private_memory.h"
#include "util/standard_output.h"

int main(int argc, char** argv) {
  qm::keepStandardStreamsOpen();
  qm::makeMemoryPrivate();
  qm::endCleanlyOnSignals();
  qm::runStartupInitialisers();
  return qm::closeStandardOutput(qm::runProgram(argc, argv));
}
