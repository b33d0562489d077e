// Reset of the toolkit's process-wide state, for tests.
//
// The toolkit keeps its state in process-wide values (input and mouse
// singletons, toasts, the image and overlay caches,
// the keyboard and clock seams, the frame pacing, the static layers'
// switch). resetGuiStateForTests puts all of them back to their start
// values; call it after the test's renderer is gone or before it is made.
// Main thread only.
#pragma once

namespace qm {

void resetGuiStateForTests();

}  // namespace qm
