/*
 * Checks the exact text the IOS line helpers produce. formatIosSection is tested for banners,
 * empty input, other separators and trailing counts. findVlanByFlag is tested on the built-in
 * laboratory and on altered copies, and joinLines, iosCommentLine and inConfigurationMode are
 * covered too.
 */
#include "exercises/networking/ios_lines.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(FormatIosSection, FramesTheLinesUnderABannerAndEndsWithBlankLines) {
  std::string out = "before\n";
  // The title is 20 bytes, so each banner line is 38 bytes with 36 stars. The separator after
  // "exit" plus three trailing ones leave four line ends at the end.
  formatIosSection({"enable", "exit"}, out, "S1 -> CRIAR VLANS...", "\n", 3);
  EXPECT_EQ(out,
            "before\n"
            "!************************************!\n"
            "!******* S1 -> CRIAR VLANS... *******!\n"
            "!************************************!\n"
            "enable\nexit\n\n\n\n");
}

TEST(FormatIosSection, BannerLinesAreTheTitleLengthPlusEighteen) {
  for (const std::string title : {"T", "CONFIGURAR ETHERCHANNELS...", "R1 -> CONFIGURAR DHCP...", "Física"}) {
    std::string out;
    formatIosSection({"x"}, out, title, "\n", 0);
    // The middle line adds 9 framing bytes on each side of the title, and the rules hold width
    // minus 2 stars.
    const size_t width = title.size() + 18;  // bytes, not letters
    EXPECT_EQ(out, "!" + std::string(width - 2, '*') + "!\n!******* " + title + " *******!\n!" +
                       std::string(width - 2, '*') + "!\nx\n");
  }
  std::string out;
  formatIosSection({"x"}, out, "CONFIGURAR ETHERCHANNELS...", "\n", 0);
  // The 27-byte title gives 45-byte rules, with 43 stars between the two "!".
  EXPECT_EQ(out.substr(0, out.find('\n')), "!" + std::string(43, '*') + "!");
}

TEST(FormatIosSection, EmptyPiecesAndTrailingCounts) {
  struct Case {
    IosLines lines;
    std::string title;
    std::string separator;
    int trailing;
    std::string expected;
  };
  // A negative trailing count acts like zero, and a "\r\n" separator is copied as given after
  // every line and every trailing step.
  const Case cases[] = {
      {{}, "TITLE", "\n", 3, ""},                 // no lines: not even the banner
      {{"a", "b"}, "", "\n", 3, "a\nb\n\n\n\n"},  // no title: no banner
      {{"a"}, "", "\n", 0, "a\n"},
      {{"a"}, "", "\n", -2, "a\n"},
      {{"", "a"}, "", "\n", 1, "\na\n\n"},  // empty lines are lines
      {{"a"}, "", "\r\n", 1, "a\r\n\r\n"},
  };
  for (const Case& c : cases) {
    std::string out;
    formatIosSection(c.lines, out, c.title, c.separator, c.trailing);
    EXPECT_EQ(out, c.expected) << ::testing::PrintToString(c.lines) << " trailing " << c.trailing;
  }
}

TEST(JoinLines, AppendsEveryLineAndItsSeparator) {
  std::string out = ">";
  joinLines({"a", "", "b"}, out, "\n");
  EXPECT_EQ(out, ">a\n\nb\n");
  // An empty list leaves the output string unchanged.
  joinLines({}, out, "\n");
  EXPECT_EQ(out, ">a\n\nb\n");
}

TEST(IosCommentLine, PrefixesAnExclamationMarkOnly) {
  EXPECT_EQ(iosCommentLine("S1:"), "!S1:");
  EXPECT_EQ(iosCommentLine(""), "!");
  EXPECT_EQ(iosCommentLine(" x"), "! x");
}

TEST(FindVlanByFlag, FirstFlaggedVlanOrMinusOne) {
  NetworkLab lab = builtInNetworkLab();
  // The built-in table flags VLAN 5 as parking lot, 6 as native and 4 as management. No VLAN has a
  // voice key, so the missing key reads as empty text and the result is -1.
  EXPECT_EQ(findVlanByFlag(lab, "parkingLot"), 5);
  EXPECT_EQ(findVlanByFlag(lab, "native"), 6);
  EXPECT_EQ(findVlanByFlag(lab, "management"), 4);
  EXPECT_EQ(findVlanByFlag(lab, "voice"), -1);

  lab.labVlans[9]["parkingLot"] = "true";
  lab.labVlans[10]["parkingLot"] = "true";
  lab.labVlans[5]["parkingLot"] = "True";  // only "true" counts
  // VLANs 9 and 10 both read "true" and the ordered map reaches 9 first; VLAN 5's "True" no longer
  // matches.
  EXPECT_EQ(findVlanByFlag(lab, "parkingLot"), 9);
  lab.labVlans[3].erase("native");  // a VLAN without the key is not flagged
  lab.labVlans[6]["native"] = "false";
  // With the native key gone from VLAN 3 and VLAN 6 set to "false", no VLAN matches.
  EXPECT_EQ(findVlanByFlag(lab, "native"), -1);
}

TEST(InConfigurationMode, WrapsNonEmptyBodiesOnly) {
  EXPECT_EQ(inConfigurationMode({"a", "b"}), (IosLines{"enable", "configure terminal", "a", "b", "exit"}));
  EXPECT_EQ(inConfigurationMode({}), IosLines{});
}

}  // namespace
}  // namespace qm
