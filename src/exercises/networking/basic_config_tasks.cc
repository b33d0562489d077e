/*
 * Turns one lab device's settings into IOS command lines for three configuration sections. Every
 * setting is read through lookupOrEmpty, and the device's equip setting selects its equipment type
 * in the lab, which supplies the vty range and the routing flags. Most optional commands are left
 * out when their setting reads empty.
 */
#include "exercises/networking/basic_config_tasks.h"

namespace qm {

namespace {

// The equip value names an entry of lab.equipmentTypes; the outer lookup returns that type's own
// settings.
const LabSettings& equipmentOf(const NetworkLab& lab, const LabSettings& settings) {
  return lookupOrEmpty(lab.equipmentTypes, lookupOrEmpty(settings, "equip"));
}

}  // namespace

IosLines genBasicConfigs(const NetworkLab& lab, const LabSettings& settings) {
  auto setting = [&](const char* key) -> const std::string& { return lookupOrEmpty(settings, key); };
  const LabSettings& equipment = equipmentOf(lab, settings);
  const std::string& vtyMin = lookupOrEmpty(equipment, "vtyMin");
  const std::string& vtyMax = lookupOrEmpty(equipment, "vtyMax");

  IosLines lines = {"enable", "configure terminal"};
  // A hostName of R1 gives hostname R1; an empty one adds nothing.
  if (!setting("hostName").empty()) lines.push_back("hostname " + setting("hostName"));
  lines.push_back("no ip domain lookup");
  if (!setting("secret").empty()) lines.push_back("enable secret " + setting("secret"));
  if (!setting("motd").empty()) lines.push_back("banner motd " + setting("motd"));
  lines.push_back("!Basic Secure Lines...");

  // The console block exists only with a password, and its exec-timeout is optional inside it.
  if (!setting("lineConsolePassword").empty()) {
    lines.push_back("line console 0");
    lines.push_back("password " + setting("lineConsolePassword"));
    if (!setting("lineConsoleExecTimeout").empty())
      lines.push_back("exec-timeout " + setting("lineConsoleExecTimeout"));
    lines.push_back("login");
    lines.push_back("exit");
  }
  // The vty block needs the vty password even when the lines log in locally.
  if (!vtyMin.empty() && !vtyMax.empty() && !setting("lineVtyPassword").empty()) {
    lines.push_back("line vty " + vtyMin + " " + vtyMax);
    // Only the exact text true selects login local; any other value uses the vty password instead.
    if (setting("lineVtyLoginLocal") == "true") {
      lines.push_back("login local");
    } else {
      lines.push_back("password " + setting("lineVtyPassword"));
      lines.push_back("login");
    }
    if (!setting("lineVtyExecTimeout").empty()) lines.push_back("exec-timeout " + setting("lineVtyExecTimeout"));
    lines.push_back("exit");
  }
  // IOS spells the command with a blank; the setting keeps its hyphenated key.
  if (!setting("login-block-for").empty()) lines.push_back("login block-for " + setting("login-block-for"));
  if (!setting("securityPasswordsMinLength").empty())
    lines.push_back("security passwords min-length " + setting("securityPasswordsMinLength"));
  lines.push_back("service password-encryption");
  lines.push_back("exit");
  return lines;
}

IosLines genBasicIPConfigs(const NetworkLab& lab, const LabSettings& settings) {
  const LabSettings& equipment = equipmentOf(lab, settings);
  IosLines lines = {"enable", "configure terminal"};
  const std::string& gateway = lookupOrEmpty(settings, "defaultGateway");
  if (!gateway.empty()) lines.push_back("ip default-gateway " + gateway);
  // These flags come from the equipment type, not the device, and IPv6 routing is written before
  // IPv4.
  if (lookupOrEmpty(equipment, "ipv6Routing") == "true") lines.push_back("ipv6 unicast-routing");
  if (lookupOrEmpty(equipment, "ipv4Routing") == "true") lines.push_back("ip routing");
  lines.push_back("exit");
  return lines;
}

IosLines genSecureLines(const NetworkLab& lab, const LabSettings& settings) {
  auto setting = [&](const char* key) -> const std::string& { return lookupOrEmpty(settings, key); };
  const std::string& user = setting("sshUsername");
  const std::string& secret = setting("sshSecret");
  // Without both values no line is produced, not even the header.
  if (user.empty() || secret.empty()) return {};
  const LabSettings& equipment = equipmentOf(lab, settings);

  IosLines lines = {"!SSH...", "enable", "show ip ssh", "configure terminal"};
  lines.push_back("username " + user + " secret " + secret);
  std::string privileged = "username " + user;
  // With user admin, privilege 15 and secret s: username admin secret s, then username admin
  // privilege 15 secret s.
  if (!setting("sshUsernamePrivilege").empty()) privileged += " privilege " + setting("sshUsernamePrivilege");
  lines.push_back(privileged + " secret " + secret);
  lines.push_back("line vty " + lookupOrEmpty(equipment, "vtyMin") + " " + lookupOrEmpty(equipment, "vtyMax"));
  lines.push_back("transport input ssh");
  lines.push_back(setting("lineVtyLoginLocal") == "true" ? "login local" : "login");
  lines.push_back("exit");
  lines.push_back("ip ssh version " + setting("sshVersion"));
  lines.push_back("ip domain-name " + setting("domainName"));
  // modulus set to true with bits 1024 gives crypto key generate rsa modulus 1024; otherwise
  // crypto key generate rsa 1024.
  if (setting("modulus") == "true")
    lines.push_back("crypto key generate rsa modulus " + setting("sshEncryptionBits"));
  else
    lines.push_back("crypto key generate rsa " + setting("sshEncryptionBits"));
  lines.push_back("exit");
  // Written after the final exit, as a ! comment line.
  lines.push_back("!show ip ssh");
  return lines;
}

}  // namespace qm
