/*
 * Answers ownership questions about a file from its uid, gid and mode, looking up users and groups
 * through getpwuid and getgrgid. writableByOthers treats group write as harmless for root's group
 * and for the owner's private group, which ownersPrivateGroup checks by primary gid, name and
 * member list.
 */
#include "util/file_owner.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <string>

namespace qm {

bool ownedByUserOrRoot(uid_t owner) { return owner == ::geteuid() || owner == 0; }

namespace {

// The owner's own group: their primary group, named as they are, listing no
// other member.
bool ownersPrivateGroup(uid_t owner, gid_t gid) {
  const passwd* user = ::getpwuid(owner);
  if (user == nullptr || user->pw_gid != gid || user->pw_name == nullptr) return false;
  const std::string name = user->pw_name;
  const struct group* entry = ::getgrgid(gid);
  if (entry == nullptr || entry->gr_name == nullptr || name != entry->gr_name) return false;
  // Any listed member other than the owner makes the group shared; an empty member list passes.
  for (char** member = entry->gr_mem; member != nullptr && *member != nullptr; ++member)
    if (name != *member) return false;
  return true;
}

}  // namespace

bool writableByOthers(const struct stat& st) {
  if (st.st_mode & S_IWOTH) return true;
  // Example: mode 0664 with gid 0 gives false; 0664 with the owner's primary group of the same
  // name and no other member gives false; 0664 with any other group gives true.
  return (st.st_mode & S_IWGRP) && st.st_gid != 0 && !ownersPrivateGroup(st.st_uid, st.st_gid);
}

std::string userName(uid_t uid) {
  if (const passwd* entry = ::getpwuid(uid); entry != nullptr && entry->pw_name != nullptr) return entry->pw_name;
  return "uid " + std::to_string(uid);
}

}  // namespace qm
