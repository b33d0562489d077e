#include "util/nearest_name.h"

#include <algorithm>

#include "util/text.h"

namespace qm {

namespace {

// Edits that turn `a` into `b`: a letter inserted, removed or changed, or two
// neighbours swapped, each counting one.
size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::string nearestName(std::string_view word, const std::vector<std::string>& names) {
  const std::string typed = toLower(std::string(word));
  // A slip in a word of a few letters leaves nothing to tell what was meant.
  const size_t allowed = typed.size() < 4 ? 0 : std::max<size_t>(1, typed.size() / 4);
  std::string best;
  size_t bestDistance = 0;
  for (const std::string& name : names) {
    // Words that differ this much in length are never near.
    const size_t apart = typed.size() > name.size() ? typed.size() - name.size() : name.size() - typed.size();
    if (apart > allowed) continue;
    const size_t distance = editDistance(typed, toLower(name));
    if (best.empty() || distance < bestDistance) {
      best = name;
      bestDistance = distance;
    }
  }
  return !best.empty() && bestDistance <= allowed ? best : std::string();
}

}  // namespace qm
