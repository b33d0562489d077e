/*
 * Tests for genBasicConfigs, genBasicIPConfigs and genSecureLines, run against the built-in lab.
 * Each test gets a fresh lab, and s1 is bound to the S1 settings inside that lab, so a write
 * through s1 changes what later calls on lab see. Most checks compare whole line vectors or pick
 * single lines by index, which fixes both the content and the order of the output. A typical case
 * changes one device setting or one equipment-type entry and checks which lines appear, vanish or
 * change.
 */
#include "exercises/networking/basic_config_tasks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qm {
namespace {

// Exact whole-line match by linear search; a line that only contains the text as a substring does
// not count.
bool contains(const IosLines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class BasicConfigTasks : public ::testing::Test {
 protected:
  // lab is declared before s1, so it is built before s1 binds to one of its entries.
  NetworkLab lab = builtInNetworkLab();
  // A reference into lab.labDevices. Edits made through it are seen by every later generator call
  // that is given lab.
  LabSettings& s1 = lab.labDevices.at("S1");
};

TEST_F(BasicConfigTasks, BasicConfigsOfTheLaboratory) {
  // Twenty lines. The vty block logs in locally and has no password line, while the console block
  // has both a password and a plain login.
  const IosLines expected = {"enable",
                             "configure terminal",
                             "hostname S1",
                             "no ip domain lookup",
                             "enable secret maplegroves",
                             "banner motd #Authorized Access Only!#",
                             "!Basic Secure Lines...",
                             "line console 0",
                             "password lanternquiet",
                             "exec-timeout 5",
                             "login",
                             "exit",
                             "line vty 0 15",
                             "login local",
                             "exec-timeout 5",
                             "exit",
                             "login block-for 5 attempts 3 within 45",
                             "security passwords min-length 10",
                             "service password-encryption",
                             "exit"};
  EXPECT_EQ(genBasicConfigs(lab, s1), expected);
  // R1 differs from S1 only in its hostname. The hostname sits at index 2, after "enable" and
  // "configure terminal".
  IosLines r1 = expected;
  r1[2] = "hostname R1";
  EXPECT_EQ(genBasicConfigs(lab, lab.labDevices.at("R1")), r1);
}

TEST_F(BasicConfigTasks, VtyLinesLogInWithThePasswordUnlessExactlyLocal) {
  // A capitalised word, a different affirmative word and the empty string all fall back to
  // password login. So only some exact value of the key turns on local login.
  for (const char* flag : {"True", "yes", ""}) {
    s1["lineVtyLoginLocal"] = flag;
    const IosLines lines = genBasicConfigs(lab, s1);
    auto vty = std::find(lines.begin(), lines.end(), "line vty 0 15");
    ASSERT_NE(vty, lines.end()) << flag;
    // Five lines taken from the vty header: the header, password, login, timeout and exit.
    EXPECT_EQ(IosLines(vty, vty + 5),
              (IosLines{"line vty 0 15", "password lanternquiet", "login", "exec-timeout 5", "exit"}))
        << flag;
    // The same flag also reaches the SSH block. Index 8 of genSecureLines is where "login local"
    // sits in the default output.
    EXPECT_EQ(genSecureLines(lab, s1)[8], "login") << flag;
  }
}

TEST_F(BasicConfigTasks, MissingSettingsDropOnlyTheirLines) {
  struct Case {
    const char* key;
    IosLines before;  // a run of the full lines...
    IosLines after;   // ...and what is left of it
  };
  // Each key names a run of lines that appears once in the full output, together with what should
  // be left of that run once the key has no value.
  const Case cases[] = {
      {"hostName", {"configure terminal", "hostname S1"}, {"configure terminal"}},
      {"secret", {"enable secret maplegroves"}, {}},
      {"motd", {"banner motd #Authorized Access Only!#"}, {}},
      // The vty block needs the vty password even though it logs in locally.
      {"lineVtyPassword", {"line vty 0 15", "login local", "exec-timeout 5", "exit"}, {}},
      {"lineConsolePassword", {"line console 0", "password lanternquiet", "exec-timeout 5", "login", "exit"}, {}},
      {"lineConsoleExecTimeout", {"password lanternquiet", "exec-timeout 5"}, {"password lanternquiet"}},
      {"lineVtyExecTimeout", {"login local", "exec-timeout 5"}, {"login local"}},
      {"login-block-for", {"login block-for 5 attempts 3 within 45"}, {}},
      {"securityPasswordsMinLength", {"security passwords min-length 10"}, {}},
  };
  // Every case starts from this unmodified output.
  const IosLines full = genBasicConfigs(lab, s1);
  for (const Case& c : cases) {
    IosLines expected = full;
    // std::search finds the first place the whole run matches. For the exec-timeout cases the line
    // before the timeout decides which block is meant. For example, {"login local", "exec-timeout
    // 5"} can only match inside the vty block.
    auto at = std::search(expected.begin(), expected.end(), c.before.begin(), c.before.end());
    ASSERT_NE(at, expected.end()) << c.key;
    // erase returns the position just after the removed run, so the remainder is inserted exactly
    // where the run was.
    at = expected.erase(at, at + static_cast<long>(c.before.size()));
    expected.insert(at, c.after.begin(), c.after.end());
    for (bool erase : {true, false}) {  // a missing key and an empty value read alike
      LabSettings settings = s1;
      if (erase)
        settings.erase(c.key);
      else
        settings[c.key] = "";
      EXPECT_EQ(genBasicConfigs(lab, settings), expected) << c.key;
    }
  }
  // The section comment before the console block stays even when the console block itself is
  // dropped.
  s1.erase("lineConsolePassword");
  EXPECT_TRUE(contains(genBasicConfigs(lab, s1), "!Basic Secure Lines..."));
}

// Each empty timeout removes one line, so the twenty default lines become 18.
TEST_F(BasicConfigTasks, ExecTimeoutsDropBothLines) {
  s1["lineConsoleExecTimeout"] = "";
  s1["lineVtyExecTimeout"] = "";
  const IosLines lines = genBasicConfigs(lab, s1);
  EXPECT_EQ(lines.size(), 18u);
  EXPECT_FALSE(contains(lines, "exec-timeout 5"));
}

TEST_F(BasicConfigTasks, UnknownEquipmentLeavesOutVtyAndRouting) {
  // Both a type name that is not in equipmentTypes and an empty name count as unknown equipment
  // (see the last check).
  for (const char* equip : {"router-9999", ""}) {
    LabSettings settings = lab.labDevices.at("R1");
    settings["equip"] = equip;
    EXPECT_FALSE(contains(genBasicConfigs(lab, settings), "line vty 0 15")) << equip;
    EXPECT_EQ(genBasicIPConfigs(lab, settings), (IosLines{"enable", "configure terminal", "exit"})) << equip;
    // The vty header keeps its two separating spaces but has nothing after them, because an
    // unknown type supplies no line range.
    EXPECT_EQ(genSecureLines(lab, settings)[6], "line vty  ") << equip;
  }
  EXPECT_FALSE(lab.equipmentTypes.contains("router-9999"));
}

TEST_F(BasicConfigTasks, BasicIpConfigsPerDevice) {
  // S1 gets a default gateway, S2 gets no extra line and R1 gets both routing lines.
  EXPECT_EQ(genBasicIPConfigs(lab, s1),
            (IosLines{"enable", "configure terminal", "ip default-gateway 192.168.0.1", "exit"}));
  EXPECT_EQ(genBasicIPConfigs(lab, lab.labDevices.at("S2")), (IosLines{"enable", "configure terminal", "exit"}));
  EXPECT_EQ(genBasicIPConfigs(lab, lab.labDevices.at("R1")),
            (IosLines{"enable", "configure terminal", "ipv6 unicast-routing", "ip routing", "exit"}));

  // Setting "false" on R1's equipment type drops only "ip routing".
  lab.equipmentTypes.at("router-4321")["ipv4Routing"] = "false";
  EXPECT_EQ(genBasicIPConfigs(lab, lab.labDevices.at("R1")),
            (IosLines{"enable", "configure terminal", "ipv6 unicast-routing", "exit"}));
  lab.equipmentTypes.at("router-4321")["ipv4Routing"] = "true";
  // An upper-case "TRUE" does not count as on: the IPv6 line disappears even though "ipv4Routing"
  // is back to "true".
  lab.equipmentTypes.at("router-4321")["ipv6Routing"] = "TRUE";
  EXPECT_EQ(genBasicIPConfigs(lab, lab.labDevices.at("R1")),
            (IosLines{"enable", "configure terminal", "ip routing", "exit"}));
}

TEST_F(BasicConfigTasks, SecureLinesOfTheLaboratory) {
  const IosLines expected = {"!SSH...",
                             "enable",
                             "show ip ssh",
                             "configure terminal",
                             "username admin secret robin7lake",
                             "username admin privilege 15 secret robin7lake",
                             "line vty 0 15",
                             "transport input ssh",
                             "login local",
                             "exit",
                             "ip ssh version 2",
                             std::string("ip domain-name ") + kLabDomainName,
                             "crypto key generate rsa modulus 1024",
                             "exit",
                             "!show ip ssh"};
  // All three lab devices share the same SSH settings, so each one produces an identical block.
  for (const char* device : {"S1", "S2", "R1"}) EXPECT_EQ(genSecureLines(lab, lab.labDevices.at(device)), expected);
}

TEST_F(BasicConfigTasks, SecureLinesNeedAUserAndASecret) {
  for (const char* key : {"sshUsername", "sshSecret"}) {
    LabSettings settings = s1;
    settings[key] = "";
    // An empty value and an absent key both mean no SSH block at all, not a partial one.
    EXPECT_TRUE(genSecureLines(lab, settings).empty()) << key;
    settings.erase(key);
    EXPECT_TRUE(genSecureLines(lab, settings).empty()) << key;
  }
}

TEST_F(BasicConfigTasks, SecureLinesVariants) {
  s1["sshUsernamePrivilege"] = "";
  // With modulus set to "false", the key line takes sshEncryptionBits directly, giving "rsa 2048"
  // instead of "rsa modulus 1024".
  s1["modulus"] = "false";
  s1["sshEncryptionBits"] = "2048";
  s1["sshVersion"] = "";
  s1["domainName"] = "";
  s1["lineVtyPassword"] = "";  // the SSH vty block does not need it
  const IosLines lines = genSecureLines(lab, s1);
  EXPECT_EQ(lines[4], "username admin secret robin7lake");
  EXPECT_EQ(lines[5], "username admin secret robin7lake");
  EXPECT_EQ(lines[6], "line vty 0 15");
  // An empty version or domain still writes its line, ending in a trailing space. The total stays
  // at 15 lines.
  EXPECT_EQ(lines[10], "ip ssh version ");
  EXPECT_EQ(lines[11], "ip domain-name ");
  EXPECT_EQ(lines[12], "crypto key generate rsa 2048");
  EXPECT_EQ(lines.size(), 15u);
}

TEST_F(BasicConfigTasks, GeneratorsArePure) {
  // A second, untouched lab to compare against. This relies on builtInNetworkLab returning equal
  // data on every call.
  const NetworkLab before = builtInNetworkLab();
  for (int round = 0; round < 2; ++round) {
    // Repeated calls give identical lines, and the lab's device and equipment tables remain
    // unchanged afterwards.
    EXPECT_EQ(genBasicConfigs(lab, s1), genBasicConfigs(lab, s1));
    genBasicIPConfigs(lab, s1);
    genSecureLines(lab, s1);
  }
  EXPECT_EQ(lab.labDevices, before.labDevices);
  EXPECT_EQ(lab.equipmentTypes, before.equipmentTypes);
}

}  // namespace
}  // namespace qm
