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

// "60 seconds", or "0.3 seconds" for a limit that is not whole seconds.
std::string timeLimitText() {
  const long ms = static_cast<long>(formPostTimeLimits().total.count());
  char text[48];
  if (ms % 1000 == 0)
    std::snprintf(text, sizeof text, "%ld seconds", ms / 1000);
  else
    std::snprintf(text, sizeof text, "%.1f seconds", static_cast<double>(ms) / 1000.0);
  return text;
}

std::string status(const FormReply& reply) { return "status " + std::to_string(reply.status); }

// What the server answered, when the whole reply arrived.
std::string answer(const FormReply& reply) {
  if (reply.status >= 300 && reply.status < 400 && !reply.movedTo.empty())
    return "The server answered with " + status(reply) + ", a move to " + quoted(reply.movedTo) +
           " that is not followed, instead of \"1\"";
  if (reply.body.empty()) return "The server answered with " + status(reply) + " and no text instead of \"1\"";
  return "The server answered " + quoted(reply.body) + " with " + status(reply) + " instead of \"1\"";
}

}  // namespace

std::string contactingLine(const std::string& url, std::string_view what) {
  return "Contacting the server at " + url + " to send " + std::string(what) + "...\n";
}

bool refusedByServer(const FormReply& reply) {
  const bool saysNo = reply.status / 100 == 2 || reply.status == 401 || reply.status == 403;
  return reply.end == PostEnd::kAnswered && !reply.isOne() && saysNo;
}

bool mayHaveArrived(const FormReply& reply) {
  return reply.requestSent && (reply.end == PostEnd::kNoAnswerInTime || reply.end == PostEnd::kCut);
}

std::string postProblemLine(const FormReply& reply, std::string_view sent) {
  std::string line;
  switch (reply.end) {
    case PostEnd::kAnswered:
      line = answer(reply);
      break;
    case PostEnd::kReplyTooLong:
      line = "The server answered with " + status(reply) + " and more than " + std::to_string(kFormReplyLimit / 1024) +
             " KB of text instead of \"1\"";
      break;
    case PostEnd::kNotConnected:
      line = "The program couldn't connect to the server (" + reply.detail + ")";
      break;
    case PostEnd::kUntrusted:
      line = "The server's certificate isn't trusted on this machine (" + reply.detail +
             "): the guide says how to install the school's certificate authority";
      break;
    case PostEnd::kNoAnswerInTime:
      line = "The server didn't answer within " + timeLimitText();
      break;
    case PostEnd::kCut:
      line = "The connection broke before the server's whole answer arrived (" + reply.detail + ")";
      break;
    case PostEnd::kFailed:
      line = "The post failed (" + reply.detail + ")";
      break;
  }
  if (!sent.empty() && mayHaveArrived(reply)) line += "; " + std::string(sent) + " may have arrived";
  return line + "...\n";
}

}  // namespace qm
