// Which proxy a post goes through, from the environment as libcurl reads it,
// so that the program posts through that one and names it when it fails.
//
// An http address uses http_proxy (lower case only: web servers hand a
// request's "Proxy:" header to scripts as HTTP_PROXY); an https address uses
// https_proxy, else HTTPS_PROXY; either falls back to all_proxy, else
// ALL_PROXY. A host that no_proxy (else NO_PROXY) lists is reached straight:
// "*" lists every host; an entry names the host or a domain above it (a
// leading "." is dropped), or, for an address, the address or its network
// ("10.0.0.0/8", "fd00::/8"). An empty variable counts as unset. Plain
// functions of their arguments; any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace qm {

/// The value of an environment variable, or nothing when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

/// The process's environment (getenv).
std::optional<std::string> processEnvironment(const std::string& name);

/// The scheme (lower case) and the host of a web address, as libcurl reads
/// it (an IPv6 address in brackets).
struct AddressParts {
  std::string scheme;
  std::string host;
};
/// Nothing when `url` is no address libcurl can read.
std::optional<AddressParts> addressParts(const std::string& url);

/// The proxy for a post to `url` as the variables give it, or empty for a
/// post that goes straight (also for an address that is not http or https).
std::string proxyFor(const std::string& url, const EnvironmentLookup& environment = processEnvironment);

/// Whether `noProxy` (a no_proxy value) lists `host` (a name, an IPv4
/// address, or an IPv6 address with or without its brackets).
bool listedInNoProxy(const std::string& host, const std::string& noProxy);

/// `proxy` as a line may name it: without a user name and password.
std::string proxyShown(const std::string& proxy);

}  // namespace qm
