// The program's one kind of web request: an HTTP POST of named text fields,
// form-encoded, whose reply body is handed back unchanged. The web login and
// the grade and report uploads all go through it; the reply "1" means success
// to every caller.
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

/// Posts `fields` to `url` and returns the reply body byte for byte, whatever
/// the HTTP status; empty when nothing arrived. A failed transfer (no server,
/// refused, cut, timed out, a scheme other than http or https, a reply longer
/// than kFormReplyLimit) writes "Error contacting the server to send
/// data...\n" to standard error and returns what arrived before the failure,
/// which for a reply too long is nothing.
std::string postForm(const std::string& url, const FormFields& fields);

/// libcurl's write callback for postForm: appends size * count bytes to the
/// std::string at `reply` and takes them all, unless the reply would grow
/// beyond kFormReplyLimit: then it empties the reply and takes none, which
/// stops the transfer.
size_t appendCurlResponse(char* data, size_t size, size_t count, void* reply);

/// The request body: "name=value" pairs joined by "&", in the map's order.
std::string encodeFormFields(const FormFields& fields);

/// application/x-www-form-urlencoded: letters, digits and "*-._" stay, a blank
/// becomes "+", every other byte "%" and two upper-case hexadecimal digits.
std::string formEncode(std::string_view text);

/// How long a post may take to connect, and in all. A post that runs out of
/// time is a failed transfer like any other.
struct FormPostTimeLimits {
  std::chrono::milliseconds connect{10000};
  std::chrono::milliseconds total{60000};
};
FormPostTimeLimits formPostTimeLimits();

/// Replaces the time limits of later posts (tests play silent servers with
/// short limits). Thread-safe.
void setFormPostTimeLimits(const FormPostTimeLimits& limits);

}  // namespace qm
