#include "util/control_characters.h"

#include <algorithm>
#include <cstdint>

#include "util/utf8.h"

namespace qm {

namespace {

// C0 but the tab, DEL, and the bytes that C1 characters or stray C1 bytes
// are made of.
bool mayStartControl(unsigned char byte) {
  return (byte < 0x20 && byte != '\t') || byte == 0x7F || byte == 0xC2 || (byte >= 0x80 && byte <= 0x9F);
}

bool isControl(uint32_t codePoint) {
  return (codePoint < 0x20 && codePoint != '\t') || (codePoint >= 0x7F && codePoint <= 0x9F);
}

void appendOctal(std::string& out, unsigned char byte) {
  out += '\\';
  out += static_cast<char>('0' + (byte >> 6));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string escapeControlCharacters(std::string_view text) {
  if (std::none_of(text.begin(), text.end(), [](char c) { return mayStartControl(static_cast<unsigned char>(c)); }))
    return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t at = 0; at < text.size();) {
    const size_t start = at;
    const auto lead = static_cast<unsigned char>(text[at]);
    const uint32_t codePoint = decodeUtf8(text, at);
    const std::string_view character = text.substr(start, at - start);
    // A byte that is no part of a character decodes as U+FFFD on its own.
    const bool stray = codePoint == 0xFFFD && character.size() == 1 && lead >= 0x80 && lead <= 0x9F;
    if (codePoint == '\n') {
      out += "\\n";
    } else if (codePoint == '\r') {
      out += "\\r";
    } else if (stray || isControl(codePoint)) {
      for (const char byte : character) appendOctal(out, static_cast<unsigned char>(byte));
    } else {
      out += character;
    }
  }
  return out;
}

}  // namespace qm
