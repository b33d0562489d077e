/*
 * Checks that ownedByUserOrRoot accepts the effective uid and root and refuses another uid.
 */
#include "util/file_owner.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace qm {
namespace {

TEST(FileOwner, OnlyTheRunningUserAndRootAreTrusted) {
  const uid_t self = ::geteuid();
  // Picks 65534 unless that is the running user, so `other` always differs from both self and 0.
  const uid_t other = self == 65534 ? 65533 : 65534;
  EXPECT_TRUE(ownedByUserOrRoot(self));
  EXPECT_TRUE(ownedByUserOrRoot(0));
  EXPECT_FALSE(ownedByUserOrRoot(other));
}

}  // namespace
}  // namespace qm
