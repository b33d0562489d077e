// The marks editors put at the start of a text file to say how it is encoded,
// and the end-of-file mark that DOS editors put after its last line.
//
// Question files, class lists and the options file are UTF-8. Some editors
// start such a file with a UTF-8 byte-order mark, which readers drop; others
// save it as UTF-16, which no reader here can take, so it is recognised to be
// named as such; older ones save it in a one-byte code page (Latin-1,
// "ANSI"), whose accented letters are not UTF-8, so the first line that is
// not UTF-8 can be named.
#pragma once

#include <string>
#include <string_view>

namespace qm {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

/// Drops a UTF-8 byte-order mark (EF BB BF) at the start of `text`; true when
/// there was one.
bool dropUtf8ByteOrderMark(std::string& text);

/// Drops the DOS end-of-file marks (0x1A, Ctrl+Z) at the end of `text`,
/// which would read as one more line; true when there was one.
bool dropEndOfFileMarks(std::string& text);

/// Whether `bytes` start with a UTF-16 byte-order mark (FF FE or FE FF).
bool startsWithUtf16ByteOrderMark(std::string_view bytes);

/// Whether the first 16 bytes of `bytes` (after a UTF-16 byte-order mark,
/// when there is one) hold a NUL in every other byte and none in the bytes
/// between, as text in a Latin script saved as UTF-16 does; random bytes
/// practically never do. At least 4 such bytes are needed.
bool startsWithUtf16Units(std::string_view bytes);

/// Whether `bytes`, read where text is expected, are UTF-16: a UTF-16
/// byte-order mark alone says so, and so do UTF-16 units without one.
bool isUtf16Text(std::string_view bytes);

/// "The file provided (`name`) is UTF-16 text: save it as UTF-8 and try
/// again...\n", the line that refuses such a file.
std::string utf16RefusalLine(const std::string& name);

/// The number, counted from 1, of the first line of `text` that holds bytes
/// that are not UTF-8; 0 when the whole text is UTF-8.
size_t firstLineNotUtf8(std::string_view text);

/// "Line `line` of the file provided (`name`) isn't UTF-8 text: the file must
/// be saved as UTF-8...\n".
std::string notUtf8Line(const std::string& name, size_t line);

}  // namespace qm
