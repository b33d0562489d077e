#include "questions/exam_setup.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

#include "config/run_modes.h"
#include "config/settings.h"
#include "security/password_hashes.h"
#include "util/control_characters.h"
#include "util/text.h"
#include "util/time_format.h"

namespace qm {

namespace {

constexpr std::string_view kForced = " (Forced)";

// The set-up's stops are told on standard error.
void writeOut(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

// The value of an all-digit text that fits an int32.
std::optional<int32_t> digitsValue(std::string_view text) {
  if (!isNumber(text) || text.size() > 10) return std::nullopt;
  int64_t value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}

const std::string* settingOf(const ConfigSection& config, const std::string& key) {
  auto it = config.settings.find(key);
  return it == config.settings.end() ? nullptr : &it->second;
}

// Asks the block about one boolean setting: on/off as resolveBooleanSetting
// decides, and whether the block's value decided anything at all.
struct BlockDecision {
  bool on = false;
  bool off = false;
  bool forced() const { return on || off; }
};

BlockDecision decide(const ConfigSection& config, const std::string& key) {
  BlockDecision decision;
  if (config.settings.contains(key)) resolveBooleanSetting(config, key, decision.on, decision.off);
  return decision;
}

void appendLine(std::string& intro, std::string_view line, bool forced) {
  intro += line;
  if (forced) intro += kForced;
  intro += '\n';
}

// The boolean settings of the block, one banner line each, in banner order.
void applyBooleanSettings(const ConfigSection& config, RunSettings& run, std::string& intro) {
  BlockDecision d = decide(config, "terminal");
  if (d.on) run.guiMode = false;
  if (d.off) run.guiMode = true;
  // Where no window can open, the file's asking for one forces nothing.
  const bool inWindow = runsInWindow(run);
  appendLine(intro, inWindow ? "Terminal Mode: Off;" : "Terminal Mode: On;", d.forced() && inWindow == d.off);

  d = decide(config, "examMode");
  if (d.on) run.examMode = true;
  if (d.off) run.examMode = false;
  appendLine(intro,
             run.examMode ? "Exam Mode: On (CTRL+C exit shortcut disabled, write :q! and enter, twice, to exit);"
                          : "Exam Mode: Off (use CTRL+C to exit);",
             d.forced());

  // The file's word on mental mode counts as forced even where exam mode
  // overrules it, as for every other setting it names.
  d = decide(config, "mentalMode");
  if (d.on) run.mentalMode = true;
  if (d.off) run.mentalMode = false;
  settleRunModes(run);
  appendLine(intro, run.mentalMode ? "Mental Mode: On (no points);" : "Mental Mode: Off (with points);", d.forced());

  // Exams always write reports, unless the file itself switches them off below.
  if (run.examMode) run.writeReport = true;

  d = decide(config, "writeReport");
  if (d.on) run.writeReport = true;
  if (d.off) run.writeReport = false;
  appendLine(intro, run.writeReport ? "Write Report: On;" : "Write Report: Off;", d.forced());

  d = decide(config, "retryOff");
  if (d.on) run.retryMode = false;
  if (d.off) run.retryMode = true;
  std::string_view retryLine = "Retry Mode: Off (doesn't retry failed questions);";
  if (run.retryMode)
    retryLine = run.examMode ? "Retry Mode: On (retries unanswered questions until all are answered);"
                             : "Retry Mode: On (retries failed questions until all are right);";
  appendLine(intro, retryLine, d.forced());

  d = decide(config, "shuffleQuestionsOff");
  if (d.on) run.shuffleQuestions = false;
  if (d.off) run.shuffleQuestions = true;
  appendLine(intro, run.shuffleQuestions ? "Shuffle Questions: On;" : "Shuffle Questions: Off;", d.forced());

  d = decide(config, "shuffleOptionsOff");
  if (d.on) run.shuffleOptions = false;
  if (d.off) run.shuffleOptions = true;
  appendLine(intro, run.shuffleOptions ? "Shuffle Options: On;" : "Shuffle Options: Off;", d.forced());
}

// The web login the block asks for, by `logIn`; appends the web line when it
// goes on.
ExamSetupOutcome applyWebLogin(const ParseOptions& options, const CommandLine& commandLine, const ConfigSection& config,
                               std::string& intro, const WebLogin& logIn, WebState& web) {
  if (!config.settings.contains("webAuthUrl")) {
    intro += "Web Authentication: Off;\n";
    return ExamSetupOutcome::kReady;
  }
  web.webAuthRequired = true;
  // What the student typed is shown and posted; a control character in it
  // would write into the teacher's terminal or grade list.
  web.webAuthUser = escapeControlCharacters(commandLine.value("--webAuthUser"));
  auto blockValue = [&](const std::string& key) {
    const std::string* value = settingOf(config, key);
    return value ? *value : std::string();
  };
  web.webAuthUrl = blockValue("webAuthUrl");
  web.webGradeUrl = blockValue("webGradeUrl");
  web.webReportUrl = blockValue("webReportUrl");

  if (web.webAuthUser.empty()) {
    writeOut("You can only run this exam with web authentication, please provide your username with "
             "--webAuthUser...\n");
    return ExamSetupOutcome::kWebUserMissing;
  }
  if (options.skipWebLogin) {
    web.webAuthRequired = false;
  } else {
    web.webAuthSucceeded = logIn(web.webAuthUrl, web.webAuthUser);
    if (!web.webAuthSucceeded) {
      web.webAuthUser.clear();
      return ExamSetupOutcome::kWebLoginFailed;
    }
  }
  // The login is always the file's demand, like the required version.
  appendLine(intro, "Web Authentication: User " + web.webAuthUser + ";", true);
  return ExamSetupOutcome::kReady;
}

}  // namespace

void applyBlockQuestionRange(const ConfigSection& config, RunSettings& run) {
  if (decide(config, "examMode").on) {
    const RunSettings startValues;
    run.startAt = startValues.startAt;
    run.stopAt = startValues.stopAt;
  }
  auto blockNumber = [&](const std::string& key) -> std::optional<int32_t> {
    const std::string* value = settingOf(config, key);
    if (!value) return std::nullopt;
    const std::optional<int32_t> number = digitsValue(*value);
    if (!number) return std::nullopt;
    return std::max(*number, 1);
  };
  const std::optional<int32_t> start = blockNumber("startAt");
  const std::optional<int32_t> stop = blockNumber("stopAt");
  if (start) run.startAt = *start;
  if (stop) run.stopAt = *stop;
  if ((start || stop) && run.startAt > run.stopAt) {
    if (stop)
      run.startAt = run.stopAt;
    else
      run.stopAt = run.startAt;
  }
}

void applyBlockExamMode(const ConfigSection& config, const CommandLine& commandLine, RunSettings& run) {
  if (!decide(config, "examMode").on || !run.mentalMode) return;
  // The block's exam ends the command line's mental mode, and with it the
  // "--retryOff" that mental mode implied.
  run.examMode = true;
  settleRunModes(run);
  run.retryMode = !commandLine.isOn("--retryOff");
}

std::string formatRequiredVersion(int32_t version) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", version * 0.01);
  return std::string(text).substr(0, 4);
}

ExamSetupOutcome applyExamSetup(const ParseOptions& options, const CommandLine& commandLine, const ConfigSection& config,
                                int64_t questionTags, std::string& intro, int32_t count, const WebLogin& logIn,
                                const ExamInUse& files, RunSettings& run, WebState& web, SessionTexts& texts) {
  if (run.startAt > run.stopAt) run.startAt = run.stopAt;
  const int64_t start = run.startAt;
  const int64_t finish = std::min<int64_t>(run.stopAt, int64_t{run.startAt} + count - 1);
  if (count == 0 && questionTags > 0 && start > questionTags) {
    writeOut("There is no question " + std::to_string(start) + " to start at: the file has " +
             std::to_string(questionTags) + (questionTags == 1 ? " question...\n" : " questions...\n"));
    return ExamSetupOutcome::kNoQuestionFrom;
  }

  // The fingerprint of the settings that opened the exam and will encipher
  // its report, so that two machines can be compared without showing a
  // value. It shares the version's line: the opening screen fits 24 rows.
  intro += "\nProgram Version: ";
  intro += versionString;
  intro += " (Installation Settings: " + settingsFingerprint(files) + ")\n";

  // A value that is not a plain number demands nothing.
  if (const std::string* value = settingOf(config, "minVersion")) {
    if (const std::optional<int32_t> required = digitsValue(*value)) {
      const std::string shown = formatRequiredVersion(*required);
      appendLine(intro, "Exam Required Version: " + shown, true);
      if (*required > versionNumber) {
        intro += "Exam version: ";
        intro += versionString;
        intro += " - This software is too old for this exam (version " + shown + " required)...\n";
        intro += "Please download the most recent version of this software!\n";
        intro += "\nExiting!!!\n\n";
        writeOut(intro);
        return ExamSetupOutcome::kVersionTooOld;
      }
    }
  }

  applyBooleanSettings(config, run, intro);

  if (const ExamSetupOutcome outcome = applyWebLogin(options, commandLine, config, intro, logIn, web);
      outcome != ExamSetupOutcome::kReady)
    return outcome;

  const BlockDecision once = decide(config, "runOnlyOnce");
  if (once.on) run.runOnlyOnce = true;
  if (once.off) run.runOnlyOnce = false;
  appendLine(intro, run.runOnlyOnce ? "Run Only Once Protection: On;" : "Run Only Once Protection: Off;",
             once.forced());

  intro += classListInUse(run) ? "Students List: On (\"" + escapeControlCharacters(run.studentsFile) + "\");\n"
                                : "Students List: Off;\n";

  // The block's numbers already chose the questions (applyBlockQuestionRange),
  // so these are the questions kept.
  appendLine(intro, "Start Question: " + std::to_string(start) + "/" + std::to_string(questionTags),
             config.settings.contains("startAt"));
  appendLine(intro, "Finish Question: " + std::to_string(finish) + "/" + std::to_string(questionTags),
             config.settings.contains("stopAt"));

  intro += "\nInput File: " + escapeControlCharacters(files.currentFile) + "\n";
  const std::string& author = texts.examAuthor;
  if (!author.empty()) intro += "Exam Author: " + author + "\n";
  intro += "Started at: " + formatNow("%Y-%m-%d %H:%M:%S", options.clocks) + "\n";
  texts.startStamp = formatNow("%Y%m%d_%H%M%S", options.clocks);
  intro += "\nReady!\n\n";
  return ExamSetupOutcome::kReady;
}

}  // namespace qm
