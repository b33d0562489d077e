/*
 * Builds a non-UTF-8 locale with localedef once, in the working folder, and reuses it afterwards;
 * an LC_CTYPE file inside the locale's folder is what marks it as complete.
 */
#include "support/terminal_locales.h"

#include <unistd.h>

#include <filesystem>

#include "support/process.h"
#include "support/xvfb_display.h"  // programOnPath

namespace qmtest {

std::string latin1LocaleFolder() {
  namespace fs = std::filesystem;
  const fs::path folder = fs::absolute("latin1-locale");
  if (fs::exists(folder / kLatin1Locale / "LC_CTYPE")) return folder.string();
  if (!programOnPath("localedef")) return {};
  // Made beside it and moved into place whole, as tests run side by side.
  const fs::path made = fs::absolute("latin1-locale.tmp" + std::to_string(::getpid()));
  fs::create_directories(made);
  const RunResult run =
      runCommand({"/usr/bin/env", "localedef", "-c", "-i", "pt_PT", "-f", "ISO-8859-1", (made / kLatin1Locale).string()});
  std::error_code error;
  if (run.exitStatus == 0 && fs::exists(made / kLatin1Locale / "LC_CTYPE")) fs::rename(made, folder, error);
  fs::remove_all(made, error);
  return fs::exists(folder / kLatin1Locale / "LC_CTYPE") ? folder.string() : std::string();
}

}  // namespace qmtest
