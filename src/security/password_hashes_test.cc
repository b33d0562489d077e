/*
 * Tests that the password texts are SHA-256 digests of the fixture salt joined to the password,
 * and that masking counts UTF-8 characters.
 */
#include "security/password_hashes.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "security/sha256.h"
#include "support/fixture_keys.h"

namespace qm {
namespace {

TEST(PasswordHashes, AreBuiltFromTheSaltedPassword) {
  initGlobalState();
  const ExamInUse keys = qmtest::fixtureKeys();
  const std::string salt = keys.passwordSalt;
  ASSERT_EQ(salt.size(), 41u);  // the fixture's salt
  EXPECT_EQ(derivedKeyText(keys, "pw"), sha256Hex(salt + "pw"));
  EXPECT_EQ(startHash(keys, "pw"), sha256Hex(salt + "pw").substr(0, 32));
  EXPECT_EQ(reportPasswordFor(keys, "pw"), sha256Hex(salt + "reportpw"));
  // An empty password still hashes the salt, so the start hash keeps 32 of 64 digits.
  EXPECT_EQ(startHash(keys, "").size(), 32u);
  EXPECT_NE(startHash(keys, "pw"), startHash(keys, "pw2"));
}

TEST(PasswordHashes, MaskShowsOneStarPerCharacter) {
  const struct {
    std::string password, shown;
  } cases[] = {{"", ""}, {"abc", "***"}, {"p\xC3\xA1ss", "****"}, {"\xE2\x82\xAC", "*"}};
  // The two-byte "á" and the three-byte "€" each show as one star.
  for (const auto& c : cases) EXPECT_EQ(maskedPassword(c.password), c.shown) << c.password;
}

}  // namespace
}  // namespace qm
