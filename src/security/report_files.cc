#include "security/report_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>

#include "security/cipher.h"
#include "security/text_damage.h"
#include "util/control_characters.h"
#include "util/files.h"
#include "util/staged_file.h"
#include "util/time_format.h"

namespace qm {

namespace {

void print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);  // a graphical run's output may be a pipe
}

std::string environmentFolder(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Said once per move, so the student or the examiner can act before the end.
std::string reportFolderMovedMessage(const FailedReportFile& failed, const std::string& folder) {
  return "The report couldn't be saved as \"" + escapeControlCharacters(failed.path) + "\"" +
         systemReason(failed.error) + ", so the reports now go to the \"" + escapeControlCharacters(folder) +
         "\" folder...\n";
}

// A final report is named by the end time that its text shows.
std::string finalReportName(const ExamFileNames& exam, std::time_t endedAt) {
  return reportFileName(exam, "." + formatTime("%Y%m%d-%H%M%S", endedAt) + ".report");
}

void nameIfEmpty(const ExamFileNames& exam, std::string& path, const Clocks& clocks) {
  if (path.empty()) path = finalReportName(exam, clocks.wallSeconds());
}

// Enough for any number of runs that end in one second, and a bound on what
// names planted in a shared folder can cost.
constexpr int kMaxSuffix = 1000;

// "exam.txt.20261214-220941.report" and 2: "exam.txt.20261214-220941-2.report".
std::string suffixedName(const std::string& path, int n) {
  if (n == 1) return path;
  static const std::string kExtension = ".report";
  const std::string tag = "-" + std::to_string(n);
  if (!path.ends_with(kExtension)) return path + tag;
  return path.substr(0, path.size() - kExtension.size()) + tag + kExtension;
}

}  // namespace

// Room for a free name's "-1000" and the twin's ".qm".
constexpr size_t kReportNameReserve = 8;

std::string reportFileName(const ExamFileNames& exam, std::string_view ending) {
  return fittedName(reportStem(exam), ending, kReportNameReserve);
}

bool reportNamesCutShort(const std::string& exam) {
  // The longest ending: the temporary report's, whose start stamp is as long
  // at any time.
  const std::string longest = ".temp.startedAt." + formatTime("%Y%m%d_%H%M%S", 0) + ".report";
  return fittedName(exam, longest, kReportNameReserve).size() < exam.size() + longest.size();
}

