#include "config/options_file.h"

#include <pwd.h>

#include <cstdio>

#include "util/files.h"
#include "util/text_encoding.h"

namespace qm {

namespace {

std::string userName(uid_t uid) {
  if (const passwd* entry = ::getpwuid(uid); entry != nullptr && entry->pw_name != nullptr) return entry->pw_name;
  return "uid " + std::to_string(uid);
}

std::string& note() {
  static std::string line;
  return line;
}

void say(std::string line) {
  std::fputs(line.c_str(), stdout);
  note() = std::move(line);
}

void sayIgnored(const std::string& path, const std::string& why) {
  say("The options file \"" + path + "\" was ignored, as " + why + "...\n");
}

}  // namespace

const std::string& optionsFileNote() { return note(); }

void clearOptionsFileNote() { note().clear(); }

std::string readOptionsFile(const std::string& path) {
  note().clear();
  std::string text;
  // Judged on the opened file before a byte of it is read: a link is not
  // followed (whoever planted it would choose the file read), and neither
  // another user's file nor a huge one (a sparse file costs its maker no
  // disk) is read at all.
  FileDemands demands;
  demands.followLinks = false;
  demands.ownedByUserOrRoot = true;
  demands.maxBytes = kMaxOptionsFileBytes;
  const FileCheck check = readFileChecked(path, text, demands);
  switch (check.state) {
    case FileCheck::State::kRead:
      // No flag in UTF-16 text would start with "--": named as a question file is.
      if (isUtf16Text(text)) {
        say(utf16RefusalLine(path));
        return {};
      }
      return text;
    case FileCheck::State::kOtherOwner:
      sayIgnored(path, "it belongs to another user (" + userName(check.owner) + ")");
      return {};
    case FileCheck::State::kNotRegular:
      sayIgnored(path, "it isn't a regular file");
      return {};
    case FileCheck::State::kTooLarge:
      sayIgnored(path, "it is larger than " + std::to_string(kMaxOptionsFileBytes / 1024) + " KiB");
      return {};
    case FileCheck::State::kMissing:
    case FileCheck::State::kUnreadable:
    case FileCheck::State::kWritableByOthers:  // not asked for
      break;  // the same as no file
  }
  return {};
}

}  // namespace qm
