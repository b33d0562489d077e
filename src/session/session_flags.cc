#include "session/session_flags.h"

namespace qm {

SessionFlags& sessionFlags() {
  static SessionFlags flags;
  return flags;
}

}  // namespace qm
