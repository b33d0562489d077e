/*
 * Measures text in terminal cells: columnsOf asks wcwidth under a C.UTF-8 locale, and rowsOf adds
 * those widths along a line, starting a new row when the next character would pass the width.
 */
#include "util/text_columns.h"

#include <locale.h>
#include <wchar.h>

#include "util/utf8.h"

namespace qm {

int columnsOf(uint32_t codePoint) {
  // Made once for the process; when C.UTF-8 cannot be loaded, every character counts as one
  // column.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (utf8 == static_cast<locale_t>(0)) return 1;
  const locale_t previous = uselocale(utf8);
  const int width = wcwidth(static_cast<wchar_t>(codePoint));
  uselocale(previous);
  return width == 0 || width == 2 ? width : 1;
}

int rowsOf(std::string_view line, int width) {
  int rows = 1, column = 0;
  for (size_t at = 0; at < line.size();) {
    const int cells = columnsOf(decodeUtf8(line, at));
    if (column + cells > width) {
      ++rows;
      column = 0;
    }
    column += cells;
  }
  return rows;
}

}  // namespace qm
