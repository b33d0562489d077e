/*
 * Builds IOS script text from lists of lines. formatIosSection puts a non-empty list under a
 * three-line banner and adds trailing separators, using joinLines to append the lines.
 * inConfigurationMode wraps a body in the lines that enter and leave configuration mode.
 * findVlanByFlag scans the VLAN table.
 */
#include "exercises/networking/ios_lines.h"

namespace qm {

void formatIosSection(const IosLines& lines, std::string& out, const std::string& title,
                      const std::string& separator, int trailing) {
  if (lines.empty()) return;
  if (!title.empty()) {
    // Both rules are title length plus 18 bytes, the same width as the middle line: 16 stars plus
    // two "!" against the 9-byte frame on each side of the title.
    const std::string rule = "!" + std::string(title.size() + 16, '*') + "!";
    out += rule + separator;
    out += "!******* " + title + " *******!" + separator;
    out += rule + separator;
  }
  joinLines(lines, out, separator);
  // A zero or negative count adds nothing.
  for (int i = 0; i < trailing; ++i) out += separator;
}

void joinLines(const IosLines& lines, std::string& out, const std::string& separator) {
  for (const std::string& line : lines) {
    out += line;
    out += separator;
  }
}

std::string iosCommentLine(const std::string& text) { return "!" + text; }

int findVlanByFlag(const NetworkLab& lab, const std::string& flag) {
  // labVlans is ordered by id, so the first match is the smallest flagged id, and only the exact
  // text "true" matches.
  for (const auto& [id, properties] : lab.labVlans)
    if (lookupOrEmpty(properties, flag) == "true") return id;
  return -1;
}

IosLines inConfigurationMode(const IosLines& body) {
  if (body.empty()) return {};
  IosLines lines = {"enable", "configure terminal"};
  lines.insert(lines.end(), body.begin(), body.end());
  lines.push_back("exit");
  return lines;
}

}  // namespace qm
