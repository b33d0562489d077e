#include "util/text_encoding.h"

#include <algorithm>

namespace qm {

bool dropUtf8ByteOrderMark(std::string& text) {
  if (!text.starts_with(kUtf8ByteOrderMark)) return false;
  text.erase(0, kUtf8ByteOrderMark.size());
  return true;
}

bool startsWithUtf16ByteOrderMark(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

bool startsWithUtf16Units(std::string_view bytes) {
  if (startsWithUtf16ByteOrderMark(bytes)) bytes.remove_prefix(2);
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

}  // namespace qm
