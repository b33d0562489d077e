#include "session/web_login.h"

#include <cstdio>
#include <string_view>

#include "session/form_post.h"
#include "session/form_reply_texts.h"

namespace qm {

namespace {

// Set-up lines, before the run shows its screen: on standard error.
void writeOut(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

}  // namespace

bool logInToWeb(const std::string& url, const std::string& user) {
  std::string problem = "The exam gives no address to log in at (its webAuthUrl is empty)...\n";
  bool succeeded = false;
  bool refused = false;
  if (!url.empty()) {
    // The login may wait for a minute: the student sees what for.
    writeOut(contactingLine(url, "the user name"));
    const FormReply reply = postForm(url, {{"u", user}});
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

}  // namespace qm
