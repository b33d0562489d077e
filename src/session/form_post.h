// The program's one kind of web request: an HTTP POST of named text fields,
// form-encoded, whose reply body is handed back unchanged with how the post
// ended. The web login and the grade and report uploads all go through it;
// the whole reply "1" means success to every caller.
//
// Any thread may post, also while others do: each call owns its own libcurl
// handle, body and reply, and libcurl's process-wide set-up is done once,
// before the first post, and kept until the process ends. Every post is bounded
// in time, follows no redirect, speaks only http and https, and keeps
// libcurl's certificate and host checks.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qm {

using FormFields = std::unordered_map<std::string, std::string>;

/// The longest reply a post reads. Every caller waits for "1", so a longer
/// reply is a refusal, and its transfer stops as soon as it is too long.
constexpr size_t kFormReplyLimit = 4096;

/// How a post ended.
enum class PostEnd {
  kAnswered,        // the whole reply arrived, whatever its HTTP status
  kReplyTooLong,    // the server answered with more than kFormReplyLimit bytes
  kNotConnected,    // no connection to the server or its proxy: no such host, refused, or no answer in time
  kUntrusted,       // the server's certificate is not trusted here: no authority of the system's store, another name
  kNoAnswerInTime,  // connected, but the whole reply did not arrive within the time limit
  kCut,             // the connection broke before the whole reply arrived
  kFailed,          // anything else: an address that is not http or https, a reply that is not HTTP...
};

/// What came of a post.
struct FormReply {
  PostEnd end = PostEnd::kFailed;
  /// The reply body byte for byte when the whole reply arrived; else empty:
  /// the start of a reply that was cut off is no answer.
  std::string body;
  /// The HTTP status when a status line arrived; else 0.
  long status = 0;
  /// Where a redirect points (it is never followed); else empty.
  std::string movedTo;
  /// The whole request went out: the server may have taken what was sent
  /// although its whole reply never came.
  bool requestSent = false;
  /// libcurl's own words about a failed transfer; empty when the reply arrived.
  std::string detail;

  /// The server's yes: the whole reply arrived and it is exactly "1".
  bool isOne() const { return end == PostEnd::kAnswered && body == "1"; }
};

/// Posts `fields` to `url` and says how it ended. Writes nothing: the caller
/// says what the outcome means (see form_reply_texts.h).
FormReply postForm(const std::string& url, const FormFields& fields);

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

/// How long a post may take to connect, and in all.
struct FormPostTimeLimits {
  std::chrono::milliseconds connect{10000};
  std::chrono::milliseconds total{60000};
};
FormPostTimeLimits formPostTimeLimits();

/// Replaces the time limits of later posts (tests play silent servers with
/// short limits). Thread-safe.
void setFormPostTimeLimits(const FormPostTimeLimits& limits);

}  // namespace qm
