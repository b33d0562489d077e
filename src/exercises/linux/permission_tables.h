// The two conversion tables of the file-permission questions: an octal digit
// to its three-character permission text ("rwx") and back.
//
// Built once by initPermissionTriplets during start-up and only read
// afterwards; they live until the process ends.
#pragma once

#include <string>
#include <unordered_map>

namespace qm {

/// 0 -> "---", 1 -> "--x", ..., 7 -> "rwx".
const std::unordered_map<int, std::string>& permissionTriplets();
/// The reverse of permissionTriplets.
const std::unordered_map<std::string, int>& permissionDigits();

/// Builds both tables; called at start-up. Calling it again changes nothing.
void initPermissionTriplets();

}  // namespace qm
