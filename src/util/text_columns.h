// How many columns of a terminal a character takes, by the C library's
// UTF-8 tables: 2 for wide East Asian characters and most emoji, 0 for
// combining marks and other zero-width characters (U+200B), else 1. Any
// thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace qm {

int columnsOf(uint32_t codePoint);

/// A terminal's tab stops are this many columns apart.
inline constexpr int kTabStop = 8;

/// The rows a terminal `width` columns wide takes to show `line` (UTF-8,
/// no line end), from the start of a row: 1 for an empty line.
int rowsOf(std::string_view line, int width);

}  // namespace qm
