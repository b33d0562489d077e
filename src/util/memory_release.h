// Giving the memory of a large buffer back to the system while the buffer is
// still in use, for a reader that goes through it once from the front: what
// it has read need not stay in memory beside what it builds from it.
#pragma once

namespace qm {

/// The size of the blocks releaseReadMemory gives back: a huge page, so that
/// a buffer that asked for huge pages loses whole ones.
inline constexpr unsigned long kReleaseBlock = 2ul << 20;

/// Gives back every kReleaseBlock-aligned block that lies wholly inside
/// [begin, end): it no longer counts as the process's memory and reads as
/// zero bytes from then on. Smaller ranges give back nothing.
/// REQUIRES: the range belongs to one live buffer whose old bytes there are
/// never read again.
void releaseReadMemory(char* begin, char* end);

}  // namespace qm
