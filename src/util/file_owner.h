// Whose files to trust in a folder that other users may write (a shared exam
// folder, /tmp, /run): a file counts only when it belongs to the user who runs
// the program or to root, as no other user can make such a file there.
#pragma once

#include <sys/types.h>

namespace qm {

/// True when `owner` (a file's owner, from lstat or fstat) is the program's
/// effective user or root.
bool ownedByUserOrRoot(uid_t owner);

}  // namespace qm
