#include "support/full_disk.h"

#include "support/process.h"
#include "support/temp_dir.h"

namespace qmtest {

namespace {

// $1 is the folder, the rest the command. The folder's files wait in a
// staging folder while the tmpfs goes on, and again while it goes off. 97:
// no tmpfs, nothing run.
const char* const kScript = R"(
folder=$1; shift
stage=$(mktemp -d /tmp/full-disk-stage.XXXXXX) || exit 97
if ! { cp -a "$folder/." "$stage/" && mount -t tmpfs -o size=1m tmpfs "$folder" && cp -a "$stage/." "$folder/"; }; then
  rm -rf "$stage"; exit 97
fi
head -c 64M /dev/zero > "$folder/.filler" 2>/dev/null
cd "$PWD"  # a working folder under the tmpfs is looked up again, on it
"$@"
status=$?
cd /
rm -f "$folder/.filler"
rm -rf "$stage" && mkdir "$stage" && cp -a "$folder/." "$stage/" && umount "$folder" &&
  find "$folder" -mindepth 1 -delete && cp -a "$stage/." "$folder/"
rm -rf "$stage"
exit $status
)";

}  // namespace

std::vector<std::string> onAFullDisk(const std::string& folder, const std::vector<std::string>& argv) {
  std::vector<std::string> command = {"/usr/bin/unshare", "--mount", "/bin/sh", "-c", kScript, "sh", folder};
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

std::string whyNoFullDisk() {
  TempDir dir;
  const RunResult probe = runCommand(onAFullDisk(dir.path(), {"/bin/true"}));
  if (probe.exitStatus == 0) return "";
  return "no tmpfs can be mounted in a mount namespace of its own here (it needs root): " + probe.err;
}

}  // namespace qmtest
