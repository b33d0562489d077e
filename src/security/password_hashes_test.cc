#include "security/password_hashes.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "security/sha256.h"

namespace qm {
namespace {

TEST(PasswordHashes, AreBuiltFromTheSaltedPassword) {
  initGlobalState();
  const std::string salt = examFiles().passwordSalt;
  ASSERT_EQ(salt.size(), 41u);  // the fixture's salt
  EXPECT_EQ(derivedKeyText(examFiles(), "pw"), sha256Hex(salt + "pw"));
  EXPECT_EQ(startHash(examFiles(), "pw"), sha256Hex(salt + "pw").substr(0, 32));
  EXPECT_EQ(reportPasswordFor(examFiles(), "pw"), sha256Hex(salt + "reportpw"));
  EXPECT_EQ(startHash(examFiles(), "").size(), 32u);
  EXPECT_NE(startHash(examFiles(), "pw"), startHash(examFiles(), "pw2"));
}

TEST(PasswordHashes, MaskShowsOneStarPerCharacter) {
  const struct {
    std::string password, shown;
  } cases[] = {{"", ""}, {"abc", "***"}, {"p\xC3\xA1ss", "****"}, {"\xE2\x82\xAC", "*"}};
  for (const auto& c : cases) EXPECT_EQ(maskedPassword(c.password), c.shown) << c.password;
}

}  // namespace
}  // namespace qm
