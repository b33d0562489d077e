// The program's one kind of web request: an HTTP POST of named text fields,
// form-encoded, whose reply body is handed back unchanged with how the post
// ended. The web login and the grade and report uploads all go through it;
// the whole reply "1" means success to every caller.
//
// Any thread may post, also while others do: each call owns its own libcurl
// handle, body and reply, and libcurl's process-wide set-up is done once,
// before the first post, and kept until the process ends. Every post is bounded
// in time, follows no redirect, speaks only http and https, keeps libcurl's
// certificate and host checks, and goes through the proxy that the
// environment names for its address, which the reply names.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "session/web_proxy.h"

namespace qm {

using FormFields = std::unordered_map<std::string, std::string>;

/// The longest reply a post reads. Every caller waits for "1", so a longer
/// reply is a refusal, and its transfer stops as soon as it is too long.
constexpr size_t kFormReplyLimit = 4096;

/// How long a post may take to connect, and in all. The program's posts
/// take these; tests hand in shorter ones.
struct FormPostTimeLimits {
  std::chrono::milliseconds connect{10000};
  std::chrono::milliseconds total{60000};
};

/// How a post ended.
enum class PostEnd {
  kAnswered,              // the whole reply arrived, whatever its HTTP status
  kReplyTooLong,          // the server answered with more than kFormReplyLimit bytes
  kNotConnected,          // no connection to the server or its proxy: no such host, refused, or no answer in time
  kProxyRefused,          // the proxy answered for the server: it wants a password (407), or would not reach it
  kUntrusted,             // the server's certificate comes from no authority of the system's store
  kCertificateExpired,    // the server's certificate has expired (by this machine's clock)
  kCertificateNotYetValid,  // the server's certificate is not valid yet (by this machine's clock)
  kCertificateOtherName,  // the server's certificate is made for another name than the address's
  kNoAnswerInTime,        // connected, but the whole reply did not arrive within the time limit
  kCut,                   // the connection broke before the whole reply arrived
  kFailed,                // anything else: an address that is not http or https, a reply that is not HTTP...
};

/// What came of a post.
struct FormReply {
  PostEnd end = PostEnd::kFailed;
  /// The reply body byte for byte when the whole reply arrived; else empty:
  /// the start of a reply that was cut off is no answer.
  std::string body;
  /// The HTTP status when a status line arrived (the proxy's, for
  /// kProxyRefused); else 0.
  long status = 0;
  /// Where a redirect points (it is never followed); else empty.
  std::string movedTo;
  /// The whole request reached the server: it all went out, and the server
  /// did not reset the connection before it answered (a server that drops a
  /// request before reading all of it resets the connection). The server may
  /// then have taken what was sent although its whole reply never came.
  bool requestSent = false;
  /// libcurl's own words about a failed transfer; empty when the reply arrived.
  std::string detail;
  /// The proxy the post went through (proxyFor), shown without its password;
  /// empty when it went straight.
  std::string proxy;
  /// The server's name or address, as the address gives it.
  std::string host;
  /// The post's time limit in all.
  std::chrono::milliseconds timeLimit{0};

  /// The server's yes: the whole reply arrived with a success status (2xx)
  /// and it is exactly "1". An error status is the server's failure, whatever
  /// its text says.
  bool isOne() const { return end == PostEnd::kAnswered && status / 100 == 2 && body == "1"; }
};

/// Posts `fields` to `url` within `limits`, through the proxy that
/// `environment` names for it (web_proxy.h), and says how it ended. Writes
/// nothing: the caller says what the outcome means (see form_reply_texts.h).
FormReply postForm(const std::string& url, const FormFields& fields, const FormPostTimeLimits& limits = {},
                   const EnvironmentLookup& environment = processEnvironment);

/// The reply of a post as libcurl hands it over.
struct ReplyBuffer {
  std::string text;
  bool tooLong = false;
};

/// libcurl's write callback for postForm: appends size * count bytes to the
/// ReplyBuffer at `reply` and takes them all, unless the reply would grow
/// beyond kFormReplyLimit: then it empties the reply, marks it too long and
/// takes none, which stops the transfer.
size_t appendCurlResponse(char* data, size_t size, size_t count, void* reply);

/// The request body: "name=value" pairs joined by "&", in the map's order.
std::string encodeFormFields(const FormFields& fields);

/// application/x-www-form-urlencoded: letters, digits and "*-._" stay, a blank
/// becomes "+", every other byte "%" and two upper-case hexadecimal digits.
std::string formEncode(std::string_view text);

}  // namespace qm
