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

/// Gives back the memory of the first `read` bytes of a buffer of `size`
/// bytes that is read once from its start: they no longer count as the
/// process's memory and read as zero bytes from then on. Whole huge pages go
/// as they are passed; a huge page is broken up only at the buffer's start and
/// within its last two, since breaking one up costs more than keeping it a
/// little longer. Called again as the reading goes, it gives back the rest.
/// REQUIRES: the buffer is a live block of private memory whose first `read`
/// bytes are never read again.
void releaseReadMemory(char* buffer, size_t size, size_t read);

/// Makes room at the top of the heap for about `bytes` of small blocks, on
/// huge pages, so that the heap grows into it 2 MiB at a time; from then on
/// the heap keeps what is freed, and blocks below 32 MiB come from it. Smaller
/// amounts than a few huge pages are left to the heap as it is; so is the
/// whole request under a sanitizer, whose heap is its own. Nothing is
/// reported: without room, allocations go on as before. Only the memory
/// actually used is faulted in.
void reserveHeapForLoad(size_t bytes);

}  // namespace qm
