/*
 * Takes the shuffle seed from the low 32 bits of nanoseconds.
 */
#include "util/clock_seeded_shuffle.h"

namespace qm {

uint32_t nextShuffleSeed(const Clocks& clocks) { return static_cast<uint32_t>(clocks.shuffleNanoseconds()); }

}  // namespace qm
