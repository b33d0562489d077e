// Whole-file reading and writing.
//
// Reads never fail loudly: a missing, unreadable or non-regular file reads as
// empty. Writes report whether every byte reached the file, so callers that
// must not lose data can say so.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

/// The whole content of a regular file as it stands; empty for a missing,
/// unreadable or empty file, a folder or a device.
std::string readFileToString(const std::string& path);

/// What readFileChecked found at a path.
struct FileCheck {
  enum class State { kRead, kMissing, kNotRegular, kUnreadable, kOtherOwner, kWritableByOthers, kTooLarge };
  State state = State::kMissing;
  int error = 0;    // errno of the step that failed (kMissing, kUnreadable)
  uid_t owner = 0;  // the owner of what was opened (all but kMissing, kUnreadable)
  mode_t mode = 0;  // its permission bits (likewise)
};

/// What readFileChecked asks of a file before it reads a byte of it.
struct FileDemands {
  /// A link at the path is read as the file it names; otherwise it is not
  /// regular.
  bool followLinks = true;
  /// Only a file of the program's user or of root is read (file_owner.h);
  /// another user's is kOtherOwner.
  bool ownedByUserOrRoot = false;
  /// Only a file that no other user may write is read (writableByOthers);
  /// another one is kWritableByOthers.
  bool notWritableByOthers = false;
  /// A file of more bytes is kTooLarge, also one that grows past it while it
  /// is read.
  size_t maxBytes = SIZE_MAX;
};

/// Reads the whole of the file at `path` into `content` (emptied first) when
/// it is a regular file that meets `demands`, through one descriptor, so that
/// the file judged is the file read. Nothing is read from a file that fails
/// them.
FileCheck readFileChecked(const std::string& path, std::string& content, const FileDemands& demands = {});

/// Appends every byte of a regular, non-empty file to `bytes`; otherwise the
/// list is left as it was.
void readFileToBytes(const std::string& path, std::vector<unsigned char>& bytes);

/// Creates or truncates the file and writes `text`. Returns false when the file
/// could not be opened or not every byte was written; `error`, when given,
/// then receives the errno of the call that failed.
bool writeStringToFile(const std::string& path, std::string_view text, int* error = nullptr);

/// Writes `text` to a temporary file beside `path`, then renames it over
/// `path`, so a failed or interrupted write never destroys the previous copy.
/// Returns false (and leaves no temporary file) when any step failed.
bool replaceFileContents(const std::string& path, std::string_view text);

/// Writes every byte of `text` to the open descriptor `fd`; false when a
/// write failed, errno then saying why.
bool writeAll(int fd, std::string_view text);

/// What a line about a failed write adds so that the user can tell a full
/// disk from a refused folder: " (" + the system's text for `error` + ")",
/// or nothing for 0 (no call failed).
std::string systemReason(int error);

/// The longest file name (one part of a path) that Linux file systems take.
inline constexpr size_t kMaxFileNameBytes = 255;

/// `path` + `ending`, with the last part of `path` cut (never inside a UTF-8
/// character) where needed so that it, `ending` and `reserve` bytes more fit
/// kMaxFileNameBytes: the name of a file made beside another whose own name
/// may already be as long as a name can be.
std::string fittedName(const std::string& path, std::string_view ending, size_t reserve = 0);

/// True when the path names anything at all (file, folder, device...).
bool fileExists(const std::string& path);

/// True when the path names a regular file (following links).
bool isRegularFile(const std::string& path);

}  // namespace qm
