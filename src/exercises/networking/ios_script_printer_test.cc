/*
 * Tests the whole-script builder on the built-in laboratory and on altered copies, checking
 * section order, line counts, the DHCP notes and skipped tasks. The fixture resets the DHCP call
 * counter before and after each test, because buildCiscoIosScripts advances it and the notes
 * depend on it. The sections helper parses a script back into banner titles and line counts, so
 * most checks compare that list rather than the full text.
 */
#include "exercises/networking/ios_script_printer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "exercises/networking/dhcp_task.h"
#include "util/text.h"

namespace qm {
namespace {

class IosScriptPrinter : public ::testing::Test {
 protected:
  void SetUp() override { resetDhcpServerCalls(); }
  void TearDown() override { resetDhcpServerCalls(); }
  NetworkLab lab = builtInNetworkLab();
};

// The title of every section banner, in order, with the number of lines
// between the banner and the section's three trailing blank lines.
std::vector<std::pair<std::string, size_t>> sections(const std::string& script) {
  std::vector<std::string> lines;
  splitByChar(lines, script, '\n');
  lines.pop_back();  // the piece after the last line end
  auto isBanner = [&](size_t i) {
    // A banner needs three lines, so none can start within the last two.
    if (i + 2 >= lines.size()) return false;
    const std::string& rule = lines[i];
    const std::string& middle = lines[i + 1];
    // A rule longer than 18 bytes means a non-empty title. Both rules must be the same all-star
    // line, and the middle line must match their width with the 9-byte frames at each end.
    return rule.size() > 18 && rule == lines[i + 2] && rule == "!" + std::string(rule.size() - 2, '*') + "!" &&
           middle.size() == rule.size() && middle.starts_with("!******* ") && middle.ends_with(" *******!");
  };
  std::vector<std::pair<std::string, size_t>> found;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (isBanner(i)) {
      // The title is the middle line without its two 9-byte frames, so a 38-byte line gives a
      // 20-byte title. The loop then skips the banner's other two lines.
      found.emplace_back(lines[i + 1].substr(9, lines[i + 1].size() - 18), 0);
      i += 2;
    } else if (!found.empty()) {
      // Lines before the first banner belong to no section.
      ++found.back().second;
    }
  }
  // Each count so far includes the three blank lines that follow the section, so removing them
  // leaves only the body lines.
  for (auto& section : found) section.second -= 3;
  return found;
}

TEST_F(IosScriptPrinter, SectionsFollowTheTaskAndDeviceOrder) {
  const std::string script = buildCiscoIosScripts(lab);
  // Titles with " - " and the unprefixed etherchannel title come from generators that frame their
  // own output, not from the per-device helper.
  const std::vector<std::pair<std::string, size_t>> expected = {
      {"S1 -> CONFIGURACOES BASICAS...", 20},
      {"S2 -> CONFIGURACOES BASICAS...", 20},
      {"R1 -> CONFIGURACOES BASICAS...", 20},
      {"S1 -> CONFIGURACOES BASICAS DE IP...", 4},
      {"S2 -> CONFIGURACOES BASICAS DE IP...", 3},
      {"R1 -> CONFIGURACOES BASICAS DE IP...", 5},
      {"S1 -> SECURE LINES...", 15},
      {"S2 -> SECURE LINES...", 15},
      {"R1 -> SECURE LINES...", 15},
      {"S1 -> ABRIR E FECHAR PORTOS...", 18},
      {"S2 -> ABRIR E FECHAR PORTOS...", 18},
      {"R1 -> ABRIR E FECHAR PORTOS...", 18},
      {"S1 -> CRIAR VLANS...", 18},
      {"S2 -> CRIAR VLANS...", 18},
      {"S1 -> MOVER PORTOS NAO USADOS PARA A VLAN DE PARKING LOT...", 24},
      {"S2 -> MOVER PORTOS NAO USADOS PARA A VLAN DE PARKING LOT...", 24},
      {"S1 -> CONFIGURAR MANAGEMENT VLAN...", 11},
      {"S2 -> CONFIGURAR MANAGEMENT VLAN...", 11},
      {"S1 - CONFIGURE ACCESS PORTS...", 8},
      {"S1 - CONFIGURE TRUNK PORTS...", 7},
      {"S2 - CONFIGURE TRUNK PORTS...", 7},
      {"R1 - CONFIGURAR O ROUTER E AS SUAS SUBINTERFACES...", 41},
      {"CONFIGURAR ETHERCHANNELS...", 75},
      {"S1 -> CONFIGURAR DHCP...", 67},
      {"S2 -> CONFIGURAR DHCP...", 3},
      {"R1 -> CONFIGURAR DHCP...", 17},
  };
  EXPECT_EQ(sections(script), expected);
  size_t lineCount = 0;
  for (char c : script) lineCount += c == '\n';
  // The total counts every line end, banners and blank separators included.
  EXPECT_EQ(lineCount, 658u);
  EXPECT_TRUE(script.ends_with("\nexit\n\n\n\n"));
  // The script ends with the last section's three blank lines and no more.
  EXPECT_FALSE(script.ends_with("\n\n\n\n\n"));
}

TEST_F(IosScriptPrinter, TheDhcpNotesAppearInTheFirstScriptOfAProcess) {
  const std::string first = buildCiscoIosScripts(lab);
  const std::string second = buildCiscoIosScripts(lab);
  // Without a reset in between, the relay notes appear in the first build only.
  EXPECT_NE(first.find("!Part 2: Configure DHCP Relay\n"), std::string::npos);
  EXPECT_EQ(second.find("!Part 2: Configure DHCP Relay\n"), std::string::npos);
  resetDhcpServerCalls();
  // After a reset the output matches the first build byte for byte.
  EXPECT_EQ(buildCiscoIosScripts(lab), first);
}

TEST_F(IosScriptPrinter, TasksWithoutDevicesLeaveNoTrace) {
  struct Case {
    const char* task;
    std::vector<std::string> gone;
  };
  const Case cases[] = {
      {"routerOnAStick", {"S1 - CONFIGURE ACCESS PORTS...", "S1 - CONFIGURE TRUNK PORTS...",
                          "S2 - CONFIGURE TRUNK PORTS...", "R1 - CONFIGURAR O ROUTER E AS SUAS SUBINTERFACES..."}},
      {"configureEtherchannels", {"CONFIGURAR ETHERCHANNELS..."}},
      {"createVlansOnSwitch", {"S1 -> CRIAR VLANS...", "S2 -> CRIAR VLANS..."}},
  };
  const auto full = sections(buildCiscoIosScripts(lab));
  for (const Case& c : cases) {
    NetworkLab altered = lab;
    // Emptying one task's device list must remove only that task's sections. The printer calls
    // genCreateVlansOnSwitch whatever the list holds, so that case relies on the generator reading
    // the list itself.
    altered.ciscoTaskDevices[c.task].clear();
    auto expected = full;
    std::erase_if(expected, [&](const auto& section) {
      return std::find(c.gone.begin(), c.gone.end(), section.first) != c.gone.end();
    });
    // Each build needs the counter at zero to print the same DHCP notes that full contains.
    resetDhcpServerCalls();
    EXPECT_EQ(sections(buildCiscoIosScripts(altered)), expected) << c.task;
  }
  NetworkLab altered = lab;
  // With no device lists at all the script is empty, and the counter is expected to stay at 0 even
  // though the DHCP branch is still reached.
  altered.ciscoTaskDevices.clear();
  resetDhcpServerCalls();
  EXPECT_EQ(buildCiscoIosScripts(altered), "");
  EXPECT_EQ(dhcpServerCalls(), 0);
}

TEST_F(IosScriptPrinter, TaskListDecidesWhatAndInWhichOrder) {
  // The unknown id matches no branch and adds nothing; the remaining ids print in list order, not
  // in the built-in order.
  lab.ciscoTasks = {"configureEtherchannels", "noSuchTask", "basicIPConfigs"};
  lab.ciscoTaskDevices["basicIPConfigs"] = {"R1", "S9"};
  const std::vector<std::pair<std::string, size_t>> expected = {
      {"CONFIGURAR ETHERCHANNELS...", 75},
      {"R1 -> CONFIGURACOES BASICAS DE IP...", 5},
      {"S9 -> CONFIGURACOES BASICAS DE IP...", 3},  // an unknown device has no settings
  };
  EXPECT_EQ(sections(buildCiscoIosScripts(lab)), expected);
}

TEST_F(IosScriptPrinter, AGeneratorWithoutLinesLeavesNoBanner) {
  // The empty secret makes the secure-lines generator return nothing for S2, so its banner
  // disappears too, leaving the S1 and R1 sections.
  lab.labDevices["S2"]["sshSecret"] = "";
  lab.ciscoTasks = {"secureLines"};
  const std::string script = buildCiscoIosScripts(lab);
  EXPECT_EQ(script.find("S2 -> SECURE LINES"), std::string::npos);
  EXPECT_EQ(sections(script).size(), 2u);
}

}  // namespace
}  // namespace qm
