// The web login an exam's [CONFIG] block demands, over the network: the user
// name posted (postForm) to the block's login address, and what the student
// reads about it on standard output. The exam set-up calls it at its place
// among the block's settings (exam_setup.h); the session hands it over.
// Main thread only, before the run's other threads exist.
#pragma once

#include <string>

#include "questions/exam_setup.h"
#include "session/form_post.h"

namespace qm {

/// Posts {"u", `user`} to `url` within `limits` and says how it went: the
/// line before the wait, then "Web authentication successful for user ..."
/// and true on the server's "1" (postForm's isOne); else the failure line,
/// its cause, and, where a server that answered said no, the advice to check
/// the user name, and false. An empty `url` fails without a request. What it
/// printed is appended to `said` when given.
bool logInToWeb(const std::string& url, const std::string& user, const FormPostTimeLimits& limits,
                std::string* said);

/// The set-up's WebLogin that logs in so, within `limits`, and appends what
/// it printed to `*said` (which must outlive it).
WebLogin webLogin(const FormPostTimeLimits& limits, std::string* said);

}  // namespace qm
