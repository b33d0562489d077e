// The built-in folder tree of the folder exercises: a tab-indented tree text
// of 92 lines (GNU-Linux and the distributions descended from it), the only
// tree that "--movingFolders" and "--folderChallenge" use.
//
// Built once by initDefaultFolderTree during start-up and never changed; the
// commands parse a copy of it. Main thread only.
#pragma once

#include <string>

namespace qm {

/// 992 characters: one folder per line, its depth in leading tabs, a blank in
/// a name written "\ ". The last line (Ark) has no line break after it.
const std::string& defaultFolderTree();

/// Builds defaultFolderTree; called at start-up. Calling it again changes nothing.
void initDefaultFolderTree();

}  // namespace qm
