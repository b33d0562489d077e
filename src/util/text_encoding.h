// The marks editors put at the start of a text file to say how it is encoded.
//
// Question files, class lists and the options file are UTF-8. Some editors
// start such a file with a UTF-8 byte-order mark, which readers drop; others
// save it as UTF-16, which no reader here can take, so it is recognised to be
// named as such.
#pragma once

#include <string>
#include <string_view>

namespace qm {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

/// Drops a UTF-8 byte-order mark (EF BB BF) at the start of `text`; true when
/// there was one.
bool dropUtf8ByteOrderMark(std::string& text);

/// Whether `bytes` start with a UTF-16 byte-order mark (FF FE or FE FF).
bool startsWithUtf16ByteOrderMark(std::string_view bytes);

/// Whether the first 16 bytes of `bytes` (after a UTF-16 byte-order mark,
/// when there is one) hold a NUL in every other byte and none in the bytes
/// between, as text in a Latin script saved as UTF-16 does; random bytes
/// practically never do. At least 4 such bytes are needed.
bool startsWithUtf16Units(std::string_view bytes);

}  // namespace qm