namespace {

// One file of a report: "" for the plain copy, ".qm" for the twin.
struct Form {
  std::string suffix;
  std::string bytes;
};

// A twin written alone still needs its plain name free, so that it never
// pairs with a file of someone else's.
bool unwrittenFormFree(const std::string& name, const std::vector<Form>& forms) {
  for (const char* suffix : {"", ".qm"}) {
    struct stat st {};
    const bool written =
        std::any_of(forms.begin(), forms.end(), [&](const Form& form) { return form.suffix == suffix; });
    if (!written && ::lstat((name + suffix).c_str(), &st) == 0) return false;
  }
  return true;
}

// Writes the forms of one report under `target`'s name, or the next free one,
// in `target`'s folder; `written` receives the name. Answers the first file
// that could not be written, or nothing. With `rewritten`, the run's own files
// at the name it got before are replaced, and the record is kept up to date.
std::optional<FailedReportFile> writeInFolder(const std::string& target, const std::vector<Form>& forms, mode_t mode,
                                              RewrittenReport* rewritten, std::string& written) {
  std::vector<std::unique_ptr<StagedFile>> staged;
  for (const Form& form : forms) {
    staged.push_back(std::make_unique<StagedFile>(target + form.suffix, form.bytes, mode));
    if (!staged.back()->ok()) return FailedReportFile{target + form.suffix, staged.back()->error()};
  }

  if (rewritten && rewritten->target == target && rewritten->files.size() == forms.size()) {
    bool allOwn = true;
    for (size_t i = 0; i < forms.size(); ++i) {
      FileIdentity there;
      allOwn = allOwn && regularFileIdentity(rewritten->path + forms[i].suffix, there) && there == rewritten->files[i];
    }
    if (allOwn) {
      for (size_t i = 0; i < forms.size(); ++i) {
        if (!staged[i]->replaceOwn(rewritten->path + forms[i].suffix, rewritten->files[i]))
          return FailedReportFile{rewritten->path + forms[i].suffix, staged[i]->error()};
        rewritten->files[i] = staged[i]->identity();
      }
      written = rewritten->path;
      return std::nullopt;
    }
  }

  for (int n = 1; n <= kMaxSuffix; ++n) {
    const std::string name = suffixedName(target, n);
    if (!unwrittenFormFree(name, forms)) continue;
    size_t claimed = 0;
    StagedFile::Claim claim = StagedFile::Claim::kDone;
    while (claimed < forms.size() &&
           (claim = staged[claimed]->claim(name + forms[claimed].suffix)) == StagedFile::Claim::kDone)
      ++claimed;
    if (claimed < forms.size()) {
      for (size_t i = 0; i < claimed; ++i) staged[i]->release();
      if (claim == StagedFile::Claim::kFailed)
        return FailedReportFile{name + forms[claimed].suffix, staged[claimed]->error()};
      continue;  // taken: the next name, for every form
    }
    for (size_t i = 0; i < forms.size(); ++i) {
      if (staged[i]->finish()) continue;
      for (size_t j = 0; j < i; ++j) ::unlink((name + forms[j].suffix).c_str());
      return FailedReportFile{name + forms[i].suffix, staged[i]->error()};
    }
    written = name;
    if (rewritten) {
      rewritten->target = target;
      rewritten->path = name;
      rewritten->files.clear();
      for (const auto& file : staged) rewritten->files.push_back(file->identity());
    }
    return std::nullopt;
  }
  return FailedReportFile{target + forms.front().suffix, EEXIST};  // every free name tried was taken
}

struct WriteOutcome {
  bool saved = false;
  std::vector<FailedReportFile> tried;  // the name in every folder tried, in order, and why it failed
};

// With `kept`, the files written are recorded there (a report not rewritten).
WriteOutcome writeReportFiles(const ExamKeys& keys, ReportPlace& place, std::string& path, const std::string& text,
                              bool plain, bool rewrites, RewrittenReport* kept = nullptr) {
  // Where the reports go now, then the fallbacks after it; a folder that
  // failed before is not tried again.
  std::vector<std::string> folders{place.folder};
  const std::vector<std::string> fallbacks = reportFallbackFolders();
  const auto current = std::find(fallbacks.begin(), fallbacks.end(), place.folder);
  for (auto it = current == fallbacks.end() ? fallbacks.begin() : current + 1; it != fallbacks.end(); ++it)
    if (std::find(folders.begin(), folders.end(), *it) == folders.end()) folders.push_back(*it);

  // The twin must open as the report it is: a plain question file's text
  // that would read as damage in it is written out.
  const std::string sound = soundText(text);
  std::vector<Form> forms;
  if (plain) forms.push_back({"", sound});
  std::string data = sound;
  forms.push_back({".qm", ""});
  const bool enciphered = aesEncryptBytes(keys, data, keys.reportPassword, forms.back().bytes, true);

  RewrittenReport* rewritten = kept;
  if (rewrites) {
    auto it = std::find_if(place.rewritten.begin(), place.rewritten.end(),
                           [&](const RewrittenReport& report) { return report.asked == path; });
    if (it == place.rewritten.end() || it->plain != plain) {
      if (it != place.rewritten.end()) place.rewritten.erase(it);
      place.rewritten.push_back({path, "", "", plain, {}});
      it = place.rewritten.end() - 1;
    }
    rewritten = &*it;
  }

  const std::string beside = path;
  WriteOutcome outcome;
  std::optional<FailedReportFile> firstFailure;
  for (const std::string& folder : folders) {
    const std::string target =
        folder.empty() ? beside : (std::filesystem::path(folder) / std::filesystem::path(beside).filename()).string();
    std::string written;
    const std::optional<FailedReportFile> failed =
        enciphered ? writeInFolder(target, forms, kReportMode, rewritten, written)
                   : FailedReportFile{target + forms.back().suffix, 0};
    outcome.tried.push_back({target, failed ? failed->error : 0});
    if (!failed) {
      if (folder != place.folder) {
        place.folder = folder;
        place.movedNotice = reportFolderMovedMessage(*firstFailure, folder);
        print(place.movedNotice);
      }
      path = written;
      outcome.saved = true;
      return outcome;
    }
    if (!firstFailure) {
      firstFailure = failed;
      path = target;
    }
  }
  return outcome;
}

// saveReport once the forms are settled.
bool saveNamedReport(const ExamInUse& exam, ReportPlace& place, std::string& path, const std::string& text, bool plain,
                     const Clocks& clocks, std::string* failure) {
  const bool rewrites = !path.empty();
  nameIfEmpty(exam, path, clocks);
  const WriteOutcome outcome = writeReportFiles(exam, place, path, text, plain, rewrites);
  if (!outcome.saved && failure != nullptr) *failure = reportNotSavedMessage(outcome.tried);
  return outcome.saved;
}

}  // namespace

