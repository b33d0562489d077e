// The entry of loadedConfig that changes what the session shows: the
// "--terminal" entry that only a [CONFIG] block naming that key with its
// dashes can supply. Main thread only.
#pragma once

namespace qm {

/// The "--terminal" entry is exactly "1".
bool terminalEntryIsOne();

}  // namespace qm
