/*
 * Finds and strips the marks that editors put around text files, and words the lines that refuse a
 * file in the wrong encoding. The drop functions edit the string in place and report whether
 * anything went, and the UTF-16 tests look only at the first bytes.
 */
#include "util/text_encoding.h"

#include <algorithm>

#include "util/control_characters.h"
#include "util/utf8.h"

namespace qm {

bool dropUtf8ByteOrderMark(std::string& text) {
  if (!text.starts_with(kUtf8ByteOrderMark)) return false;
  text.erase(0, kUtf8ByteOrderMark.size());
  return true;
}

bool dropEndOfFileMarks(std::string& text) {
  // On an empty text this is also 0, equal to its size, so nothing changes.
  const size_t kept = text.find_last_not_of('\x1A') + 1;  // 0 when all are marks
  if (kept == text.size()) return false;
  text.resize(kept);
  return true;
}

bool startsWithUtf16ByteOrderMark(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

bool startsWithUtf16Units(std::string_view bytes) {
  if (startsWithUtf16ByteOrderMark(bytes)) bytes.remove_prefix(2);
  // At most 16 bytes, cut to an even count so the units pair up: 7 bytes give 6, while 3 bytes
  // give 2 and fail the check below.
  const size_t n = std::min<size_t>(bytes.size(), 16) & ~size_t{1};
  if (n < 4) return false;
  // Little-endian units hold their NUL second, big-endian ones first.
  for (const size_t zeroAt : {size_t{1}, size_t{0}}) {
    bool units = true;
    for (size_t i = 0; i < n && units; ++i) units = (bytes[i] == '\0') == (i % 2 == zeroAt);
    if (units) return true;
  }
  return false;
}

bool isUtf16Text(std::string_view bytes) { return startsWithUtf16ByteOrderMark(bytes) || startsWithUtf16Units(bytes); }

std::string utf16RefusalLine(const std::string& name) {
  return "The file provided (" + escapeControlCharacters(name) + ") is UTF-16 text: save it as UTF-8 and try again...\n";
}

size_t firstLineNotUtf8(std::string_view text) {
  const size_t at = firstMalformedUtf8(text);
  if (at == std::string_view::npos) return 0;
  return static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
}

std::string notUtf8Line(const std::string& name, size_t line) {
  return "Line " + std::to_string(line) + " of the file provided (" + escapeControlCharacters(name) +
         ") isn't UTF-8 text: the file must be saved as UTF-8...\n";
}

}  // namespace qm
