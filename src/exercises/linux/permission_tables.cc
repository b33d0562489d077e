/*
 * Keeps the octal digit to permission text tables, both ways, as function-local statics that
 * initPermissionTriplets fills and the two getters expose read-only.
 */
#include "exercises/linux/permission_tables.h"

namespace qm {

namespace {
std::unordered_map<int, std::string>& triplets() {
  static std::unordered_map<int, std::string> table;
  return table;
}
std::unordered_map<std::string, int>& digits() {
  static std::unordered_map<std::string, int> table;
  return table;
}
}  // namespace

const std::unordered_map<int, std::string>& permissionTriplets() { return triplets(); }
const std::unordered_map<std::string, int>& permissionDigits() { return digits(); }

void initPermissionTriplets() {
  static const char* const kTexts[8] = {"---", "--x", "-w-", "-wx", "r--", "r-x", "rw-", "rwx"};
  for (int digit = 0; digit < 8; ++digit) {
    // Assignment overwrites, so a repeat call leaves the same eight entries.
    triplets()[digit] = kTexts[digit];
    digits()[kTexts[digit]] = digit;
  }
}

}  // namespace qm
