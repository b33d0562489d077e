#include "session/form_post.h"

#include <curl/curl.h>
#include <openssl/x509_vfy.h>

#include <cerrno>
#include <mutex>
#include <optional>

namespace qm {

namespace {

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
bool configure(CURL* handle, const std::string& url, const std::string& body, const std::string& proxy,
               const FormPostTimeLimits& limits, ReplyBuffer& reply, char* errors) {
  constexpr const char* kWebProtocols = "http,https";
  return curl_easy_setopt(handle, CURLOPT_URL, url.c_str()) == CURLE_OK &&
         // The proxy chosen here, and no other: libcurl's own look at the
         // environment is replaced, so that a failure names the one in use.
         curl_easy_setopt(handle, CURLOPT_PROXY, proxy.c_str()) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_NOPROXY, "") == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, kWebProtocols) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.c_str()) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendCurlResponse) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errors) == CURLE_OK &&
         // Several threads post; libcurl must not use signals for its time-outs.
         curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count())) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count())) == CURLE_OK;
}

// How a transfer that libcurl ended with `code` ended for the program.
PostEnd endOf(CURLcode code, bool tooLong, bool connected) {
  switch (code) {
    case CURLE_OK:
      return PostEnd::kAnswered;
    case CURLE_WRITE_ERROR:  // only appendCurlResponse stops a transfer so
      return tooLong ? PostEnd::kReplyTooLong : PostEnd::kFailed;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
      return PostEnd::kNotConnected;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      return PostEnd::kUntrusted;
    case CURLE_OPERATION_TIMEDOUT:
      return connected ? PostEnd::kNoAnswerInTime : PostEnd::kNotConnected;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return PostEnd::kCut;
    default:
      return PostEnd::kFailed;
  }
}

// What a certificate that libcurl refused is refused for, by OpenSSL's
// verdict on it. A certificate whose chain OpenSSL took is refused by
// libcurl's own check of the name, which leaves the verdict as it was before
// the handshake (unset: "unspecified").
PostEnd certificateProblem(long verifyResult) {
  switch (verifyResult) {
    case X509_V_ERR_CERT_HAS_EXPIRED:
      return PostEnd::kCertificateExpired;
    case X509_V_ERR_CERT_NOT_YET_VALID:
      return PostEnd::kCertificateNotYetValid;
    case X509_V_OK:
    case X509_V_ERR_UNSPECIFIED:
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
      return PostEnd::kCertificateOtherName;
    default:
      return PostEnd::kUntrusted;
  }
}

// What libcurl knows of the transfer after it ended with `code`.
FormReply replyOf(CURL* handle, CURLcode code, const ReplyBuffer& buffer, size_t bodySize, const char* errors,
                  bool proxied) {
  FormReply reply;
  curl_off_t connectTime = 0, uploaded = 0;
  long requestSize = 0, headerSize = 0, connectStatus = 0, systemError = 0, verifyResult = X509_V_OK;
  curl_easy_getinfo(handle, CURLINFO_CONNECT_TIME_T, &connectTime);
  curl_easy_getinfo(handle, CURLINFO_SIZE_UPLOAD_T, &uploaded);
  curl_easy_getinfo(handle, CURLINFO_REQUEST_SIZE, &requestSize);
  curl_easy_getinfo(handle, CURLINFO_HEADER_SIZE, &headerSize);
  curl_easy_getinfo(handle, CURLINFO_HTTP_CONNECTCODE, &connectStatus);
  curl_easy_getinfo(handle, CURLINFO_OS_ERRNO, &systemError);
  curl_easy_getinfo(handle, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &reply.status);
  reply.end = endOf(code, buffer.tooLong, connectTime > 0);
  if (reply.end == PostEnd::kUntrusted && code == CURLE_PEER_FAILED_VERIFICATION)
    reply.end = certificateProblem(verifyResult);
  // The proxy answered in the server's place: for https it refused the
  // tunnel, for http its 407 asks for a password.
  if (proxied && connectStatus >= 300) {
    reply.end = PostEnd::kProxyRefused;
    reply.status = connectStatus;
  } else if (proxied && reply.end == PostEnd::kAnswered && reply.status == 407) {
    reply.end = PostEnd::kProxyRefused;
  }
  // A reset before any answer is what a server that did not read the whole
  // request sends as it drops the connection: what was sent did not arrive.
  const bool droppedUnread = systemError == ECONNRESET && headerSize == 0;
  reply.requestSent = requestSize > 0 && uploaded >= static_cast<curl_off_t>(bodySize) && !droppedUnread;
  if (reply.end == PostEnd::kAnswered) {
    reply.body = buffer.text;
    char* location = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location != nullptr)
      reply.movedTo = location;
  } else if (reply.end != PostEnd::kReplyTooLong) {
    reply.detail = *errors != '\0' ? errors : curl_easy_strerror(code);
  }
  return reply;
}

}  // namespace

std::string formEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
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
    if (!body.empty()) body += '&';
    body += formEncode(name);
    body += '=';
    body += formEncode(value);
  }
  return body;
}

size_t appendCurlResponse(char* data, size_t size, size_t count, void* reply) {
  auto& buffer = *static_cast<ReplyBuffer*>(reply);
  const size_t bytes = size * count;
  if (bytes > kFormReplyLimit - buffer.text.size()) {
    // Whatever came first, "1" included, is no answer.
    buffer.text.clear();
    buffer.tooLong = true;
    return 0;
  }
  buffer.text.append(data, bytes);
  return bytes;
}

FormReply postForm(const std::string& url, const FormFields& fields, const FormPostTimeLimits& limits,
                   const EnvironmentLookup& environment) {
  ensureCurlGlobalSetUp();
  FormReply reply;
  const std::string proxy = proxyFor(url, environment);
  CURL* handle = curl_easy_init();
  if (!handle) {
    reply.detail = "libcurl could not be started";
  } else {
    const std::string body = encodeFormFields(fields);
    ReplyBuffer buffer;
    char errors[CURL_ERROR_SIZE] = {};
    if (configure(handle, url, body, proxy, limits, buffer, errors))
      reply = replyOf(handle, curl_easy_perform(handle), buffer, body.size(), errors, !proxy.empty());
    else
      reply.detail = *errors != '\0' ? errors : "libcurl refused a setting of the post";
    curl_easy_cleanup(handle);
  }
  reply.proxy = proxyShown(proxy);
  if (const std::optional<AddressParts> parts = addressParts(url)) reply.host = parts->host;
  reply.timeLimit = limits.total;
  return reply;
}

}  // namespace qm
