#include "session/web_login.h"

#include <cstdio>
#include <string_view>

#include "session/form_reply_texts.h"

namespace qm {

bool logInToWeb(const std::string& url, const std::string& user, const FormPostTimeLimits& limits,
                std::string* said) {
  const auto writeOut = [said](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (said != nullptr) said->append(text);
  };
  std::string problem = "The exam gives no address to log in at (its webAuthUrl is empty)...\n";
  bool succeeded = false;
  bool refused = false;
  if (!url.empty()) {
    // The login may wait for a minute: the student sees what for, and how long.
    writeOut(contactingLine(url, "the user name", limits.total));
    std::fflush(stdout);
    const FormReply reply = postForm(url, {{"u", user}}, limits);
    succeeded = reply.isOne();
    if (!succeeded) problem = postProblemLine(reply);
    refused = refusedByServer(reply);
  }
  if (!succeeded) {
    writeOut("Web authentication failed for user \"" + user + "\"...\n");
    writeOut(problem);
    // Only a server that answered and said no may mean a wrong name.
    if (refused) writeOut("Check if the provided username is correct...\n");
    return false;
  }
  writeOut("Web authentication successful for user \"" + user + "\"...\n");
  return true;
}

WebLogin webLogin(const FormPostTimeLimits& limits, std::string* said) {
  return [limits, said](const std::string& url, const std::string& user) {
    return logInToWeb(url, user, limits, said);
  };
}

}  // namespace qm
