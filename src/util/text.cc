#include "util/text.h"

#include <cstdio>
#include <limits>

namespace qm {

namespace {

bool endsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         std::string_view(text).substr(text.size() - suffix.size()) == suffix;
}

// Appends bytes to `out`, which never holds an occurrence of the pattern, and
// replaces any occurrence a byte completes. The replacement's bytes are pushed
// the same way, which finds exactly the occurrences that a restart from the
// beginning of the text would find, leftmost first. Returns whether anything
// was replaced.
bool pushBytes(std::string& out, std::string_view bytes, std::string_view pattern,
               std::string_view replacement, std::vector<char>& pending) {
  bool replaced = false;
  for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) pending.push_back(*it);
  while (!pending.empty()) {
    out.push_back(pending.back());
    pending.pop_back();
    if (out.back() == pattern.back() && endsWith(out, pattern)) {
      out.resize(out.size() - pattern.size());
      for (auto it = replacement.rbegin(); it != replacement.rend(); ++it) pending.push_back(*it);
      replaced = true;
    }
  }
  return replaced;
}

}  // namespace

void replaceAll(std::string& text, std::string_view pattern, std::string_view replacement) {
  if (pattern.empty() || text.find(pattern) == std::string::npos) return;
  if (replacement.find(pattern) != std::string_view::npos) {
    // Repeating would never end: replace the occurrences of the text once.
    std::string out;
    size_t start = 0;
    for (size_t at; (at = text.find(pattern, start)) != std::string::npos; start = at + pattern.size()) {
      out.append(text, start, at - start);
      out.append(replacement);
    }
    out.append(text, start);
    text = std::move(out);
    return;
  }
  // Long stretches without the pattern are copied whole. Only right after a
  // replacement can the output's tail combine with the next bytes, so the
  // next pattern-length-minus-one bytes are pushed one by one; after them the
  // output ends in untouched text and a plain search (backed up over that
  // tail) finds the next leftmost occurrence.
  const size_t n = text.size();
  const size_t tail = pattern.size() - 1;
  std::string out;
  out.reserve(n);
  std::vector<char> pending;
  size_t pos = 0;
  size_t careful = 0;  // bytes still to push one by one
  while (pos < n) {
    if (careful > 0) {
      careful = pushBytes(out, std::string_view(text).substr(pos, 1), pattern, replacement, pending) ? tail
                                                                                                     : careful - 1;
      ++pos;
      continue;
    }
    const size_t from = pos >= tail ? pos - tail : 0;
    const size_t at = text.find(pattern, from);
    if (at == std::string::npos) {
      out.append(text, pos);
      break;
    }
    if (at >= pos)
      out.append(text, pos, at - pos);
    else
      out.resize(out.size() - (pos - at));  // those bytes start the occurrence
    pushBytes(out, replacement, pattern, replacement, pending);
    pos = at + pattern.size();
    careful = tail;
  }
  text = std::move(out);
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
