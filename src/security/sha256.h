// SHA-256 as the program writes it: 64 lower-case hexadecimal digits.
//
// The digest itself comes from OpenSSL's libcrypto. Pure function, safe from
// any thread.
#pragma once

#include <string>
#include <string_view>

namespace qm {

/// SHA-256 of the bytes of `text` before its first NUL byte (the whole text
/// when it holds none), as 64 lower-case hexadecimal digits in digest order.
std::string sha256Hex(std::string_view text);

}  // namespace qm
