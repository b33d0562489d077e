// Stepping through UTF-8 text byte strings.
//
// Text is counted in bytes but must never cut a character in two:
// these helpers find character boundaries and decode code points. Malformed
// bytes count as one character each and decode to U+FFFD. Pure functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qm {

inline bool isUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

/// The length of the character that `lead` starts, as far as the byte tells:
/// 1 to 4, or 0 for a byte that cannot start one.
size_t utf8LeadLength(unsigned char lead);

/// Length in bytes of the character that starts at pos (at least 1, never
/// past the end of the text); 0 at or past the end.
size_t utf8CharLength(std::string_view text, size_t pos);

/// The start of the character before pos (0 when pos is 0).
size_t utf8PreviousStart(std::string_view text, size_t pos);

/// pos moved back to the start of the character that holds it.
size_t utf8CharStart(std::string_view text, size_t pos);

/// Decodes the character at pos and moves pos past it.
uint32_t decodeUtf8(std::string_view text, size_t& pos);

/// The position of the first byte that does not belong to a well-formed UTF-8
/// character (overlong forms, surrogates and values past U+10FFFF are not
/// characters), or std::string_view::npos when the whole text is UTF-8.
size_t firstMalformedUtf8(std::string_view text);

}  // namespace qm
