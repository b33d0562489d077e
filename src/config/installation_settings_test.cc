#include "config/installation_settings.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace qm {
namespace {

const std::string kMarker(64, 'a');

TEST(InstallationSettings, ParsesKeyValueLines) {
  // As an administrator's editor may save them: a byte-order mark, CRLF line
  // ends, blanks around "=" and at the ends of values.
  const std::string cases[] = {
      "# comment\r\n\n  defaultPassword=a=b;c\r\npasswordSalt=salt!\nindependentMarker=" + kMarker + "\nother=x\n",
      "\xEF\xBB\xBF" "defaultPassword=a=b;c\npasswordSalt=salt!\nindependentMarker=" + kMarker + "\n",
      "defaultPassword = a=b;c\npasswordSalt =\tsalt!  \r\n  independentMarker= " + kMarker + " \n",
  };
  for (const std::string& text : cases) {
    std::string why;
    auto parsed = parseInstallationSettings(text, why);
    ASSERT_TRUE(parsed) << why << " in " << text;
    EXPECT_EQ(parsed->defaultPassword, "a=b;c");
    EXPECT_EQ(parsed->passwordSalt, "salt!");
    EXPECT_EQ(parsed->independentMarker, kMarker);
  }
}

TEST(InstallationSettings, RejectsIncompleteOrMalformedFiles) {
  const std::string good = "defaultPassword=p\npasswordSalt=s\nindependentMarker=" + kMarker + "\n";
  const std::string cases[] = {
      "",
      "passwordSalt=s\nindependentMarker=" + kMarker,
      "defaultPassword=p\nindependentMarker=" + kMarker,
      "defaultPassword=p\npasswordSalt=s\nindependentMarker=ABC",
      "defaultPassword=p\npasswordSalt=s\nindependentMarker=" + std::string(64, 'A'),
      "defaultPassword=has blank\npasswordSalt=s\nindependentMarker=" + kMarker,
      "defaultPassword= \npasswordSalt=s\nindependentMarker=" + kMarker,
      good + "no equals sign\n",
  };
  for (const auto& text : cases) {
    std::string why;
    EXPECT_FALSE(parseInstallationSettings(text, why)) << text;
    EXPECT_FALSE(why.empty());
  }
}

TEST(InstallationSettings, FixtureValuesReachTheSettingsAndTheShippedFileIsValid) {
  initGlobalState();
  EXPECT_EQ(examFiles().defaultPassword.size(), 38u);
  EXPECT_EQ(examFiles().passwordSalt.size(), 41u);
  EXPECT_EQ(examFiles().independentMarker.size(), 64u);
  EXPECT_EQ(examFiles().currentPassword, examFiles().defaultPassword);

  std::string why;
  auto shipped = parseInstallationSettings(readFileToString(std::string(QM_SHARE_DIR) + "/settings.conf"), why);
  ASSERT_TRUE(shipped) << why;
  EXPECT_EQ(shipped->defaultPassword.size(), 38u);
  EXPECT_EQ(shipped->passwordSalt.size(), 41u);
}

}  // namespace
}  // namespace qm
