/*
 * Tests parseInstallationSettings on texts an administrator might write, both accepted and
 * refused, and checks the exact reason given for each refusal. It also checks that the fixture's
 * settings reach installedExam with no problem reported, and that the settings file shipped under
 * QM_SHARE_DIR itself parses.
 */
#include "config/installation_settings.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace qm {
namespace {

// Sixty-four lower-case hexadecimal digits, so it passes the marker's check; the refused markers
// below are "ABC" and the upper-case 'A'.
const std::string kMarker(64, 'a');

TEST(InstallationSettings, ParsesKeyValueLines) {
  // As an administrator's editor may save them: a byte-order mark, CRLF line
  // ends, blanks around "=" and at the ends of values.
  const std::string cases[] = {
      "# comment\r\n\n  defaultPassword=a=b;c\r\npasswordSalt=salt!\nindependentMarker=" + kMarker + "\n",
      "\xEF\xBB\xBF" "defaultPassword=a=b;c\npasswordSalt=salt!\nindependentMarker=" + kMarker + "\n",
      "defaultPassword = a=b;c\npasswordSalt =\tsalt!  \r\n  independentMarker= " + kMarker + " \n",
  };
  for (const std::string& text : cases) {
    std::string why;
    auto parsed = parseInstallationSettings(text, why);
    // An ASSERT inside the loop ends the whole test at the first case that fails, printing the
    // reason and the text.
    ASSERT_TRUE(parsed) << why << " in " << text;
    EXPECT_EQ(parsed->defaultPassword, "a=b;c");
    EXPECT_EQ(parsed->passwordSalt, "salt!");
    EXPECT_EQ(parsed->independentMarker, kMarker);
  }
}

// Every value only goes through SHA-256: a blank inside a password or the
// salt changes nothing for the cipher or the files.
TEST(InstallationSettings, BlanksInsideTheValuesArePartOfThem) {
  std::string why;
  auto parsed = parseInstallationSettings(
      "defaultPassword = two  words \npasswordSalt=a salt\nindependentMarker=" + kMarker + "\n", why);
  ASSERT_TRUE(parsed) << why;
  EXPECT_EQ(parsed->defaultPassword, "two  words");
  EXPECT_EQ(parsed->passwordSalt, "a salt");
}

// What is wrong is said exactly, with its line, and never with a value.
TEST(InstallationSettings, RejectsIncompleteOrMalformedFilesSayingWhatIsWrong) {
  // Each piece ends in "\n", so concatenating them keeps one key per line, and the line numbers in
  // the expected reasons count from the first piece.
  const std::string salt = "passwordSalt=s\n", marker = "independentMarker=" + kMarker + "\n";
  // The empty text names only defaultPassword: the final check walks the keys in order and returns
  // at the first wrong one.
  const struct {
    std::string text, why;
  } cases[] = {
      {"", "defaultPassword is missing"},
      {salt + marker, "defaultPassword is missing"},
      {"defaultPassword=p\n" + marker, "passwordSalt is missing"},
      {"defaultPassword=p\n" + salt, "independentMarker is missing"},
      {"defaultPassword=p\n" + salt + "independentMarker=ABC",
       "independentMarker on line 3 is not 64 lower-case hexadecimal digits"},
      {"defaultPassword=p\n" + salt + "independentMarker=" + std::string(64, 'A'),
       "independentMarker on line 3 is not 64 lower-case hexadecimal digits"},
      {"defaultPassword= \n" + salt + marker, "defaultPassword on line 1 is empty"},
      {"# school\ndefaultPassword=p\npasswordSalt=\n" + marker, "passwordSalt on line 3 is empty"},
      {"defaultPassword=tab\tinside\n" + salt + marker,
       "defaultPassword on line 1 holds a character that is not printable ASCII"},
      {"defaultPassword=p\npasswordSalt=s\xC3\xA9\n" + marker,
       "passwordSalt on line 2 holds a character that is not printable ASCII"},
      {"defaultPassword=p\n" + salt + marker + "no equals sign\n", "a line without \"=\" on line 4"},
      {"defaultPassword=first\n" + salt + marker + "defaultPassword=second\n",
       "defaultPassword given twice, on lines 1 and 4"},
      {"defaultPassword=p\n\n" + salt + "passwordSalt = s\n" + marker, "passwordSalt given twice, on lines 3 and 4"},
      {"defaultPassword=p\n" + salt + marker + "passwrodSalt=x\n", "unknown key \"passwrodSalt\" on line 4"},
      {"defaultPassword=p\n" + salt + "=x\n" + marker, "unknown key \"\" on line 3"},
  };
  for (const auto& c : cases) {
    std::string why;
    // Duplicate and unknown keys are reported on the line where they occur. A tab or the two bytes
    // of "é" inside a value fail the printable-ASCII check, since trimming removes blanks only at
    // the ends.
    EXPECT_FALSE(parseInstallationSettings(c.text, why)) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
}

TEST(InstallationSettings, FixtureValuesReachTheSettingsAndTheShippedFileIsValid) {
  // Seeded with text, so the empty expectation shows that installedExam clears problem on success
  // rather than leaving it untouched.
  std::string problem = "left over";
  const ExamInUse exam = installedExam(problem);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(exam.defaultPassword.size(), 38u);
  EXPECT_EQ(exam.passwordSalt.size(), 41u);
  EXPECT_EQ(exam.independentMarker.size(), 64u);
  // With no other password given, the exam file opens under the default one.
  EXPECT_EQ(exam.currentPassword, exam.defaultPassword);

  std::string why;
  // The shipped file must parse on its own and carry values of the same lengths as the fixture's.
  auto shipped = parseInstallationSettings(readFileToString(std::string(QM_SHARE_DIR) + "/settings.conf"), why);
  ASSERT_TRUE(shipped) << why;
  EXPECT_EQ(shipped->defaultPassword.size(), 38u);
  EXPECT_EQ(shipped->passwordSalt.size(), 41u);
}

}  // namespace
}  // namespace qm
