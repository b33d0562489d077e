#include "util/utf8_line_check.h"

#include <cstring>

#include "util/utf8.h"

namespace qm {

namespace {

// How many bytes at the end of `bytes` start a character whose other bytes
// are still to come: a lead byte within the last three that announces more
// bytes than follow it, with only continuation bytes after it.
size_t unfinishedCharacter(std::string_view bytes) {
  for (size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if (isUtf8Continuation(byte)) continue;
    return utf8LeadLength(byte) > back ? back : 0;
  }
  return 0;
}

// The line breaks in `bytes`, found by memchr a line at a time.
size_t lineBreaks(std::string_view bytes) {
  size_t count = 0;
  const char* const end = bytes.data() + bytes.size();
  for (const char* at = bytes.data(); at != end; ++at, ++count) {
    at = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
    if (at == nullptr) break;
  }
  return count;
}

}  // namespace

void Utf8LineCheck::feed(std::string_view piece) {
  if (badAt_ != std::string_view::npos) return;
  size_t pos = 0;
  if (!cut_.empty()) {
    // Complete the character cut off before with the continuation bytes that
    // open this piece; a byte that cannot continue it ends it too short.
    const size_t length = utf8LeadLength(static_cast<unsigned char>(cut_[0]));
    while (cut_.size() < length && pos < piece.size() && isUtf8Continuation(static_cast<unsigned char>(piece[pos])))
      cut_ += piece[pos++];
    if (cut_.size() < length && pos == piece.size()) {
      fed_ += piece.size();
      return;
    }
    if (cut_.size() < length || firstMalformedUtf8(cut_) != std::string_view::npos) {
      badAt_ = cutAt_;
      badLine_ = lines_ + 1;
      return;
    }
    cut_.clear();
  }
  const std::string_view rest = piece.substr(pos);
  const std::string_view whole = rest.substr(0, rest.size() - unfinishedCharacter(rest));
  if (const size_t bad = firstMalformedUtf8(whole); bad != std::string_view::npos) {
    badAt_ = fed_ + pos + bad;
    badLine_ = lines_ + lineBreaks(whole.substr(0, bad)) + 1;
    return;
  }
  lines_ += lineBreaks(whole);
  cut_ = rest.substr(whole.size());
  cutAt_ = fed_ + pos + whole.size();
  fed_ += piece.size();
}

size_t Utf8LineCheck::firstLineNotUtf8() const {
  if (badAt_ != std::string_view::npos) return badLine_;
  return cut_.empty() ? 0 : lines_ + 1;
}

size_t Utf8LineCheck::firstByteNotUtf8() const {
  if (badAt_ != std::string_view::npos) return badAt_;
  return cut_.empty() ? std::string_view::npos : cutAt_;
}

}  // namespace qm
