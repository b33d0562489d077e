// The keyboard state that the capture chords read: SDL's key-state array,
// indexed by scancode, 1 meaning down; null while no key is known.
//
// Main thread only.
#pragma once

#include <cstdint>

namespace qm {

const uint8_t* captureKeyboardState();

/// True when the state is known and both keys are down.
bool captureChordHeld(const uint8_t* state, int modifier, int key);

/// Replaces the state the chords read (tests only); null restores SDL's.
void setCaptureKeyboardStateForTests(const uint8_t* state);

}  // namespace qm
