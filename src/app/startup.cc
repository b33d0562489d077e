#include "app/startup.h"

#include "config/settings.h"
#include "exercises/linux/default_folder_tree.h"
#include "exercises/linux/permission_tables.h"
#include "exercises/networking/network_lab.h"
#include "exercises/programming/exercise_tables.h"
#include "gui/capture_state.h"
#include "gui/embedded_fonts.h"
#include "gui/mouse_state.h"
#include "gui/scanline_overlay.h"
#include "gui/text_area.h"
#include "session/console_keys.h"
#include "session/students.h"
#include "util/accents.h"
#include "util/key_input.h"

namespace qm {

void runStartupInitialisers() {
  // Row 1: accent folding.
  initAccentFoldingMap();
  // Row 1: the screenshot file types and the empty capture error list.
  initCaptureTables();
  // Row 1: the per-student counts of a class list.
  initStudentCounts();
  // Row 2: the option chosen by each digit key.
  initDigitKeyValues();
  // Row 3: the programming exercise tables.
  initProgrammingExerciseTables();
  // Row 4: the built-in folder tree of the folder exercises.
  initDefaultFolderTree();
  // Row 5: the terminal key queues.
  initKeyQueues();
  // Row 5: the Backspace of the written-answer line editor.
  initEraseKeySequence();
  // Row 6: the permission tables of the file-permission questions.
  initPermissionTriplets();
  // Row 7: the networking laboratory that "--cisco" prints.
  initNetworkLab();
  // Row 8: settings and built-in texts.
  initGlobalState();
  // Row 9: the embedded font table.
  initEmbeddedFonts();
  // Row 10: the input and mouse singletons (no SDL call), the text area's
  // last mouse position, the overlay texture cache.
  initInputSingletons();
  initTextAreaState();
  initOverlayTextureCache();
}

}  // namespace qm
