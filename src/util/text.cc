#include "util/text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace qm {

namespace {

// Writes the result of replaceAll into `out` from its start. Its bytes are the
// very input being read: the replacement is shorter than the pattern, so every
// occurrence gives way to fewer bytes and the output never overtakes the input.
class Rewriter {
 public:
  Rewriter(std::string& out, std::string_view pattern, std::string_view replacement)
      : out_(out), pattern_(pattern), replacement_(replacement) {}

  // Bytes that hold no occurrence and begin none with the output's end.
  void copy(std::string_view bytes) {
    char* to = out_.data() + size_;
    if (bytes.data() != to) std::memmove(to, bytes.data(), bytes.size());
    size_ += bytes.size();
  }

  // How many of the last bytes written begin an occurrence of the pattern
  // that `rest`, the input still to come, completes; 0 when none does. The
  // longest such start is the leftmost occurrence.
  size_t occurrenceBegun(std::string_view rest) const {
    for (size_t k = std::min(pattern_.size() - 1, size_); k > 0; --k) {
      if (rest.size() >= pattern_.size() - k && endsWith(pattern_.substr(0, k)) &&
          rest.substr(0, pattern_.size() - k) == pattern_.substr(k))
        return k;
    }
    return 0;
  }

  // Drops the last `count` bytes written.
  void drop(size_t count) { size_ -= count; }

  // Writes bytes one by one and replaces any occurrence a byte completes; the
  // replacement's bytes are written the same way, which finds exactly the
  // occurrences that a restart from the beginning of the text would find,
  // leftmost first.
  void push(std::string_view bytes) {
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) pending_.push_back(*it);
    while (!pending_.empty()) {
      put(pending_.back());
      pending_.pop_back();
      if (out_[size_ - 1] == pattern_.back() && endsWith(pattern_)) {
        size_ -= pattern_.size();
        for (auto it = replacement_.rbegin(); it != replacement_.rend(); ++it) pending_.push_back(*it);
      }
    }
  }

  void finish() { out_.resize(size_); }

 private:
  void put(char c) { out_[size_++] = c; }

  bool endsWith(std::string_view bytes) const {
    return size_ >= bytes.size() && std::string_view(out_.data() + size_ - bytes.size(), bytes.size()) == bytes;
  }

  std::string& out_;
  size_t size_ = 0;
  std::string_view pattern_, replacement_;
  std::vector<char> pending_;
};

}  // namespace

void replaceAll(std::string& text, std::string_view pattern, std::string_view replacement) {
  if (pattern.empty() || text.find(pattern) == std::string::npos) return;
  if (replacement.size() >= pattern.size()) {
    // Searching again from the start could go on for ever ("ba" -> "aaabbb"
    // in "bba") or take quadratic time ("ab" -> "ba"): replace the
    // occurrences of the text in one pass instead.
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    for (size_t at; (at = text.find(pattern, start)) != std::string::npos; start = at + pattern.size()) {
      out.append(text, start, at - start);
      out.append(replacement);
    }
    out.append(text, start);
    text = std::move(out);
    return;
  }
  // A shorter replacement shrinks the text with every occurrence, so
  // searching again from the start ends; it is made in place, without a
  // second copy of the text.
  Rewriter out(text, pattern, replacement);
  const std::string_view in(text);

  // The output never holds an occurrence, so the leftmost occurrence of the
  // text (the output followed by the input still to come) either begins in
  // the output's last bytes or lies in the input, where a plain search finds
  // it. Long stretches without the pattern are copied whole.
  size_t pos = 0;
  while (true) {
    const std::string_view rest = in.substr(pos);
    if (const size_t begun = out.occurrenceBegun(rest)) {
      out.drop(begun);
      pos += pattern.size() - begun;
    } else {
      const size_t at = rest.find(pattern);
      if (at == std::string_view::npos) {
        out.copy(rest);
        break;
      }
      out.copy(rest.substr(0, at));
      pos += at + pattern.size();
    }
    out.push(replacement);
  }
  out.finish();
}

void replaceAllIfNotEmpty(std::string& text, std::string_view pattern, std::string_view replacement) {
  if (!text.empty() && !pattern.empty()) replaceAll(text, pattern, replacement);
}

std::string replaceCharWithString(std::string_view text, char c, std::string_view replacement) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    if (ch == c)
      out.append(replacement);
    else
      out.push_back(ch);
  }
  return out;
}

std::vector<std::string> splitByString(std::string_view text, std::string_view delimiter) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  if (delimiter.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  size_t start = 0;
  for (size_t at; (at = text.find(delimiter, start)) != std::string_view::npos;
       start = at + delimiter.size())
    pieces.emplace_back(text.substr(start, at - start));
  pieces.emplace_back(text.substr(start));
  return pieces;
}

void splitByChar(std::vector<std::string>& out, std::string_view text, char delimiter) {
  size_t start = 0;
  for (size_t at; (at = text.find(delimiter, start)) != std::string_view::npos; start = at + 1)
    out.emplace_back(text.substr(start, at - start));
  out.emplace_back(text.substr(start));
}

void ltrim(std::string& text) {
  size_t first = 0;
  while (first < text.size() && isAsciiSpace(text[first])) ++first;
  text.erase(0, first);
}

void rtrim(std::string& text) {
  size_t end = text.size();
  while (end > 0 && isAsciiSpace(text[end - 1])) --end;
  text.resize(end);
}

std::string toUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string toLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool isNumber(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!isAsciiDigit(c)) return false;
  return true;
}

void parseIntIfDigits(std::string_view text, int32_t& out) {
  if (text.empty() || !isAsciiDigit(text.front())) return;
  int64_t value = 0;
  for (char c : text) {
    if (!isAsciiDigit(c)) break;
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<int32_t>::max()) {
      value = std::numeric_limits<int32_t>::max();
      break;
    }
  }
  out = static_cast<int32_t>(value);
}

std::optional<int32_t> parseLeadingInteger(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && isAsciiSpace(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at == text.size() || !isAsciiDigit(text[at])) return std::nullopt;
  int64_t value = 0;
  for (; at < text.size() && isAsciiDigit(text[at]); ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::string formatDecimal(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  // printf rounds from the value's exact binary form, halves to even, and the
  // program never changes the C locale, so the point stays a point.
  int size = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  std::string text(static_cast<size_t>(size), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
  if (decimals > 0) {
    size_t lastNonZero = text.find_last_not_of('0');
    if (lastNonZero != std::string::npos && text[lastNonZero] == '.')
      text.resize(text.size() - static_cast<size_t>(decimals) + 1);
  }
  return text;
}

std::string normaliseLineEnds(std::string_view text, std::string_view separator) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char c = text[i];
    if (c == '\r') {
      // A run of carriage returns ended by a line feed is one line end; a run
      // that no line feed ends is one line end per carriage return.
      size_t run = i;
      while (run < text.size() && text[run] == '\r') ++run;
      if (run < text.size() && text[run] == '\n') {
        out.append(separator);
        i = run + 1;
      } else {
        for (; i < run; ++i) out.append(separator);
      }
    } else if (c == '\n') {
      out.append(separator);
      ++i;
    } else {
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

}  // namespace qm
