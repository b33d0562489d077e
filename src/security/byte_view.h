// A text's bytes as the unsigned bytes the cipher primitives take.
#pragma once

#include <string>
#include <string_view>

namespace qm {

inline const unsigned char* bytesOf(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}
inline unsigned char* bytesOf(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }
inline unsigned char* bytesOf(char* bytes) { return reinterpret_cast<unsigned char*>(bytes); }

}  // namespace qm
