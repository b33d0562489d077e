// Folding of accented letters to plain ASCII letters.
//
// accentFoldingMap holds the 54 accented letters (precomposed UTF-8) that
// question texts may use, each mapped to one ASCII letter. It is built by
// initAccentFoldingMap, the first of the start-up initialisers, and only read
// afterwards, from any thread; where a text may hold combining marks, the
// table of where they start is made once, on the first need, also from any
// thread.
#pragma once

#include <string>
#include <unordered_map>

namespace qm {

const std::unordered_map<std::string, std::string>& accentFoldingMap();

/// Builds accentFoldingMap; called at start-up. Calling it again changes nothing.
void initAccentFoldingMap();

/// Replaces every letter of accentFoldingMap in `text` by its ASCII letter, in
/// place and in one pass. A letter written with combining marks after it (the
/// accents of U+0300 to U+036F and every other mark of Unicode) is first
/// composed as Unicode composes it, so it folds as the composed letter does.
/// Other letters (ñ, ß) stay. Folding a folded text changes nothing, whatever
/// marks it holds and in whatever order.
void stripAccents(std::string& text);

}  // namespace qm
