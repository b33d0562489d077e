// The web login an exam's [CONFIG] block demands, over the network: the user
// name posted (postForm) to the block's login address, and what the student
// reads about it on standard error. The exam set-up calls it at its place
// among the block's settings (exam_setup.h); the session hands it over.
// Main thread only, before the run's other threads exist.
#pragma once

#include <string>

namespace qm {

/// Posts {"u", `user`} to `url` and says how it went: the line before the
/// wait, then "Web authentication successful for user ..." and true on the
/// server's whole reply "1"; else the failure line, its cause, and, where a
/// server that answered said no, the advice to check the user name, and
/// false. An empty `url` fails without a request. The set-up's WebLogin.
bool logInToWeb(const std::string& url, const std::string& user);

}  // namespace qm
