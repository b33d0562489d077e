// Lines of a generated IOS script and the frame that turns them into script
// text: a three-line "!"/"*" banner around the title, the lines, then blank
// lines before the next section. Pure text work on the caller's data.
#pragma once

#include <string>
#include <vector>

#include "exercises/networking/network_lab.h"

namespace qm {

/// One IOS command or "!" comment per element, without line ends.
using IosLines = std::vector<std::string>;

/// Appends the framed section of `lines` to `out`: the banner (left out when
/// the title is empty), each line followed by `separator`, then `trailing`
/// more separators. An empty list appends nothing at all.
void formatIosSection(const IosLines& lines, std::string& out, const std::string& title,
                      const std::string& separator, int trailing);

/// Appends each line followed by the separator.
void joinLines(const IosLines& lines, std::string& out, const std::string& separator);

/// "!" followed by the text.
std::string iosCommentLine(const std::string& text);

/// The smallest VLAN id whose `flag` reads "true"; -1 when none has it.
int findVlanByFlag(const NetworkLab& lab, const std::string& flag);

/// `body` between "enable", "configure terminal" and a closing "exit", so a
/// section pasted after any other works from privileged EXEC mode; an empty
/// body stays empty.
IosLines inConfigurationMode(const IosLines& body);

}  // namespace qm
