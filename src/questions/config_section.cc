/*
 * Parses the leading block of a question text into settings and a remainder, writes it back, and
 * checks which keys and values survive that round trip; two helpers read the decryptable flag and
 * a 0/1 switch.
 */
#include "questions/config_section.h"

#include <vector>

#include "util/text.h"

namespace qm {

ConfigSection::ConfigSection(std::string_view text, std::string_view open, std::string_view close)
    : openTag(open), closeTag(close) {
  if (!text.starts_with(openTag)) {
    remainder = text;
    return;
  }
  const size_t closeAt = text.find(closeTag);
  // The second test keeps the length below from wrapping when a close tag would lie inside the
  // open tag; an unclosed block yields no settings.
  if (closeAt == std::string_view::npos || closeAt < openTag.size()) {
    remainder = text.substr(openTag.size());
    return;
  }
  std::string body(text.substr(openTag.size(), closeAt - openTag.size()));
  // Line breaks go only after the close tag was found, so "[/CONFI\nG]" inside the block joins
  // into a value that holds the close tag.
  replaceAll(body, "\r\n", "");
  replaceAll(body, "\r", "");
  replaceAll(body, "\n", "");
  std::vector<std::string> entries;
  splitByChar(entries, body, ';');
  for (const std::string& entry : entries) {
    std::vector<std::string> pieces;
    splitByChar(pieces, entry, '=');
    // Pieces past the second are dropped: "c=3=4" gives c=3, and an entry without "=" adds
    // nothing.
    if (pieces.size() >= 2) settings[pieces[0]] = pieces[1];
  }
  remainder = text.substr(closeAt + closeTag.size());
}

std::string ConfigSection::toString() const {
  std::string text = openTag;
  for (const auto& [key, value] : settings) text += key + "=" + value + ";";
  return text + closeTag;
}

bool ConfigSection::canHold(std::string_view text) const {
  return text.find_first_of(";=\r\n") == std::string_view::npos && text.find(closeTag) == std::string_view::npos;
}

std::optional<std::string> ConfigSection::unwritableKey() const {
  std::optional<std::string> first;
  for (const auto& [key, value] : settings)
    if ((!canHold(key) || !canHold(value)) && (!first || key < *first)) first = key;
  return first;
}

bool forbidsDeciphering(const std::unordered_map<std::string, std::string>& settings) {
  auto it = settings.find("decryptable");
  return it != settings.end() && (it->second == "0" || toLower(it->second) == "false");
}

void resolveBooleanSetting(const ConfigSection& section, const std::string& key, bool& on, bool& off) {
  auto it = section.settings.find(key);
  if (it == section.settings.end()) return;
  if (it->second == "1") on = true;
  if (it->second == "0") off = true;
}

}  // namespace qm
