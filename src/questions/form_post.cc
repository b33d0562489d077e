/*
 * postForm does a once-only libcurl global set-up, then builds its own easy handle, turns the
 * fields into a body with encodeFormFields, sets every option through configure, and collects the
 * reply through appendCurlResponse. The two atomic millisecond limits are the only state shared
 * between calls: setFormPostTimeLimits writes them and configure reads them, so a change reaches
 * only posts configured after it.
 */
#include "questions/form_post.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace qm {

namespace {

// Starts at the struct's defaults, 10000 and 60000 ms, and is atomic so that a setter and
// concurrent posts need no lock.
std::atomic<long> connectLimitMs{FormPostTimeLimits{}.connect.count()};
std::atomic<long> totalLimitMs{FormPostTimeLimits{}.total.count()};

// libcurl's global set-up is not thread-safe and must come before any handle;
// it is never undone, since an upload thread may still be posting at exit.
void ensureCurlGlobalSetUp() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

bool isUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
         c == '.' || c == '_';
}

// Every request setting of a post; false when libcurl refused one of them.
bool configure(CURL* handle, const std::string& url, const std::string& body, std::string& reply) {
  // Set for redirects as well as for the first request, so any other scheme fails the transfer.
  constexpr const char* kWebProtocols = "http,https";
  return curl_easy_setopt(handle, CURLOPT_URL, url.c_str()) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, kWebProtocols) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.c_str()) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendCurlResponse) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply) == CURLE_OK &&
         // Several threads post; libcurl must not use signals for its time-outs.
         curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, connectLimitMs.load()) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, totalLimitMs.load()) == CURLE_OK;
}

}  // namespace

std::string formEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  // The reserve fits a text with nothing to escape; an escaped byte takes three characters, so "a
  // b&" becomes "a+b%26".
  encoded.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (isUnreserved(byte)) {
      encoded += c;
    } else if (c == ' ') {
      encoded += '+';
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

std::string encodeFormFields(const FormFields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    // The separator goes only between pairs: an empty map gives an empty body.
    if (!body.empty()) body += '&';
    body += formEncode(name);
    body += '=';
    body += formEncode(value);
  }
  return body;
}

size_t appendCurlResponse(char* data, size_t size, size_t count, void* reply) {
  auto& text = *static_cast<std::string*>(reply);
  const size_t bytes = size * count;
  // The check subtracts from the limit so it cannot overflow, because text.size() never passes
  // kFormReplyLimit. With 4000 bytes held and 200 arriving, 200 > 96 drops the reply.
  if (bytes > kFormReplyLimit - text.size()) {
    // Whatever came first, "1" included, is no answer.
    text.clear();
    // Taking fewer bytes than offered makes libcurl abort with a write error, so postForm prints
    // its error line.
    return 0;
  }
  text.append(data, bytes);
  return bytes;
}

FormPostTimeLimits formPostTimeLimits() {
  return {std::chrono::milliseconds(connectLimitMs.load()), std::chrono::milliseconds(totalLimitMs.load())};
}

void setFormPostTimeLimits(const FormPostTimeLimits& limits) {
  connectLimitMs = static_cast<long>(limits.connect.count());
  totalLimitMs = static_cast<long>(limits.total.count());
}

std::string postForm(const std::string& url, const FormFields& fields) {
  ensureCurlGlobalSetUp();
  std::string reply;
  CURL* handle = curl_easy_init();
  // Without a handle, no message is printed and the reply is empty.
  if (!handle) return reply;
  // The body must outlive curl_easy_perform, because CURLOPT_POSTFIELDS keeps only its pointer.
  const std::string body = encodeFormFields(fields);
  if (!configure(handle, url, body, reply) || curl_easy_perform(handle) != CURLE_OK)
    std::fputs("Error contacting the server to send data...\n", stderr);
  curl_easy_cleanup(handle);
  return reply;
}

}  // namespace qm
