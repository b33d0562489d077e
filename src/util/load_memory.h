// The memory of a large load: the text read once from the front, and the
// burst of small blocks that the records built from it take.
//
// Where a page fault is dear (virtual machines), faulting in the records of a
// large question file 4 KiB at a time costs more than building them, and
// keeping the whole text beside the records doubles what the load holds.
// Main thread only.
#pragma once

#include <cstddef>

namespace qm {

/// Gives back the pages from `begin` up to the last huge-page boundary at or
/// before `end`: they no longer count as the process's memory and read as
/// zero bytes from then on. A reader that goes through a buffer from its start
/// and passes the buffer's start and how far it has read gives back each huge
/// page once it is wholly read, and breaks up none but the first (breaking one
/// up costs more than keeping it a little longer).
/// REQUIRES: the range belongs to one live buffer whose old bytes there are
/// never read again.
void releaseReadMemory(char* begin, char* end);

/// Makes room at the top of the heap for about `bytes` of small blocks, on
/// huge pages, so that the heap grows into it 2 MiB at a time. Smaller
/// amounts than a few huge pages are left to the heap as it is; so is the
/// whole request under a sanitizer, whose heap is its own. Nothing is
/// reported: without room, allocations go on as before.
void reserveHeapForLoad(size_t bytes);

}  // namespace qm