std::vector<std::string> reportFallbackFolders() {
  std::vector<std::string> folders;
  const std::string home = environmentFolder("HOME");
  if (!home.empty()) folders.push_back(home);
  const std::string temporary = environmentFolder("TMPDIR");
  folders.push_back(temporary.empty() ? "/tmp" : temporary);
  return folders;
}

bool saveReport(const ExamInUse& exam, ReportPlace& place, std::string& path, const std::string& text, bool plain,
                const Clocks& clocks, std::string* failure) {
  if (exam.currentPassword.empty() || exam.currentPassword == exam.defaultPassword) plain = true;
  return saveNamedReport(exam, place, path, text, plain, clocks, failure);
}

bool saveEncipheredReport(const ExamInUse& exam, ReportPlace& place, std::string& path, const std::string& text,
                          const Clocks& clocks, std::string* failure) {
  return saveNamedReport(exam, place, path, text, false, clocks, failure);
}

KeptReport keepFinalReport(const ExamInUse& exam, ReportPlace& place, const std::string& text, std::time_t endedAt) {
  KeptReport kept;
  kept.path = finalReportName(exam, endedAt);
  RewrittenReport written;
  const WriteOutcome outcome = writeReportFiles(exam, place, kept.path, text, true, false, &written);
  kept.saved = outcome.saved;
  kept.tried = outcome.tried;
  if (outcome.saved) kept.files = written.files;
  return kept;
}

std::string keptReportLine(const KeptReport& report) {
  if (!report.saved) return reportNotSavedMessage(report.tried);
  const std::string shown = escapeControlCharacters(report.path);
  return "Report saved as \"" + shown + "\" and the encrypted as \"" + shown + ".qm\"...\n\n";
}

void dropKeptReport(const KeptReport& report) {
  if (!report.saved) return;
  const char* const suffixes[] = {"", ".qm"};
  for (size_t i = 0; i < report.files.size() && i < std::size(suffixes); ++i) {
    const std::string file = report.path + suffixes[i];
    FileIdentity there;
    if (regularFileIdentity(file, there) && there == report.files[i]) ::unlink(file.c_str());
  }
}

bool saveFinalReport(const ExamInUse& exam, ReportPlace& place, const std::string& text, std::string* said,
                     std::time_t endedAt) {
  const KeptReport report = keepFinalReport(exam, place, text, endedAt);
  const std::string line = keptReportLine(report);
  print(line);
  if (said != nullptr) *said = line;
  place.finalReportSaved = report.saved;
  return report.saved;
}

std::string reportNotSavedMessage(const std::vector<FailedReportFile>& places) {
  std::string message = "The report couldn't be saved as ";
  for (size_t i = 0; i < places.size(); ++i)
    message += (i == 0 ? "\"" : ", nor as \"") + escapeControlCharacters(places[i].path) + "\" or \"" +
               escapeControlCharacters(places[i].path) + ".qm\"" + systemReason(places[i].error);
  return message + "...\n";
}

}  // namespace qm
