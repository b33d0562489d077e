#include "session/form_post.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "support/http_server.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "util/text.h"

namespace qm {
namespace {

using qmtest::HttpReply;
using qmtest::HttpServer;

// Short time limits, for silent servers.
const FormPostTimeLimits kShortLimits{std::chrono::milliseconds(2000), std::chrono::milliseconds(300)};

// Posts while capturing both output streams, which a post leaves alone:
// its callers say what came of it.
FormReply post(const std::string& url, const FormFields& fields, const FormPostTimeLimits& limits = {}) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  FormReply reply = postForm(url, fields, limits);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  return reply;
}

TEST(FormPost, EncodesLikeAnHtmlForm) {
  const struct {
    std::string text, encoded;
  } cases[] = {
      {"ana", "ana"},
      {"a&b=c d", "a%26b%3Dc+d"},
      {"AZaz09*-._", "AZaz09*-._"},
      {"~!'()+%/?#", "%7E%21%27%28%29%2B%25%2F%3F%23"},
      {"linha 1\r\nlinha 2", "linha+1%0D%0Alinha+2"},
      {"ção", "%C3%A7%C3%A3o"},
      {std::string("\0\x7f\xff", 3), "%00%7F%FF"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(formEncode(c.text), c.encoded) << c.text;

  EXPECT_EQ(encodeFormFields({{"u", "ana"}}), "u=ana");
  EXPECT_EQ(encodeFormFields({}), "");
  EXPECT_EQ(encodeFormFields({{"a b", ""}}), "a+b=");
  // Several fields: every pair once, "&" only between pairs, in any order.
  const std::string body = encodeFormFields({{"u", "ana"}, {"v", "12.5"}, {"report", "a&b"}});
  std::vector<std::string> pairs = splitByString(body, "&");
  std::sort(pairs.begin(), pairs.end());
  EXPECT_EQ(pairs, (std::vector<std::string>{"report=a%26b", "u=ana", "v=12.5"}));
}

TEST(FormPost, SendsTheFieldsAsAFormPost) {
  HttpServer server;
  server.setReply("/login.php", {.body = "1"});
  const FormFields fields = {{"u", "Ana Sá & co=1 ~*\n"}};
  const FormReply reply = post(server.url("/login.php?exam=3"), fields);
  EXPECT_TRUE(reply.isOne());
  EXPECT_EQ(reply.status, 200);
  EXPECT_TRUE(reply.requestSent);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/login.php?exam=3");
  EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[0].body, "u=Ana+S%C3%A1+%26+co%3D1+%7E*%0A");
}

TEST(FormPost, LargeFieldsArriveWhole) {
  HttpServer server;
  server.setReply("/report", {.body = "1"});
  std::string report;
  while (report.size() < 300000) report += "Question 1: ls -l [||] dir = 100%\n";
  const FormReply reply = post(server.url("/report"), {{"report", report}});
  EXPECT_TRUE(reply.isOne());
  EXPECT_TRUE(reply.requestSent);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].body, "report=" + formEncode(report));
}

