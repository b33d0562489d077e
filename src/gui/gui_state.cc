/*
 * Clears toasts, the image and overlay caches, and re-enables the static layers.
 */
#include "gui/gui_state.h"

#include "gui/image_manager.h"
#include "gui/scanline_overlay.h"
#include "gui/static_layer.h"
#include "gui/toasts.h"

namespace qm {

void resetGuiStateForTests() {
  toastMessages().clear();
  resetImageCacheForTests();
  forgetOverlayTexturesForTests();
  setStaticLayersEnabled(true);
}

}  // namespace qm
