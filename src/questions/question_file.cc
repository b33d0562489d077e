#include "questions/question_file.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "config/settings.h"
#include "questions/config_section.h"
#include "questions/orderly_stop_status.h"
#include "util/accents.h"

namespace qm {

namespace {

// The block alone, so that reading it never copies the questions after it.
std::string_view leadingBlock(std::string_view text) {
  const ConfigSection tags;
  if (!text.starts_with(tags.openTag)) return {};
  const size_t close = text.find(tags.closeTag);
  return close == std::string_view::npos ? text.substr(0, tags.openTag.size())
                                         : text.substr(0, close + tags.closeTag.size());
}

// The exam as the load starts it: `intro` so far, and the block's settings,
// which rule the scan that follows, read, as ever, with their accents
// folded, over the run settings `run`.
LoadedExam startLoad(std::string_view text, const CommandLine& commandLine, const RunSettings& run,
                     std::string&& intro, ConfigSection& config) {
  LoadedExam exam;
  exam.intro = std::move(intro);
  exam.run = run;
  std::string block(leadingBlock(text));
  stripAccents(block);
  config = ConfigSection(block);
  exam.config = config.settings;
  applyBlockExamMode(config, commandLine, exam.run);
  applyBlockQuestionRange(config, exam.run);
  return exam;
}

// What the scan gave, in the exam: the trace in the introduction and the
// questions; the texts that name the exam in its texts.
void keepParsed(ParsedQuestions&& parsed, LoadedExam& exam) {
  // The trace of a large file is the larger text: the introduction so far
  // goes in front of it, so that the trace is never held twice.
  exam.intro = std::move(parsed.trace.insert(0, exam.intro));
  exam.questionCount += parsed.kept();
  if (parsed.sectionTitle) exam.texts.sectionTitle = std::move(*parsed.sectionTitle);
  if (parsed.examAuthor) exam.texts.examAuthor = std::move(*parsed.examAuthor);
  exam.questions = std::move(parsed.questions);
}

void finishLoad(LoadedExam& exam, const ParseOptions& options, const CommandLine& commandLine,
                const ConfigSection& config, const WebLogin& logIn, const ExamInUse& files) {
  exam.outcome = applyExamSetup(options, commandLine, config, exam.questionsInFile, exam.intro, exam.questionCount,
                                logIn, files, exam.run, exam.web, exam.texts);
}

}  // namespace

LoadedExam parseQuestionFile(const ParseOptions& options, const CommandLine& commandLine, const RunSettings& run,
                             const ExamInUse& files, const std::string& text, std::string intro,
                             const WebLogin& logIn) {
  ConfigSection config;
  LoadedExam exam = startLoad(text, commandLine, run, std::move(intro), config);
  keepParsed(readQuestions(text, withRunSettings(options, exam.run)), exam);
  exam.questionsInFile = countQuestionTags(text);
  finishLoad(exam, options, commandLine, config, logIn, files);
  return exam;
}

LoadedExam loadQuestionText(const ParseOptions& options, const CommandLine& commandLine, const RunSettings& run,
                            const ExamInUse& files, std::string&& text, std::string intro, const WebLogin& logIn) {
  ConfigSection config;
  LoadedExam exam = startLoad(text, commandLine, run, std::move(intro), config);
  exam.questionsInFile = countQuestionTags(text);
  // The list takes every question the range may keep at once.
  const RunSettings& settled = exam.run;
  const int64_t range = std::min<int64_t>(exam.questionsInFile, int64_t{settled.stopAt} - settled.startAt + 1);
  const size_t room = static_cast<size_t>(std::max<int64_t>(range, 0));
  keepParsed(readQuestionsOnce(std::move(text), withRunSettings(options, settled), room), exam);
  finishLoad(exam, options, commandLine, config, logIn, files);
  return exam;
}

std::optional<int> orderlyStopOf(ExamSetupOutcome outcome, const CommandLine& commandLine) {
  if (outcome == ExamSetupOutcome::kReady) return std::nullopt;
  return orderlyStopStatus(commandLine);
}

}  // namespace qm
