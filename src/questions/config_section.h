// The [CONFIG] block that may open a question text: "[CONFIG]key=value;...
// [/CONFIG]", settings the file carries with it.
//
// A block exists only when the text starts, at its first byte, with the open
// tag. Inside it line breaks are removed, entries are cut at ";" and pieces at
// "=" (keys and values taken exactly, the later duplicate winning). Reading
// never fails: a malformed block simply yields fewer settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qm {

struct ConfigSection {
  std::string openTag = "[CONFIG]";
  std::string closeTag = "[/CONFIG]";
  /// The text after the block (after the open tag when the block is never
  /// closed; the whole text when there is no block).
  std::string remainder;
  std::unordered_map<std::string, std::string> settings;

  ConfigSection() = default;
  explicit ConfigSection(std::string_view text, std::string_view open = "[CONFIG]",
                         std::string_view close = "[/CONFIG]");

  /// The block alone: open tag, "key=value;" per setting, close tag. A file is
  /// rewritten as toString() followed by remainder.
  std::string toString() const;

  /// Whether `text` can be written as a key or value and read back unchanged:
  /// it holds no ";", "=", line break or close tag.
  bool canHold(std::string_view text) const;

  /// The first key, in byte order, of a setting that toString() cannot write
  /// so that it reads back the same; none when every setting can be.
  std::optional<std::string> unwritableKey() const;
};

/// Whether a file with these block settings may not be deciphered: its
/// "decryptable" is "0" or "false" in any mix of cases. Whatever would hand out
/// the file's text (the decipher command, the CSV export) refuses it then,
/// with kDecipheringRefused.
bool forbidsDeciphering(const std::unordered_map<std::string, std::string>& settings);
inline constexpr std::string_view kDecipheringRefused = "You are not allowed to decrypt this file...\n";

/// For a key the caller found in section.settings: sets `on` when its value is
/// exactly "1" and `off` when it is exactly "0"; any other value sets neither.
/// The caller clears both flags first.
void resolveBooleanSetting(const ConfigSection& section, const std::string& key, bool& on, bool& off);

}  // namespace qm
