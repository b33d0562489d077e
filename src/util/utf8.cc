/*
 * Implements the UTF-8 helpers on raw bytes. utf8LeadLength judges a lead byte alone, and
 * utf8CharLength checks that the continuation bytes it announces are there, falling back to 1 so
 * that callers always advance. utf8CharStart and utf8PreviousStart walk back and use
 * utf8CharLength to confirm that a lead byte really covers the position. decodeUtf8 builds the
 * code point and turns the values UTF-8 forbids into U+FFFD. firstMalformedUtf8 skips ASCII eight
 * bytes at a time and judges each other character through those two functions.
 */
#include "util/utf8.h"

#include <cstring>

namespace qm {

size_t utf8LeadLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong two-byte forms, and leads of 0xF5 and up would pass
  // U+10FFFF, so both fall to 0, as do continuation bytes 0x80 to 0xBF.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

size_t utf8CharLength(std::string_view text, size_t pos) {
  if (pos >= text.size()) return 0;
  const size_t expected = utf8LeadLength(static_cast<unsigned char>(text[pos]));
  // An invalid lead, or a sequence that runs past the end, counts as one byte. For "\xE2\x82" at 0
  // the three announced bytes do not fit, so the result is 1.
  if (expected <= 1 || pos + expected > text.size()) return 1;
  for (size_t i = 1; i < expected; ++i) {
    if (!isUtf8Continuation(static_cast<unsigned char>(text[pos + i]))) return 1;
  }
  return expected;
}

size_t utf8CharStart(std::string_view text, size_t pos) {
  if (pos >= text.size()) return pos;
  // A continuation byte belongs to the well-formed character that covers it,
  // if there is one within the three bytes before it.
  for (size_t back = 1; back <= 3 && back <= pos; ++back) {
    if (!isUtf8Continuation(static_cast<unsigned char>(text[pos]))) break;
    const size_t start = pos - back;
    if (isUtf8Continuation(static_cast<unsigned char>(text[start]))) continue;
    // For "\xC3\xA9" at pos 1, start 0 has length 2, which is more than 1, so 0 is returned. For
    // "a\x80" at pos 1, 'a' has length 1, so the stray byte stays its own start.
    return utf8CharLength(text, start) > back ? start : pos;
  }
  return pos;
}

size_t utf8PreviousStart(std::string_view text, size_t pos) {
  if (pos == 0) return 0;
  if (pos > text.size()) pos = text.size();
  return utf8CharStart(text, pos - 1);
}

uint32_t decodeUtf8(std::string_view text, size_t& pos) {
  const size_t length = utf8CharLength(text, pos);
  if (length == 0) return 0;
  const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(text[pos + i])); };
  uint32_t code = 0xFFFD;
  switch (length) {
    // A length of 1 on a byte of 0x80 or more means a malformed byte.
    case 1: code = byte(0) < 0x80 ? byte(0) : 0xFFFD; break;
    case 2: code = ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F); break;
    case 3: code = ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F); break;
    default: code = ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F); break;
  }
  // pos advances past the bytes even when the value below is replaced by U+FFFD.
  pos += length;
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
      (length == 4 && (code < 0x10000 || code > 0x10FFFF))) {
    return 0xFFFD;
  }
  return code;
}

size_t firstMalformedUtf8(std::string_view text) {
  const size_t n = text.size();
  size_t pos = 0;
  while (pos < n) {
    // Runs of ASCII are the common case: eight bytes at a time.
    while (pos + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, text.data() + pos, sizeof word);
      // The mask tests the high bit of all eight bytes at once; memcpy avoids any alignment need
      // for the read.
      if (word & 0x8080808080808080ULL) break;
      pos += 8;
    }
    if (pos >= n) break;
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const size_t start = pos;
    // A non-ASCII byte of length 1 is an invalid lead or lacks its continuations, so that byte is
    // the first bad one.
    if (utf8CharLength(text, pos) == 1) return start;
    // U+FFFD written out is a character like any other.
    if (decodeUtf8(text, pos) == 0xFFFD && text.substr(start, 3) != "\xEF\xBF\xBD") return start;
  }
  return std::string_view::npos;
}

}  // namespace qm
