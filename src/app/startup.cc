#include "app/startup.h"

#include "config/settings.h"
#include "exercises/linux/default_folder_tree.h"
#include "exercises/linux/permission_tables.h"
#include "exercises/networking/network_lab.h"
#include "exercises/programming/exercise_tables.h"
#include "gui/embedded_fonts.h"
#include "gui/scanline_overlay.h"
#include "gui/text_area.h"
#include "session/students.h"
#include "util/accents.h"
#include "util/key_input.h"

namespace qm {

void runStartupInitialisers() {
  // Accent folding.
  initAccentFoldingMap();
  // The programming exercise tables.
  initProgrammingExerciseTables();
  // The built-in folder tree of the folder exercises.
  initDefaultFolderTree();
  // The terminal key queues.
  initKeyQueues();
  // The permission tables of the file-permission questions.
  initPermissionTriplets();
  // The networking laboratory that "--cisco" prints.
  initNetworkLab();
  // The terminal's key set, not known until the keys tell.
  initGlobalState();
  // The embedded font table.
  initEmbeddedFonts();
  // The overlay texture cache.
  initOverlayTextureCache();
}

}  // namespace qm
