/*
 * Tests how web_proxy.h picks a proxy: which variable an http or https address reads, that an
 * empty variable falls back to the next one, how no_proxy entries match names, domains and IPv4 or
 * IPv6 networks, and that proxyShown drops a user name and password. Each case builds its own
 * environment from a map, so the process's real variables never reach the results.
 */
#include "session/web_proxy.h"

#include <gtest/gtest.h>

#include <map>

namespace qm {
namespace {

// The environment of one case.
EnvironmentLookup environmentOf(const std::map<std::string, std::string>& variables) {
  // The lambda captures its own copy of the map by value, so the lookup stays valid after the
  // case's map is gone; a missing name gives nullopt, which proxyFor reads as unset.
  return [variables](const std::string& name) -> std::optional<std::string> {
    const auto it = variables.find(name);
    return it == variables.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
}

// The variables as libcurl reads them, which the guide lists.
TEST(WebProxy, TheVariablesThatCount) {
  const struct {
    std::map<std::string, std::string> environment;
    std::string url;
    std::string proxy;
  } cases[] = {
      {{{"http_proxy", "http://p:3128"}}, "http://school.org/login", "http://p:3128"},
      // Scripts behind a web server get a request's "Proxy:" header as HTTP_PROXY.
      {{{"HTTP_PROXY", "http://p:3128"}}, "http://school.org/login", ""},
      {{{"http_proxy", "http://p:3128"}}, "https://school.org/login", ""},
      {{{"https_proxy", "http://p:3128"}}, "https://school.org/login", "http://p:3128"},
      {{{"HTTPS_PROXY", "http://p:3128"}}, "https://school.org/login", "http://p:3128"},
      {{{"https_proxy", "http://a:1"}, {"HTTPS_PROXY", "http://b:2"}}, "https://school.org/", "http://a:1"},
      {{{"all_proxy", "socks5://p:1080"}}, "http://school.org/", "socks5://p:1080"},
      {{{"ALL_PROXY", "http://p:3128"}}, "https://school.org/", "http://p:3128"},
      {{{"http_proxy", ""}, {"all_proxy", "http://p:3128"}}, "http://school.org/", "http://p:3128"},
      {{{"http_proxy", "http://p:3128"}, {"no_proxy", "school.org"}}, "http://www.school.org/", ""},
      {{{"http_proxy", "http://p:3128"}, {"NO_PROXY", ".school.org"}}, "http://school.org/", ""},
      {{{"http_proxy", "http://p:3128"}, {"no_proxy", "school.org"}}, "http://myschool.org/", "http://p:3128"},
      {{{"all_proxy", "http://p:3128"}}, "ftp://school.org/", ""},
      {{{"all_proxy", "http://p:3128"}}, "not an address", ""},
  };
  for (const auto& c : cases) {
    // std::map orders its keys, so the trace shows the url and the lowest variable name of the
    // case, which helps tell the rows apart when one fails.
    SCOPED_TRACE(c.url + " " + c.environment.begin()->first);
    EXPECT_EQ(proxyFor(c.url, environmentOf(c.environment)), c.proxy);
  }
}

TEST(WebProxy, NoProxyLists) {
  const struct {
    std::string host, list;
    bool listed;
  } cases[] = {
      {"school.org", "*", true},
      {"school.org", " * ", true},
      {"school.org", "", false},
      {"School.ORG", "school.org", true},
      {"school.org.", "school.org", true},
      {"exams.school.org", "other.net, school.org", true},
      {"exams.school.org", "other.net school.org", true},
      {"exams.school.org", ".school.org", true},
      {"myschool.org", "school.org", false},
      {"school.org", "exams.school.org", false},
      {"127.0.0.1", "127.0.0.1", true},
      {"127.0.0.1", "127.0.0.2", false},
      {"10.1.2.3", "10.0.0.0/8", true},
      {"11.1.2.3", "10.0.0.0/8", false},
      {"::1", "::1", true},
      {"[::1]", "::1", true},
      {"[fd00::5]", "fd00::/8", true},
      {"[fe80::5]", "fd00::/8", false},
      {"127.0.0.1", "localhost", false},
  };
  // Each failure prints the host and the list, since the rows carry no other label.
  for (const auto& c : cases) EXPECT_EQ(listedInNoProxy(c.host, c.list), c.listed) << c.host << " in " << c.list;
}

TEST(WebProxy, APasswordIsNeverShown) {
  EXPECT_EQ(proxyShown("http://teacher:secret@p:3128"), "http://p:3128");
  // A password that holds an '@' is dropped whole, up to the '@' before the host, so only "p:3128"
  // remains.
  EXPECT_EQ(proxyShown("teacher:s@cret@p:3128"), "p:3128");
  // An '@' inside the path is no user part: the address comes back unchanged.
  EXPECT_EQ(proxyShown("http://p:3128/x@y"), "http://p:3128/x@y");
  EXPECT_EQ(proxyShown("http://p:3128"), "http://p:3128");
  EXPECT_EQ(proxyShown(""), "");
}

}  // namespace
}  // namespace qm
