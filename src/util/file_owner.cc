#include "util/file_owner.h"

#include <unistd.h>

namespace qm {

bool ownedByUserOrRoot(uid_t owner) { return owner == ::geteuid() || owner == 0; }

}  // namespace qm
