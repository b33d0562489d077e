#include "gui/gui_state.h"

#include "gui/frame_pacing.h"
#include "gui/gui_clock.h"
#include "gui/image_manager.h"
#include "gui/input_state.h"
#include "gui/mouse_state.h"
#include "gui/scanline_overlay.h"
#include "gui/static_layer.h"
#include "gui/text_area.h"
#include "gui/toasts.h"

namespace qm {

void resetGuiStateForTests() {
  setGuiClockForTests(nullptr, nullptr);
  resetFramePacingForTests();
  setKeyboardStateSourceForTests(nullptr);
  resetInputStateForTests();
  resetMouseStateForTests();
  toastMessages().clear();
  resetImageCacheForTests();
  forgetOverlayTexturesForTests();
  setStaticLayersEnabled(true);
}

}  // namespace qm
