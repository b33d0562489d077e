/*
 * An orderly stop fails only for an export or a protection removal.
 */
#include "questions/orderly_stop_status.h"

#include <cstdlib>

namespace qm {

int orderlyStopStatus(const CommandLine& commandLine) {
  return commandLine.has("--exportToCSV") || commandLine.has("--removeRunOnlyOnceProtections") ? EXIT_FAILURE
                                                                                               : EXIT_SUCCESS;
}

}  // namespace qm
