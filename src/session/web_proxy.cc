/*
 * Decides which proxy, if any, a request to a URL goes through, based on the usual proxy
 * environment variables. It also decides how a proxy address is shown without its credentials.
 * proxyFor parses the URL with libcurl's URL API and chooses the variable by scheme, falling back
 * to all_proxy. It returns no proxy when the host matches a no_proxy entry, either by name suffix
 * or by address prefix. The environment is read through a lookup function, so callers can supply
 * their own instead of processEnvironment.
 */
#include "session/web_proxy.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "util/text.h"

namespace qm {

namespace {

// The first of `names` that is set and not empty.
std::string firstSet(std::initializer_list<const char*> names, const EnvironmentLookup& environment) {
  // An empty value counts as unset, so a later name in the list can still supply one.
  for (const char* name : names)
    if (std::optional<std::string> value = environment(name); value && !value->empty()) return *value;
  return {};
}

std::string withoutBrackets(std::string host) {
  // Strips the brackets around IPv6 literals such as "[::1]" so inet_pton can parse them.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  return host;
}

// An address in network byte order, 4 or 16 bytes; nothing for a name.
std::optional<std::array<unsigned char, 16>> addressBytes(const std::string& text, size_t& size) {
  // Zeroed, so the unused trailing twelve bytes of an IPv4 address hold no leftovers.
  std::array<unsigned char, 16> bytes{};
  if (inet_pton(AF_INET, text.c_str(), bytes.data()) == 1) {
    size = 4;
    return bytes;
  }
  if (inet_pton(AF_INET6, text.c_str(), bytes.data()) == 1) {
    size = 16;
    return bytes;
  }
  return std::nullopt;
}

// Whether the first `bits` bits of two addresses agree.
bool samePrefix(const std::array<unsigned char, 16>& a, const std::array<unsigned char, 16>& b, size_t bits) {
  for (size_t i = 0; bits > 0; ++i) {
    const size_t take = bits < 8 ? bits : 8;
    // Masks the top `take` bits of a byte. For take = 3, 0xFF << 5 is 0x1FE, and keeping the low
    // byte gives 0xE0.
    const unsigned mask = (0xFFu << (8 - take)) & 0xFFu;
    if ((a[i] & mask) != (b[i] & mask)) return false;
    bits -= take;
  }
  return true;
}

bool entryMatchesAddress(const std::array<unsigned char, 16>& host, size_t hostSize, std::string entry) {
  // Without a "/count" suffix, the entry must match the whole address.
  size_t bits = hostSize * 8;
  if (const size_t slash = entry.find('/'); slash != std::string::npos) {
    const std::string count = entry.substr(slash + 1);
    // Rejects a count that is not a number or has more than three digits. Counts larger than the
    // address length are rejected on the return line.
    if (!isNumber(count) || count.size() > 3) return false;
    bits = static_cast<size_t>(std::atoi(count.c_str()));
    entry = entry.substr(0, slash);
  }
  size_t entrySize = 0;
  const auto network = addressBytes(withoutBrackets(entry), entrySize);
  // Requires the same address family, so an IPv4 entry never matches an IPv6 host.
  return network && entrySize == hostSize && bits <= hostSize * 8 && samePrefix(host, *network, bits);
}

bool entryMatchesName(const std::string& host, std::string entry) {
  if (entry.starts_with('.')) entry.erase(0, 1);
  if (entry.ends_with('.')) entry.pop_back();
  entry = toLower(entry);
  if (entry.empty()) return false;
  // After trimming the dots, "example.com" matches that host and any subdomain, but not
  // "notexample.com".
  return host == entry || host.ends_with("." + entry);
}

}  // namespace

std::optional<AddressParts> addressParts(const std::string& url) {
  // The handle is freed with curl_url_cleanup on every return path.
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
  AddressParts parts;
  for (auto [part, text] : {std::pair{CURLUPART_SCHEME, &parts.scheme}, std::pair{CURLUPART_HOST, &parts.host}}) {
    char* value = nullptr;
    if (curl_url_get(parsed.get(), part, &value, 0) != CURLUE_OK) return std::nullopt;
    *text = value;
    curl_free(value);
  }
  // The scheme is lowercased so proxyFor can compare it with "http" and "https".
  parts.scheme = toLower(parts.scheme);
  return parts;
}

std::optional<std::string> processEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool listedInNoProxy(const std::string& host, const std::string& noProxy) {
  std::string list = noProxy;
  ltrim(list);
  rtrim(list);
  // A lone "*" turns off proxies for every host.
  if (list == "*") return true;
  std::string name = toLower(withoutBrackets(host));
  // A fully qualified name's trailing dot is dropped so it compares equal to entries written
  // without one.
  if (name.ends_with('.')) name.pop_back();
  size_t hostSize = 0;
  const auto address = addressBytes(name, hostSize);
  for (char& c : list)
    if (c == ' ' || c == '\t') c = ',';
  std::vector<std::string> entries;
  splitByChar(entries, list, ',');
  for (const std::string& entry : entries) {
    if (entry.empty()) continue;
    if (address ? entryMatchesAddress(*address, hostSize, entry) : entryMatchesName(name, entry)) return true;
  }
  return false;
}

std::string proxyFor(const std::string& url, const EnvironmentLookup& environment) {
  const std::optional<AddressParts> parts = addressParts(url);
  if (!parts) return {};
  const std::string& scheme = parts->scheme;
  std::string proxy;
  // For http only the lowercase http_proxy is read, while https also accepts the uppercase name.
  if (scheme == "http")
    proxy = firstSet({"http_proxy"}, environment);
  else if (scheme == "https")
    proxy = firstSet({"https_proxy", "HTTPS_PROXY"}, environment);
  else
    return {};
  if (proxy.empty()) proxy = firstSet({"all_proxy", "ALL_PROXY"}, environment);
  if (proxy.empty()) return {};
  // no_proxy is consulted only after a proxy has been found, and it overrides that proxy.
  if (listedInNoProxy(parts->host, firstSet({"no_proxy", "NO_PROXY"}, environment))) return {};
  return proxy;
}

std::string proxyShown(const std::string& proxy) {
  const size_t schemeEnd = proxy.find("://");
  const size_t start = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
  const size_t end = proxy.find('/', start);
  const size_t at = proxy.rfind('@', end == std::string::npos ? std::string::npos : end);
  // An '@' found inside the scheme part, or no '@' at all, leaves the address unchanged.
  if (at == std::string::npos || at < start) return proxy;
  return proxy.substr(0, start) + proxy.substr(at + 1);
}

}  // namespace qm
