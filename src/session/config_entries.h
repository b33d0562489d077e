// The two entries of loadedConfig that change what the session shows: a class
// list in use ("--students", copied there by the exam set-up) and the
// "--terminal" entry that only a [CONFIG] block naming that key with its
// dashes can supply. Main thread only.
#pragma once

namespace qm {

/// The "--students" entry is present and not empty.
bool classListInUse();

/// The "--terminal" entry is exactly "1".
bool terminalEntryIsOne();

}  // namespace qm
