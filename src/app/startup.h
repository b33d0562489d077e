// The tables every part of the program reads, built once, in a fixed order,
// before main does anything else.
#pragma once

namespace qm {

/// Builds the start-up tables in order: accent folding first, the terminal's
/// key set after the exercise and laboratory tables, the embedded fonts and
/// the overlay texture cache last. Called first thing in main (and
/// by the test runner); every table lives until the process ends.
void runStartupInitialisers();

}  // namespace qm