TEST(FormPost, ReturnsTheReplyBodyAsItIs) {
  HttpServer server;
  const struct {
    std::string path;
    HttpReply reply;
    std::string expected;
  } cases[] = {
      {"/one", {.body = "1"}, "1"},
      {"/one-line", {.body = "1\n"}, "1\n"},
      {"/zero", {.body = "0"}, "0"},
      {"/missing-but-one", {.status = 404, .body = "1"}, "1"},
      {"/failing-after-one", {.status = 500, .body = "1"}, "1"},
      {"/failing", {.status = 500, .body = ""}, ""},
      {"/bytes", {.body = std::string("a\0b\xff", 4)}, std::string("a\0b\xff", 4)},
      {"/slow", {.body = "1", .delay = std::chrono::milliseconds(200)}, "1"},
      {"/longest", {.body = std::string(kFormReplyLimit, '1')}, std::string(kFormReplyLimit, '1')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    server.setReply(c.path, c.reply);
    const FormReply reply = post(server.url(c.path), {{"u", "ana"}});
    EXPECT_EQ(reply.end, PostEnd::kAnswered);
    EXPECT_EQ(reply.body, c.expected);
    EXPECT_EQ(reply.status, c.reply.status);
    // An error status is the server's failure, whatever its text says.
    EXPECT_EQ(reply.isOne(), c.expected == "1" && c.reply.status / 100 == 2);
  }
}

TEST(FormPost, RefusedConnectionIsNoConnection) {
  const FormReply reply =
      post("http://127.0.0.1:" + std::to_string(qmtest::unusedLocalPort()) + "/login", {{"u", "ana"}});
  EXPECT_EQ(reply.end, PostEnd::kNotConnected);
  EXPECT_EQ(reply.body, "");
  EXPECT_FALSE(reply.requestSent);
  EXPECT_NE(reply.detail, "");
}

// A reply that stops short is no answer, though its first byte is "1": the
// whole reply has to arrive. The request went out whole each time, so the
// server may have taken it.
TEST(FormPost, RepliesCutOffInTransitAreNoAnswers) {
  const std::string longerThanSent = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n1";
  const struct {
    std::string name;
    HttpReply reply;
    PostEnd end;
  } cases[] = {
      {"a length longer than sent", {.raw = longerThanSent}, PostEnd::kCut},
      {"reset after 1", {.raw = longerThanSent, .ending = HttpReply::Ending::kReset}, PostEnd::kCut},
      {"chunked without its last chunk",
       {.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n1\r\n"},
       PostEnd::kCut},
      {"closed before any reply", {.raw = "HTTP/1.1 200"}, PostEnd::kCut},
      {"1, then silence past the time limit",
       {.raw = longerThanSent, .ending = HttpReply::Ending::kHold},
       PostEnd::kNoAnswerInTime},
  };
  HttpServer server;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = "/cut" + std::to_string(&c - cases);
    server.setReply(path, c.reply);
    const FormReply reply = post(server.url(path), {{"u", "ana"}, {"v", "100.0000"}}, kShortLimits);
    EXPECT_EQ(reply.end, c.end);
    EXPECT_FALSE(reply.isOne());
    EXPECT_EQ(reply.body, "");
    EXPECT_TRUE(reply.requestSent);
    EXPECT_NE(reply.detail, "");
  }
  EXPECT_EQ(server.requests().size(), std::size(cases));
}

// A server that resets the connection before it has read the whole request
// (it crashed, or a limit of its own stopped it) never had it: the request
// did not go out whole, however much of it left this machine.
TEST(FormPost, ARequestResetPartWayDidNotArrive) {
  std::string report;
  while (report.size() < 130 * 1024) report += "Question 1: it's 2 + 2 = 4 [||] right\n";
  HttpServer server;
  for (const size_t read : {size_t{0}, size_t{65 * 1024}}) {
    SCOPED_TRACE(read);
    server.setReply("/report", {.resetAfterBodyBytes = read});
    const FormReply reply = post(server.url("/report"), {{"u", "ana"}, {"report", report}}, kShortLimits);
    EXPECT_NE(reply.end, PostEnd::kAnswered);
    EXPECT_FALSE(reply.isOne());
    EXPECT_FALSE(reply.requestSent) << reply.detail;
  }
  EXPECT_EQ(server.requests().size(), 2u);
}

long peakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Every caller waits for "1": a longer reply is a refusal, read no further.
TEST(FormPost, TooLongRepliesAreRefusalsAndTheirTransfersStop) {
  HttpServer server;
  const std::string block = "1" + std::string(64 * 1024 - 1, 'x');
  constexpr uint64_t kBlocks = 1600;  // 100 MB
  server.setReply("/one-byte-too-many", {.body = std::string(kFormReplyLimit + 1, '1')});
  server.setReply("/huge", {.body = block, .bodyRepeats = kBlocks});
  server.setReply("/endless", {.body = block, .bodyRepeats = 0});
  const long peakBefore = peakResidentKilobytes();

  for (const char* path : {"/one-byte-too-many", "/huge", "/endless"}) {
    SCOPED_TRACE(path);
    const FormReply reply = post(server.url(path), {{"u", "ana"}});
    EXPECT_EQ(reply.end, PostEnd::kReplyTooLong);
    EXPECT_EQ(reply.body, "");
    EXPECT_EQ(reply.status, 200);
    // Only what the connection buffered before the client hung up was sent.
    if (std::string_view(path) == "/huge") {
      ASSERT_LT(server.bodyBytesSent(), kBlocks * block.size() / 4);
    }
  }
  EXPECT_LT(server.bodyBytesSent(), kBlocks * block.size() / 2);
  EXPECT_LT(peakResidentKilobytes() - peakBefore, 32 * 1024);
}

TEST(FormPost, SilentServerRunsOutOfTime) {
  HttpServer server;
  server.setReply("/login", {.neverAnswer = true});
  const FormReply reply = post(server.url("/login"), {{"u", "ana"}}, kShortLimits);
  EXPECT_EQ(reply.end, PostEnd::kNoAnswerInTime);
  EXPECT_EQ(reply.timeLimit, std::chrono::milliseconds(300));
  EXPECT_EQ(reply.body, "");
  EXPECT_TRUE(reply.requestSent);
  EXPECT_EQ(server.requests().size(), 1u);  // it was heard, just never answered
}

TEST(FormPost, PostsAreTimeLimitedByDefault) {
  const FormPostTimeLimits limits;
  EXPECT_EQ(limits.connect, std::chrono::seconds(10));
  EXPECT_EQ(limits.total, std::chrono::seconds(60));
}

TEST(FormPost, OnlyWebAddressesAreContacted) {
  qmtest::TempDir dir;
  const std::string file = dir.write("reply.txt", "1");
  HttpServer server;
  const std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
  for (const std::string& url : std::vector<std::string>{"file://" + file, "ftp://" + hostPort + "/", "gopher://" + hostPort + "/",
                                 "telnet://" + hostPort, "dict://" + hostPort + "/d:1", "not a url", ""}) {
    SCOPED_TRACE(url);
    const FormReply reply = post(url, {{"u", "ana"}});
    EXPECT_EQ(reply.end, PostEnd::kFailed);
    EXPECT_FALSE(reply.requestSent);
    EXPECT_NE(reply.detail, "");
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST(FormPost, RedirectsAreNotFollowed) {
  HttpServer server;
  server.setReply("/login", {.status = 302, .body = "moved", .headers = {{"Location", "/elsewhere"}}});
  server.setReply("/elsewhere", {.body = "1"});
  const FormReply reply = post(server.url("/login"), {{"u", "ana"}});
  EXPECT_EQ(reply.end, PostEnd::kAnswered);
  EXPECT_EQ(reply.body, "moved");
  EXPECT_EQ(reply.status, 302);
  EXPECT_EQ(reply.movedTo, server.url("/elsewhere"));
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST(FormPost, ThreadsMayPostAtTheSameTime) {
  HttpServer server;
  server.setReply("/grade", {.body = "1"});
  constexpr int kThreads = 8;
  std::vector<std::string> replies(kThreads);
  std::vector<std::thread> threads;
  // The first posts of the process: libcurl's global set-up races with itself.
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      replies[i] = postForm(server.url("/grade"), {{"u", "s" + std::to_string(i)}}).body;
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(replies, std::vector<std::string>(kThreads, "1"));
  std::set<std::string> bodies;
  for (const auto& request : server.requests()) bodies.insert(request.body);
  EXPECT_EQ(bodies.size(), static_cast<size_t>(kThreads));
}

// The proxy variables of the environment that libcurl reads (the guide lists
// them): a post to an address of "localhost" goes through the proxy that
// they name, or straight to a port where nothing listens.
TEST(FormPost, TheProxyVariablesThatCount) {
  const char* const kNames[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};
  std::map<std::string, std::optional<std::string>> saved;
  for (const char* name : kNames) {
    const char* value = std::getenv(name);
    saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
  }
  HttpServer proxy;
  const std::string hostPort = "localhost:" + std::to_string(qmtest::unusedLocalPort());
  proxy.setReply("http://" + hostPort + "/login", {.body = "1"});
  const struct {
    std::map<std::string, std::string> set;
    std::string scheme;
    bool throughTheProxy;
  } cases[] = {
      {{{"http_proxy", proxy.url("")}}, "http", true},
      {{{"HTTP_PROXY", proxy.url("")}}, "http", false},
      {{{"all_proxy", proxy.url("")}}, "http", true},
      {{{"https_proxy", proxy.url("")}}, "https", true},
      {{{"HTTPS_PROXY", proxy.url("")}}, "https", true},
      {{{"http_proxy", proxy.url("")}, {"no_proxy", "localhost"}}, "http", false},
      {{{"http_proxy", "http://127.0.0.1:" + std::to_string(qmtest::unusedLocalPort())}}, "http", false},
  };
  size_t requestsSoFar = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set.begin()->first + " " + c.scheme);
    for (const char* name : kNames) unsetenv(name);
    setenv("no_proxy", "127.0.0.1", 1);  // the proxy itself is reached straight
    for (const auto& [name, value] : c.set) setenv(name.c_str(), value.c_str(), 1);
    const FormReply reply = post(c.scheme + "://" + hostPort + "/login", {{"u", "ana"}});
    const size_t requests = proxy.requests().size();
    EXPECT_EQ(requests, requestsSoFar + (c.throughTheProxy ? 1 : 0));
    if (!c.throughTheProxy) {
      EXPECT_EQ(reply.end, PostEnd::kNotConnected);
    } else if (c.scheme == "http") {
      EXPECT_TRUE(reply.isOne());
    } else {
      EXPECT_EQ(proxy.requests().back().method, "CONNECT");
    }
    requestsSoFar = requests;
  }
  for (const auto& [name, value] : saved) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
}

// A post goes through the proxy that the environment names for it, and says
// which: a proxy that is down, or that wants a password, is told from the
// server. The proxy's password is never shown.
TEST(FormPost, TheProxyInUseIsNamed) {
  HttpServer proxy;
  proxy.setOtherReply({.status = 407, .headers = {{"Proxy-Authenticate", "Basic realm=\"school\""}}});
  const std::string proxyUrl = "http://teacher:secret@127.0.0.1:" + std::to_string(proxy.port());
  const std::string shown = "http://127.0.0.1:" + std::to_string(proxy.port());
  const std::string down = "http://127.0.0.1:" + std::to_string(qmtest::unusedLocalPort());
  // A server no request reaches straight.
  const std::string hostPort = "localhost:" + std::to_string(qmtest::unusedLocalPort());
  const struct {
    const char* name;
    std::map<std::string, std::string> environment;
    std::string scheme;
    PostEnd end;
    long status;
    std::string proxy;
  } cases[] = {
      {"http, a password wanted", {{"http_proxy", proxyUrl}}, "http", PostEnd::kProxyRefused, 407, shown},
      {"https, a password wanted", {{"https_proxy", proxyUrl}}, "https", PostEnd::kProxyRefused, 407, shown},
      {"http, the proxy down", {{"http_proxy", down}}, "http", PostEnd::kNotConnected, 0, down},
      {"https, the proxy down", {{"all_proxy", down}}, "https", PostEnd::kNotConnected, 0, down},
      {"no proxy for the host", {{"http_proxy", proxyUrl}, {"no_proxy", "localhost"}}, "http",
       PostEnd::kNotConnected, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto environment = [&](const std::string& name) -> std::optional<std::string> {
      const auto it = c.environment.find(name);
      return it == c.environment.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    testing::internal::CaptureStdout();
    const FormReply reply = postForm(c.scheme + "://" + hostPort + "/login", {{"u", "ana"}}, kShortLimits, environment);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(reply.end, c.end) << reply.detail;
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.proxy, c.proxy);
    EXPECT_FALSE(reply.isOne());
  }
  const auto requests = proxy.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[1].method, "CONNECT");
}

// An https server whose certificate no authority signed: libcurl must refuse it.
TEST(FormPost, HttpsCertificatesAreChecked) {
  qmtest::TempDir dir;
  const auto made = qmtest::runCommand({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                        "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", dir.file("key.pem"),
                                        "-out", dir.file("cert.pem"), "-days", "2", "-subj", "/CN=127.0.0.1",
                                        "-addext", "subjectAltName=IP:127.0.0.1"});
  ASSERT_EQ(made.exitStatus, 0) << made.err;
  const std::string script = R"(
import http.server, ssl, sys
class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        print('POSTED', flush=True)
        self.send_response(200)
        self.send_header('Content-Length', '1')
        self.end_headers()
        self.wfile.write(b'1')
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(('127.0.0.1', 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
server.handle_error = lambda request, address: print('TLS-ERROR', sys.exc_info()[1], 'ERROR-END', flush=True)
print('PORT', server.server_address[1], 'END', flush=True)
server.serve_forever()
)";
  qmtest::PtyProcess https({"/usr/bin/python3", "-c", script, dir.file("cert.pem"), dir.file("key.pem")});
  const auto portAt = https.waitFor(" END");
  ASSERT_TRUE(portAt.has_value()) << https.output();
  const std::string& output = https.output();
  const size_t portStart = output.find("PORT ") + 5;
  const std::string port = output.substr(portStart, output.find(' ', portStart) - portStart);

  const FormReply reply = post("https://127.0.0.1:" + port + "/login", {{"u", "ana"}});
  EXPECT_EQ(reply.end, PostEnd::kUntrusted);
  EXPECT_FALSE(reply.requestSent);
  EXPECT_NE(reply.detail, "");
  // Only the system's store counts: the variables that point other programs
  // to certificates of their own do not make it trusted.
  for (const char* variable : {"SSL_CERT_FILE", "CURL_CA_BUNDLE"}) {
    SCOPED_TRACE(variable);
    setenv(variable, dir.file("cert.pem").c_str(), 1);
    EXPECT_EQ(post("https://127.0.0.1:" + port + "/login", {{"u", "ana"}}).end, PostEnd::kUntrusted);
    unsetenv(variable);
  }
  ASSERT_TRUE(https.waitFor("ERROR-END").has_value()) << https.output();
  EXPECT_NE(https.output().find("UNKNOWN_CA"), std::string::npos) << https.output();
  EXPECT_EQ(https.output().find("POSTED"), std::string::npos);
}

}  // namespace
}  // namespace qm
