/*
 * Checks both tables in both directions and that building them again keeps eight entries.
 */
#include "exercises/linux/permission_tables.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(PermissionTables, EachDigitHasItsTextAndBack) {
  const char* texts[] = {"---", "--x", "-w-", "-wx", "r--", "r-x", "rw-", "rwx"};
  ASSERT_EQ(permissionTriplets().size(), 8u);
  ASSERT_EQ(permissionDigits().size(), 8u);
  // Digit d maps to texts[d] and that text maps back to d, for example 5 and r-x.
  for (int digit = 0; digit < 8; ++digit) {
    EXPECT_EQ(permissionTriplets().at(digit), texts[digit]);
    EXPECT_EQ(permissionDigits().at(texts[digit]), digit);
  }
}

TEST(PermissionTables, BuildingAgainChangesNothing) {
  initPermissionTriplets();
  EXPECT_EQ(permissionTriplets().size(), 8u);
  EXPECT_EQ(permissionDigits().at("r-x"), 5);
}

}  // namespace
}  // namespace qm
