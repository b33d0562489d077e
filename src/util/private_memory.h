// Keeps the process's memory from other processes of the same user: a run
// holds the deciphered exam and the report password in memory, and a student
// with a shell of their own must not read them from a core file, from
// /proc/<pid>/mem or through a debugger. Root still can.
#pragma once

namespace qm {

/// Makes the process non-dumpable (no core file; /proc/<pid>/mem, ptrace and
/// most of /proc/<pid> closed to the same user) and sets its core size limit
/// to 0. Called first thing in main, before any file is read. Calling it
/// again changes nothing.
void makeMemoryPrivate();

}  // namespace qm
