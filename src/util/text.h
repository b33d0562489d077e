// Byte-string helpers shared by every part of the program.
//
// All of them work on bytes: case changes and white-space tests touch ASCII
// only and pass every byte of 0x80 or above through unchanged, and nothing here
// depends on the process locale. None of them prints, throws or reports errors.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

/// Replaces every occurrence of `pattern`. A replacement shorter than the
/// pattern is made searching again from the start of the text after each one,
/// so occurrences that it forms with the text around it are replaced too
/// ("  " -> " " collapses any run of blanks), in the text's own buffer. A
/// replacement at least as long as the pattern is made in one pass from left
/// to right, since searching again could go on for ever ("ba" -> "aaabbb" in
/// "bba"). Either way it runs in time linear in the text and the result. An
/// empty pattern leaves the text as it is.
void replaceAll(std::string& text, std::string_view pattern, std::string_view replacement);

/// replaceAll, but only when both the text and the pattern are non-empty.
void replaceAllIfNotEmpty(std::string& text, std::string_view pattern, std::string_view replacement);

/// A copy of `text` with every `c` replaced by `replacement`, in one pass.
std::string replaceCharWithString(std::string_view text, char c, std::string_view replacement);

/// The pieces between occurrences of `delimiter`; n occurrences give n + 1
/// pieces, an empty text gives no piece at all.
std::vector<std::string> splitByString(std::string_view text, std::string_view delimiter);

/// Appends the pieces between occurrences of `delimiter` to `out` (not cleared
/// first); an empty text appends one empty piece.
void splitByChar(std::vector<std::string>& out, std::string_view text, char delimiter);

/// True for the six ASCII white-space bytes (blank, \t, \n, \v, \f, \r).
constexpr bool isAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

/// Remove leading / trailing ASCII white space, in place.
void ltrim(std::string& text);
void rtrim(std::string& text);

std::string toUpper(std::string_view text);
std::string toLower(std::string_view text);

/// True when the text is non-empty and made of the digits 0-9 only.
bool isNumber(std::string_view text);

/// When `text` begins with a digit, stores the value of its leading run of
/// digits in `out` (saturated to the int32 range); otherwise `out` is kept.
void parseIntIfDigits(std::string_view text, int32_t& out);

/// The leading decimal integer of `text` as strtol reads it (leading white
/// space and one sign allowed, anything after the digits ignored); nothing
/// when there is no number or it does not fit 32 bits.
std::optional<int32_t> parseLeadingInteger(std::string_view text);

/// Fixed notation with `decimals` places, correctly rounded; when all of the
/// places are zero the text is cut back to one decimal ("2.00" -> "2.0").
std::string formatDecimal(double value, int decimals);

/// "\r\n", then any remaining "\r", become "\n"; then, unless `separator` is
/// exactly "\n", every "\n" becomes `separator`. Linear time.
std::string normaliseLineEnds(std::string_view text, std::string_view separator);

}  // namespace qm
