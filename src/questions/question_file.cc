#include "questions/question_file.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "config/settings.h"
#include "questions/config_section.h"
#include "questions/left_out_questions.h"
#include "questions/orderly_stop_status.h"
#include "questions/question_list.h"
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

// The block's settings, ruling the scan that follows; read, as ever, with
// their accents folded.
ConfigSection applyLeadingBlock(std::string_view text, const CommandLine& commandLine) {
  std::string block(leadingBlock(text));
  stripAccents(block);
  ConfigSection config(block);
  for (const auto& [key, value] : config.settings) loadedConfig()[key] = value;
  applyBlockExamMode(config, commandLine, runSettings());
  applyBlockQuestionRange(config, runSettings());
  return config;
}

// What the scan gave, where the run reads it: the trace in the introduction,
// the questions in the list, and the texts that name the exam.
void keepParsed(ParsedQuestions&& parsed, std::string& intro, int32_t& count) {
  intro += parsed.trace;
  count += parsed.kept();
  if (parsed.sectionTitle) sessionTexts().sectionTitle = std::move(*parsed.sectionTitle);
  if (parsed.examAuthor) sessionTexts().examAuthor = std::move(*parsed.examAuthor);
  QuestionList& list = questionList();
  if (list.empty())
    list = std::move(parsed.questions);
  else
    list.insert(list.end(), parsed.questions.begin(), parsed.questions.end());
}

}  // namespace

ExamSetupOutcome parseQuestionFile(const ParseOptions& options, const CommandLine& commandLine, const std::string& text,
                                   std::string& intro, int32_t& count, const WebLogin& logIn) {
  const ConfigSection config = applyLeadingBlock(text, commandLine);
  keepParsed(readQuestions(text, withRunSettings(options, runSettings())), intro, count);
  questionsInFile() = countQuestionTags(text);
  return applyExamSetup(options, commandLine, config, questionsInFile(), intro, count, logIn);
}

ExamSetupOutcome loadQuestionText(const ParseOptions& options, const CommandLine& commandLine, std::string&& text, std::string& intro,
                                  int32_t& count, const WebLogin& logIn) {
  const ConfigSection config = applyLeadingBlock(text, commandLine);
  const int64_t questionTags = countQuestionTags(text);
  questionsInFile() = questionTags;
  // The list takes every question the range may keep at once.
  const RunSettings& run = runSettings();
  const int64_t range = std::min<int64_t>(questionTags, int64_t{run.stopAt} - run.startAt + 1);
  keepParsed(readQuestionsOnce(std::move(text), withRunSettings(options, run), static_cast<size_t>(std::max<int64_t>(range, 0))),
             intro, count);
  return applyExamSetup(options, commandLine, config, questionTags, intro, count, logIn);
}

std::optional<int> orderlyStopOf(ExamSetupOutcome outcome, const CommandLine& commandLine) {
  if (outcome == ExamSetupOutcome::kReady) return std::nullopt;
  return orderlyStopStatus(commandLine);
}

std::optional<int> loadQuestionTextOrStop(const ParseOptions& options, const CommandLine& commandLine, std::string&& text,
                                          std::string& intro, int32_t& count, const WebLogin& logIn) {
  return orderlyStopOf(loadQuestionText(options, commandLine, std::move(text), intro, count, logIn), commandLine);
}

}  // namespace qm
