/*
 * Tests the block reader against a table of texts, the round trip of toString with the remainder,
 * the writability check against what actually reads back, and the two flag helpers.
 */
#include "questions/config_section.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using Settings = std::unordered_map<std::string, std::string>;

// A leading space or a byte-order mark puts the open tag off the first byte, so those texts have
// no block and stay whole.
TEST(ConfigSection, ReadsTheLeadingBlock) {
  const struct {
    std::string text;
    Settings settings;
    std::string remainder;
  } cases[] = {
      {"[CONFIG]examMode=1;retryOff=1[/CONFIG]\n[Q]x", {{"examMode", "1"}, {"retryOff", "1"}}, "\n[Q]x"},
      {" [CONFIG]examMode=1[/CONFIG]", {}, " [CONFIG]examMode=1[/CONFIG]"},
      {"\xEF\xBB\xBF[CONFIG]a=1[/CONFIG]", {}, "\xEF\xBB\xBF[CONFIG]a=1[/CONFIG]"},
      {"[CONFIG]a=1;b\n=2;c=3=4;d=;=5[/CONFIG]", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", ""}, {"", "5"}}, ""},
      {"[CONFIG]a=1\r\n;b=\r2\n;[/CONFIG]", {{"a", "1"}, {"b", "2"}}, ""},
      {"[CONFIG]examMode=1\n[Q]x", {}, "examMode=1\n[Q]x"},
      {"[CONFIG]a=1;a=0[/CONFIG]", {{"a", "0"}}, ""},
      {"[CONFIG]examMode = 1;noequals;;[/CONFIG]rest", {{"examMode ", " 1"}}, "rest"},
      {"[CONF", {}, "[CONF"},
      {"", {}, ""},
      {"[CONFIG]", {}, ""},
  };
  for (const auto& c : cases) {
    ConfigSection section(c.text);
    EXPECT_EQ(section.settings, c.settings) << c.text;
    EXPECT_EQ(section.remainder, c.remainder) << c.text;
  }
}

TEST(ConfigSection, WritesBackWhatItRead) {
  // With no block there are no settings, so only the two tags are written.
  EXPECT_EQ(ConfigSection("[Q]x").toString(), "[CONFIG][/CONFIG]");
  ConfigSection section("[CONFIG]examMode=1;webAuthUrl=http://h/a.php;[/CONFIG]\n[Q]x");
  section.settings["retryOff"] = "1";
  // toString plus remainder is the file as rewritten; reading it again must give the same settings
  // and remainder.
  const std::string rewritten = section.toString() + section.remainder;
  ConfigSection reread(rewritten);
  EXPECT_EQ(reread.settings, section.settings);
  EXPECT_EQ(reread.remainder, "\n[Q]x");
}

// Every setting either reads back from the written block exactly, with the
// settings around it, or is named as one that cannot be written.
TEST(ConfigSection, WrittenSettingsReadBackOrAreNamed) {
  const struct {
    std::string text;
    bool fits;
  } cases[] = {
      {"", true},
      {" 1 ", true},
      {"http://127.0.0.1/a.php?exam", true},
      {"a\xC3\xA7\xC3\xA3o", true},
      {"[CONFIG]", true},
      {"[/CONFIG", true},
      {"/CONFIG]", true},
      {"[/config]", true},
      {"[/CONFI", true},
      {"[Q]|", true},
      {"[/CONFIG]", false},
      {"x[/CONFIG][Q]y", false},
      {";", false},
      {"a;b", false},
      {"=", false},
      {"a=b", false},
      {"a\nb", false},
      {"a\r\n", false},
      {"\r", false},
  };
  // Each text is tried both as a key and as a value beside two ordinary settings, so unwritableKey
  // must name exactly the bad key among three.
  for (const auto& c : cases) {
    for (const bool asKey : {true, false}) {
      ConfigSection section;
      section.settings = {{"examMode", "1"}, {"zzz", "last"}};
      const std::string key = asKey ? c.text : "note";
      section.settings[key] = asKey ? "v" : c.text;
      const std::string label = (asKey ? "key " : "value ") + ::testing::PrintToString(c.text);
      EXPECT_EQ(section.canHold(c.text), c.fits) << label;
      EXPECT_EQ(section.unwritableKey(), c.fits ? std::nullopt : std::optional<std::string>(key)) << label;
      // Cases such as "[/CONFIG" and "[/config]" fit because only the exact close tag ends the
      // block early; "x[/CONFIG][Q]y" would cut the block at its tag.
      const ConfigSection reread(section.toString() + "\n[Q]x");
      // The check is exact: what it lets through reads back, and nothing else does.
      EXPECT_EQ(reread.settings == section.settings, c.fits) << label;
      if (c.fits) {
        // Only a fitting setting promises the remainder back; a close tag inside a value ends the
        // block early.
        EXPECT_EQ(reread.remainder, "\n[Q]x") << label;
      }
    }
  }
  // A file's own block: its settings hold no ";", "=" or line break once
  // read, but one may hold the close tag once the line breaks are gone.
  const ConfigSection file("[CONFIG]examMode=1;note=[/CONFI\nG];b=[/CONFI\r\nG][/CONFIG]\n[Q]x");
  // Both values read as the close tag once "\n" and "\r\n" are dropped, so both are unwritable.
  EXPECT_EQ(file.settings, (Settings{{"examMode", "1"}, {"note", "[/CONFIG]"}, {"b", "[/CONFIG]"}}));
  EXPECT_EQ(file.unwritableKey(), "b");  // the first in byte order
}

TEST(ConfigSection, BooleanSettingsAreExactlyOneOrZero) {
  // Only exact "1" and "0" set a flag: "true", " 1" and an empty value set neither, as does a
  // missing key.
  ConfigSection section("[CONFIG]a=1;b=0;c=true;d=false;e= 1;f=[/CONFIG]");
  const struct {
    std::string key;
    bool on, off;
  } cases[] = {{"a", true, false}, {"b", false, true}, {"c", false, false},
               {"d", false, false}, {"e", false, false}, {"f", false, false}, {"missing", false, false}};
  for (const auto& c : cases) {
    // Both flags start false here, as the helper never clears them.
    bool on = false, off = false;
    resolveBooleanSetting(section, c.key, on, off);
    EXPECT_EQ(on, c.on) << c.key;
    EXPECT_EQ(off, c.off) << c.key;
  }
}

TEST(ConfigSection, DecryptableZeroOrFalseForbidsDeciphering) {
  // Only "0" exactly or "false" in any case forbids; a leading space, "no", an empty value or a
  // different key does not.
  const struct {
    Settings settings;
    bool forbidden;
  } cases[] = {
      {{{"decryptable", "0"}}, true},       {{{"decryptable", "false"}}, true}, {{{"decryptable", "FaLsE"}}, true},
      {{{"decryptable", "1"}}, false},      {{{"decryptable", ""}}, false},     {{{"decryptable", " 0"}}, false},
      {{{"decryptable", "no"}}, false},     {{}, false},                        {{{"notDecryptable", "1"}}, false},
  };
  for (const auto& c : cases) {
    const auto it = c.settings.find("decryptable");
    EXPECT_EQ(forbidsDeciphering(c.settings), c.forbidden) << (it == c.settings.end() ? "(none)" : it->second);
  }
}

}  // namespace
}  // namespace qm
