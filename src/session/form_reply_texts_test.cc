#include "session/form_reply_texts.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

FormReply failed(PostEnd end, std::string detail, std::string proxy = "") {
  FormReply reply;
  reply.end = end;
  reply.detail = std::move(detail);
  reply.proxy = std::move(proxy);
  reply.host = "exams.school.org";
  reply.timeLimit = std::chrono::seconds(60);
  return reply;
}

// Each cause sends the teacher where the fault is: the certificate's dates or
// name, the proxy in use, or the server.
TEST(FormReplyTexts, EachCauseSaysWhatToDo) {
  FormReply proxyWantsPassword = failed(PostEnd::kProxyRefused, "", "http://10.0.0.1:3128");
  proxyWantsPassword.status = 407;
  FormReply proxyBadGateway = proxyWantsPassword;
  proxyBadGateway.status = 502;
  FormReply cutThroughProxy = failed(PostEnd::kCut, "Recv failure", "http://10.0.0.1:3128");
  cutThroughProxy.requestSent = true;
  const struct {
    const char* name;
    FormReply reply;
    std::string line;
  } cases[] = {
      {"unknown authority",
       failed(PostEnd::kUntrusted, "SSL certificate problem: unable to get local issuer certificate"),
       "The server's certificate isn't trusted on this machine (SSL certificate problem: unable to get local issuer "
       "certificate): the guide says how to install the school's certificate authority...\n"},
      {"expired",
       failed(PostEnd::kCertificateExpired, "SSL certificate problem: certificate has expired"),
       "The server's certificate has expired (SSL certificate problem: certificate has expired): the server's "
       "administrator must renew it, unless this machine's clock is wrong...\n"},
      {"not yet valid",
       failed(PostEnd::kCertificateNotYetValid, "SSL certificate problem: certificate is not yet valid"),
       "The server's certificate isn't valid yet (SSL certificate problem: certificate is not yet valid): check this "
       "machine's date and time, then the certificate's start date...\n"},
      {"another name",
       failed(PostEnd::kCertificateOtherName, "SSL: no alternative certificate subject name matches"),
       "The server's certificate is made for another name than \"exams.school.org\" (SSL: no alternative certificate "
       "subject name matches): write the exam's address with a name that the certificate holds, or make one for this "
       "name...\n"},
      {"proxy down",
       failed(PostEnd::kNotConnected, "Failed to connect to 10.0.0.1 port 3128", "http://10.0.0.1:3128"),
       "The program couldn't connect to the proxy http://10.0.0.1:3128 (Failed to connect to 10.0.0.1 port "
       "3128)...\n"},
      {"server down", failed(PostEnd::kNotConnected, "Failed to connect to exams.school.org port 443"),
       "The program couldn't connect to the server (Failed to connect to exams.school.org port 443)...\n"},
      {"proxy wants a password", proxyWantsPassword,
       "The proxy http://10.0.0.1:3128 wants a user name and password (status 407): give them in the proxy "
       "variable, as http://user:password@proxy:port...\n"},
      {"proxy refuses the server", proxyBadGateway,
       "The proxy http://10.0.0.1:3128 didn't take the post to the server (status 502)...\n"},
      {"cut through a proxy", cutThroughProxy,
       "The connection broke before the server's whole answer arrived (Recv failure), through the proxy "
       "http://10.0.0.1:3128; the report may have arrived...\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(postProblemLine(c.reply, "the report"), c.line) << c.name;
}

TEST(FormReplyTexts, TheWaitLineSaysTheLongestWait) {
  EXPECT_EQ(contactingLine("http://s/login", "the user name", std::chrono::seconds(60)),
            "Contacting the server at http://s/login to send the user name, waiting 60 seconds at most...\n");
  EXPECT_EQ(timeLimitText(std::chrono::milliseconds(300)), "0.3 seconds");
}

}  // namespace
}  // namespace qm
