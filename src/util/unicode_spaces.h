// The Unicode space characters (category Zs: the no-break space, the fixed
// widths of U+2000 to U+200A, the ideographic space...) other than the ASCII
// blank. Word processors and some keyboards write them where a blank is
// meant, so wherever written answers collapse or trim blanks these count as
// blanks. Texts are UTF-8; malformed bytes are never spaces. Pure functions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

/// Byte length of the Unicode space character that starts at `at`; 0 when
/// none starts there (also for the ASCII blank).
size_t unicodeSpaceLengthAt(std::string_view text, size_t at);

/// `text` without the bytes of `ascii` and the Unicode space characters at
/// either end.
std::string_view trimSpaces(std::string_view text, std::string_view ascii);

/// Replaces every Unicode space character by one ASCII blank; the text is
/// left as it is when it holds none.
void unicodeSpacesToBlanks(std::string& text);

}  // namespace qm
