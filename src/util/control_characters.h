// Names the program shows that it did not write itself (file names, user
// names, class-list names) may hold control characters: a terminal that
// prints them raw would obey them (clear the screen, set its title, start a
// false line). Such names are shown escaped wherever they are written for
// people to read: screens, reports and posts.
#pragma once

#include <string>
#include <string_view>

namespace qm {

/// `text` with every control character written out: a line feed as "\n", a
/// carriage return as "\r", any other as a backslash and the three octal
/// digits of each of its bytes ("\033" for Escape, "\177" for DEL, "\302\233"
/// for the C1 character U+009B, "\233" for a lone byte of that range that is
/// no part of a UTF-8 character). A tab is not escaped, nor is a backslash: a
/// text without control characters comes back as it was.
std::string escapeControlCharacters(std::string_view text);

}  // namespace qm
