// Whose files to trust in a folder that other users may write (a shared exam
// folder, /tmp, /run): a file counts only when it belongs to the user who runs
// the program or to root, as no other user can make such a file there.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace qm {

/// True when `owner` (a file's owner, from lstat or fstat) is the program's
/// effective user or root.
bool ownedByUserOrRoot(uid_t owner);

/// True when users other than the file's owner may write it (fstat's `st`):
/// it is writable by all, or by a group that is neither root's nor the
/// owner's own (the group named as the owner, with no other member, that a
/// user-private-group system gives each account).
bool writableByOthers(const struct stat& st);

/// The account name of `uid` as messages show it, or "uid N" when it has none.
std::string userName(uid_t uid);

}  // namespace qm
