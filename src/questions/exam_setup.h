// The exam set-up that follows the tag scan: the question file's [CONFIG]
// settings applied over the command line, the minimum-version check, the web
// login (through the step the caller hands in: this layer does no network),
// the start stamp, and the option banner appended to the introduction text.
//
// It never ends the process: the orderly stops (a start number past the
// file's questions, a program too old for the file, no web user name, a
// failed login) are returned as an outcome, after their messages have been
// written to standard error, and the caller turns it into the stop's exit
// status (see question_file.h). It settles the run settings, the web state
// and the session's texts (the start stamp) it is handed. Main thread only,
// before any other thread of the run exists.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "config/command_line.h"
#include "config/settings.h"
#include "questions/config_section.h"
#include "questions/question_parser.h"

namespace qm {

enum class ExamSetupOutcome {
  kReady,
  kVersionTooOld,   // the introduction text, ending in "Exiting!!!", was printed
  kWebUserMissing,  // the file demands a web login and no "--webAuthUser" was given
  kWebLoginFailed,  // the login server did not answer exactly "1"
  kNoQuestionFrom,  // the file has fewer questions than the start number; one line said so
};

/// The questions the file asks for, applied to `run` before the scan chooses
/// questions by it: the block's all-digit "startAt" and "stopAt" (values below
/// 1 taken as 1) replace the command line's, and a block that switches exam
/// mode on drops the command line's range first, as exam mode on the command
/// line does. When the two end up crossed, the command line's value gives way
/// to the block's; with both from the block, the start comes down to the stop.
void applyBlockQuestionRange(const ConfigSection& config, RunSettings& run);

/// A block that switches exam mode on in a mental-mode run does, before the
/// questions are read, what exam mode on the command line does: exam mode is
/// on and mental mode off (run_modes.h), so
/// written answers are checked and no answer is shown, and the retries that
/// only mental mode had switched off are back unless `commandLine` has
/// "--retryOff" on.
void applyBlockExamMode(const ConfigSection& config, const CommandLine& commandLine, RunSettings& run);

/// The web login a block with a "webAuthUrl" demands: logs `user` (its
/// control characters escaped) in at `url` (empty when the block gives no
/// address), says on standard error what it does and how it went, and
/// returns whether the server said yes. The session hands in the one that
/// posts over the network.
using WebLogin = std::function<bool(const std::string& url, const std::string& user)>;

/// Applies `config` (the file's block) over `run` and appends the banner to
/// `intro`, which already ends with the "Quizz: " line. `questionTags` is the
/// number of "[Q]" tags in the whole question text (countQuestionTags) and
/// `count` the number of questions kept. Reads "--webAuthUser" from
/// `commandLine`; the block's web addresses and the login go to `web`. The
/// banner names the class list of `run`, the fingerprint of the keys of
/// `files` and its currentFile. `logIn` runs once, when the block
/// demands a login that a user name was given for and `options` do not skip,
/// after the block's switches and before its run-only-once line; the set-up
/// waits for it. The banner names the author of `texts`; the start stamp
/// goes there. The banner's start time and the start stamp are read from the
/// clocks of `options`.
ExamSetupOutcome applyExamSetup(const ParseOptions& options, const CommandLine& commandLine, const ConfigSection& config,
                                int64_t questionTags, std::string& intro, int32_t count, const WebLogin& logIn,
                                const ExamInUse& files, RunSettings& run, WebState& web, SessionTexts& texts);

/// The version a "minVersion" value asks for, as the banner shows it (105 ->
/// "1.05", 1000 -> "10.0").
std::string formatRequiredVersion(int32_t version);

}  // namespace qm
