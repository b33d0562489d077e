// The "--help" text (in Portuguese, as the program's users read it).
#pragma once

#include <string>

namespace qm {

/// The whole help text, from the two empty lines at its start to the credits.
std::string helpText();

/// Clears the screen and prints helpText().
void printHelp();

}  // namespace qm
