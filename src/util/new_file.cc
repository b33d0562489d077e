/*
 * Writes the content once into a staging file, then offers the plain name and each numbered name
 * in turn until a claim succeeds, the folder refuses, or all kNewFileNames names are taken.
 */
#include "util/new_file.h"

#include <cerrno>

namespace qm {

std::string numberedName(const std::string& path, int n) {
  if (n == 1) return path;
  const size_t slash = path.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.rfind('.');
  const std::string tag = "-" + std::to_string(n);
  // A dot at or before the name's start belongs to the folder or begins a hidden name, so the
  // number goes at the end: ".hidden" and 2 give ".hidden-2".
  if (dot == std::string::npos || dot <= nameStart) return path + tag;
  return path.substr(0, dot) + tag + path.substr(dot);
}

NewFile writeNewFile(const std::string& path, std::string_view content, mode_t mode, NameClaim nameClaim) {
  NewFile file{false, path, 0};
  StagedFile staged(path, content, mode, nameClaim);
  if (!staged.ok()) {
    file.error = staged.error();
    return file;
  }
  for (int n = 1; n <= kNewFileNames; ++n) {
    const std::string name = numberedName(path, n);
    switch (staged.claim(name)) {
      case StagedFile::Claim::kTaken:
        continue;
      case StagedFile::Claim::kFailed:
        file.error = staged.error();
        return file;
      case StagedFile::Claim::kDone:
        file.written = staged.finish();
        file.name = name;
        file.error = file.written ? 0 : staged.error();
        return file;
    }
  }
  file.error = EEXIST;
  return file;
}

}  // namespace qm
