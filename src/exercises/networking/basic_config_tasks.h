// The three tasks that give every laboratory device its basic configuration:
// host name, secrets, banner and lines; default gateway and routing; SSH.
// Each takes one device's settings (its labDevices entry) and returns the
// section's lines; the printer frames them. Pure functions of their input.
#pragma once

#include "exercises/networking/ios_lines.h"
#include "exercises/networking/network_lab.h"

namespace qm {

/// Host name, enable secret, banner, console and vty lines, login blocking,
/// minimum password length and password encryption.
IosLines genBasicConfigs(const NetworkLab& lab, const LabSettings& settings);

/// The IPv4 default gateway and, on routers, IPv6 and IPv4 routing.
IosLines genBasicIPConfigs(const NetworkLab& lab, const LabSettings& settings);

/// A local SSH user, SSH-only vty lines, SSH version, domain and RSA key.
/// Empty without a user name or a user secret.
IosLines genSecureLines(const NetworkLab& lab, const LabSettings& settings);

}  // namespace qm
