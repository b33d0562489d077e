#include "util/unicode_spaces.h"

#include <utf8proc.h>

#include "util/utf8.h"

namespace qm {

namespace {

// Every space character outside ASCII starts with one of these bytes (C2 for
// U+00A0, E1 for U+1680, E2 for U+2000 to U+205F, E3 for U+3000).
bool mayStartSpace(unsigned char byte) { return byte == 0xC2 || (byte >= 0xE1 && byte <= 0xE3); }

bool isUnicodeSpace(uint32_t code) {
  return code != ' ' && utf8proc_category(static_cast<utf8proc_int32_t>(code)) == UTF8PROC_CATEGORY_ZS;
}

// Byte length of the Unicode space character that ends at `end`; 0 when none.
size_t unicodeSpaceLengthBefore(std::string_view text, size_t end) {
  if (end == 0) return 0;
  const size_t start = utf8PreviousStart(text, end);
  return unicodeSpaceLengthAt(text, start) == end - start ? end - start : 0;
}

}  // namespace

size_t unicodeSpaceLengthAt(std::string_view text, size_t at) {
  if (at >= text.size() || !mayStartSpace(static_cast<unsigned char>(text[at]))) return 0;
  size_t next = at;
  return isUnicodeSpace(decodeUtf8(text, next)) ? next - at : 0;
}

std::string_view trimSpaces(std::string_view text, std::string_view ascii) {
  size_t begin = 0, end = text.size();
  while (begin < end) {
    if (ascii.find(text[begin]) != std::string_view::npos) {
      ++begin;
    } else if (const size_t length = unicodeSpaceLengthAt(text.substr(0, end), begin)) {
      begin += length;
    } else {
      break;
    }
  }
  while (end > begin) {
    if (ascii.find(text[end - 1]) != std::string_view::npos) {
      --end;
    } else if (const size_t length = unicodeSpaceLengthBefore(text.substr(begin, end - begin), end - begin)) {
      end -= length;
    } else {
      break;
    }
  }
  return text.substr(begin, end - begin);
}

void unicodeSpacesToBlanks(std::string& text) {
  size_t i = 0;
  while (i < text.size() && unicodeSpaceLengthAt(text, i) == 0) ++i;
  size_t out = i;
  while (i < text.size()) {
    if (const size_t length = unicodeSpaceLengthAt(text, i)) {
      text[out++] = ' ';
      i += length;
    } else {
      text[out++] = text[i++];
    }
  }
  text.resize(out);
}

}  // namespace qm
