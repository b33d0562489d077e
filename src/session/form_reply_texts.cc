#include "session/form_reply_texts.h"

#include <cstdio>

namespace qm {

namespace {

// The longest part of a reply that a line quotes.
constexpr size_t kQuotedReplyBytes = 40;

// A reply as a line may show it: printable ASCII as it is; line breaks, tabs
// and every other byte as an escape, so that no reply writes into the
// terminal; cut after kQuotedReplyBytes bytes.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size() && i < kQuotedReplyBytes; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (byte < 0x20 || byte >= 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += static_cast<char>(byte);
    }
  }
  if (text.size() > kQuotedReplyBytes) out += "...";
  return out + "\"";
}

std::string status(const FormReply& reply) { return "status " + std::to_string(reply.status); }

// A "1" that the server's script wrapped in blanks, line breaks or a UTF-8
// byte-order mark: an editor's or a template's doing, not a refusal.
bool oneWithExtras(std::string_view body) {
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!body.empty() && blank(body.front())) body.remove_prefix(1);
  while (!body.empty() && blank(body.back())) body.remove_suffix(1);
  return body == "1";
}

// What the server answered, when the whole reply arrived.
std::string answer(const FormReply& reply) {
  if (reply.status >= 300 && reply.status < 400 && !reply.movedTo.empty())
    return "The server answered with " + status(reply) + ", a move to " + quoted(reply.movedTo) +
           " that is not followed, instead of \"1\"";
  // An error status is the server's failure, whatever text came with it.
  if (reply.status >= 400)
    return "The server reported a failure with " + status(reply) +
           (reply.body.empty() ? " (with no text)" : " (its answer: " + quoted(reply.body) + ")");
  if (reply.body.empty()) return "The server answered with " + status(reply) + " and no text instead of \"1\"";
  if (reply.status / 100 == 2 && oneWithExtras(reply.body))
    return "The server answered " + quoted(reply.body) + " with " + status(reply) +
           " instead of \"1\" alone: no blank, line break or byte-order mark may go with it";
  return "The server answered " + quoted(reply.body) + " with " + status(reply) + " instead of \"1\"";
}

// The proxy in use refused, or could not reach the server.
std::string proxyRefusal(const FormReply& reply) {
  if (reply.status == 407)
    return "The proxy " + reply.proxy +
           " wants a user name and password (status 407): give them in the proxy variable, as "
           "http://user:password@proxy:port";
  return "The proxy " + reply.proxy + " didn't take the post to the server (" + status(reply) + ")";
}

}  // namespace

std::string timeLimitText(std::chrono::milliseconds limit) {
  const long ms = static_cast<long>(limit.count());
  char text[48];
  if (ms % 1000 == 0)
    std::snprintf(text, sizeof text, "%ld seconds", ms / 1000);
  else
    std::snprintf(text, sizeof text, "%.1f seconds", static_cast<double>(ms) / 1000.0);
  return text;
}

std::string contactingLine(const std::string& url, std::string_view what, std::chrono::milliseconds limit) {
  return "Contacting the server at " + url + " to send " + std::string(what) + ", waiting " + timeLimitText(limit) +
         " at most...\n";
}

bool refusedByServer(const FormReply& reply) {
  const bool saysNo = reply.status / 100 == 2 || reply.status == 401 || reply.status == 403;
  return reply.end == PostEnd::kAnswered && !reply.isOne() && saysNo && !oneWithExtras(reply.body);
}

bool mayHaveArrived(const FormReply& reply) {
  return reply.requestSent && (reply.end == PostEnd::kNoAnswerInTime || reply.end == PostEnd::kCut);
}

std::string postProblemLine(const FormReply& reply, std::string_view sent) {
  std::string line;
  // Whether the line names the proxy itself; else it is named after it.
  bool proxyNamed = false;
  switch (reply.end) {
    case PostEnd::kAnswered:
      line = answer(reply);
      break;
    case PostEnd::kReplyTooLong:
      line = "The server answered with " + status(reply) + " and more than " + std::to_string(kFormReplyLimit / 1024) +
             " KB of text instead of \"1\"";
      break;
    case PostEnd::kNotConnected:
      proxyNamed = !reply.proxy.empty();
      line = "The program couldn't connect to the " + (proxyNamed ? "proxy " + reply.proxy : std::string("server")) +
             " (" + reply.detail + ")";
      break;
    case PostEnd::kProxyRefused:
      proxyNamed = true;
      line = proxyRefusal(reply);
      break;
    case PostEnd::kUntrusted:
      line = "The server's certificate isn't trusted on this machine (" + reply.detail +
             "): the guide says how to install the school's certificate authority";
      break;
    case PostEnd::kCertificateExpired:
      line = "The server's certificate has expired (" + reply.detail +
             "): the server's administrator must renew it, unless this machine's clock is wrong";
      break;
    case PostEnd::kCertificateNotYetValid:
      line = "The server's certificate isn't valid yet (" + reply.detail +
             "): check this machine's date and time, then the certificate's start date";
      break;
    case PostEnd::kCertificateOtherName:
      line = "The server's certificate is made for another name than \"" + reply.host + "\" (" + reply.detail +
             "): write the exam's address with a name that the certificate holds, or make one for this name";
      break;
    case PostEnd::kNoAnswerInTime:
      line = "The server didn't answer within " + timeLimitText(reply.timeLimit);
      break;
    case PostEnd::kCut:
      line = "The connection broke before the server's whole answer arrived (" + reply.detail + ")";
      break;
    case PostEnd::kFailed:
      line = "The post failed (" + reply.detail + ")";
      break;
  }
  if (!reply.proxy.empty() && !proxyNamed) line += ", through the proxy " + reply.proxy;
  if (!sent.empty() && mayHaveArrived(reply)) line += "; " + std::string(sent) + " may have arrived";
  return line + "...\n";
}

}  // namespace qm
