// The first line of a text that is not UTF-8, found while the text comes
// piece by piece, so that a large file is checked as it is read: a character
// that the end of a piece cuts in two is judged once its other bytes come.
// Gives what firstLineNotUtf8 (text_encoding.h) gives for the whole text.
//
// One owner, not thread-safe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

class Utf8LineCheck {
 public:
  /// The next bytes of the text. Once a byte that is not UTF-8 was found,
  /// the rest is not looked at.
  void feed(std::string_view piece);

  /// Once every piece was fed: the number, counted from 1, of the first line
  /// that holds bytes that are not UTF-8; 0 when the whole text is UTF-8.
  size_t firstLineNotUtf8() const;

  /// Once every piece was fed: the offset of the first byte that does not
  /// belong to a UTF-8 character; std::string_view::npos when there is none.
  size_t firstByteNotUtf8() const;

 private:
  size_t fed_ = 0;    // bytes fed
  size_t lines_ = 0;  // line breaks before the bytes not yet judged
  std::string cut_;   // the start of a character cut off by the end of a piece
  size_t cutAt_ = 0;  // where cut_ starts in the text
  size_t badAt_ = std::string_view::npos, badLine_ = 0;
};

}  // namespace qm
