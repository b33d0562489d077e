// Which of a few names a mistyped word was meant to be, for the "did you
// mean" of a refusal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

/// The name of `names` nearest to `word`, ignoring ASCII case, when it is
/// near enough to be a typing slip of it (a letter left out, added, changed
/// or two swapped, about one slip in four letters, none in a word of fewer
/// than four); empty when none is.
std::string nearestName(std::string_view word, const std::vector<std::string>& names);

}  // namespace qm
