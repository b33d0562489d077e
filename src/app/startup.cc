#include "app/startup.h"

#include "app/settings.h"
#include "exercises/networking/network_lab.h"
#include "util/accents.h"
#include "util/key_input.h"

namespace qm {

void runStartupInitialisers() {
  // Row 1: accent folding.
  initAccentFoldingMap();
  // Row 5: the terminal key queues.
  initKeyQueues();
  // Row 7: the networking laboratory that "--cisco" prints.
  initNetworkLab();
  // Row 8: settings and built-in texts.
  initGlobalState();
}

}  // namespace qm
