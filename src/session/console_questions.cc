#include "session/console_questions.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "config/settings.h"
#include "questions/question_list.h"
#include "security/report_files.h"
#include "session/answer_line_editor.h"
#include "session/choice_answers.h"
#include "session/config_entries.h"
#include "session/console_keys.h"
#include "session/students.h"
#include "session/written_answers.h"
#include "util/clock.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/time_format.h"

namespace qm {

namespace {

void print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Input has ended: the run ends as after ":q!".
void endRunForLackOfInput() { runSettings().retryMode = false; }

struct QuestionOutcome {
  bool right = false;
  bool skipped = false;
  bool quit = false;
  double earned = 0;
};

}  // namespace

std::string formatProgressLine(int32_t done, int32_t right, int32_t skipped, int32_t questionCount,
                               const RunTiming& timing) {
  const std::string count = std::to_string(questionCount);
  std::string line = std::to_string(done) + "/" + count + " done (" + std::to_string(right) + "/" + count + " right";
  if (skipped > 0) line += ", " + std::to_string(skipped) + " skipped";
  const int64_t milliseconds = (timing.end - timing.start) / 1'000'000;
  const double seconds = static_cast<double>(milliseconds) * 0.001;
  line += ") in " + formatDecimal(seconds, 2) + " secs...";
  if (std::round(seconds) > 59) line += " [" + formatElapsedTime(timing.start, timing.end) + "]";
  return line;
}

std::string formatPointsLine(double totalPoints, double earnedPoints) {
  std::string line = "Total Points: " + formatDecimal(totalPoints, 2) + "%";
  if (earnedPoints > 0) {
    const auto rounded = static_cast<float>(std::round(earnedPoints * 100) * 0.01);
    line += " (+" + formatDecimal(rounded, 2) + "%)";
  }
  return line + "\n";
}

void saveTemporaryReport(const std::string& runText) {
  const ExamFileStrings& files = examFiles();
  std::string path = files.currentFile + ".temp.startedAt." + sessionTexts().startStamp + ".report";
  // A report that cannot be written here moves to another folder (and says
  // so); no further failure line, as the next question writes it again.
  if (runSettings().examMode)
    saveEncipheredReport(path, runText);
  else
    saveReport(path, runText, false);
}

void runConsoleQuestions(double& totalPoints, int32_t& done, int32_t& right, int32_t questionCount,
                         RunTiming& timing, std::string& runText) {
  runText += "\n\n\n";
  int32_t skippedCount = 0;
  const QuestionList questions = questionList();

  for (const std::shared_ptr<Obj_Block>& question : questions) {
    const RunSettings& run = runSettings();
    if (question->text.empty()) {
      print("\n");
      runText += "\n";
      if (run.writeReport) saveTemporaryReport(runText);
      continue;
    }

    if (nextConsoleKey().empty()) return endRunForLackOfInput();
    clearScreen();
    clearScrollback();

    const bool namesInUse = classListInUse() && !studentsList().names.empty();
    std::string student;
    std::string buffer;
    if (namesInUse) {
      student = nextStudent(studentsList());
      buffer = student + ":\n";
    }
    std::vector<std::string> options;
    buildChoiceQuestion(options, buffer, question);
    print(buffer);
    std::fflush(stdout);
    runText += buffer;
    buffer.clear();

    const bool askedAsChoice = !question->checkWritten || run.mentalMode;
    const double points = question->points;
    QuestionOutcome outcome;
    std::string screen;

    if (askedAsChoice) {
      const KeySequence key = nextConsoleKey();
      if (key.empty()) return endRunForLackOfInput();
      print("\033[2J\033[H");
      const int32_t chosen = key.size() == 1 ? digitKeyValue(key[0]) : 0;
      if (namesInUse) {
        if (!terminalEntryIsOne())
          screen = student + ":\n";
        else if (run.mentalMode)
          print(student + ":\n");
      }
      const bool listed = answerChoiceQuestionConsole(screen, question, options, buffer, runText, chosen, right,
                                                      totalPoints, points, outcome.right, outcome.skipped);
      if (outcome.right) outcome.earned = points;
      if (run.mentalMode) print("\033[1A");
      if ((run.guiMode || !question->wrongOptions.empty()) && !student.empty()) print(student + ":\n");
      print(screen);
      if (options.empty() && !run.guiMode && !run.mentalMode) {
        ++done;
        ++skippedCount;
        timing.end = steadyNanoseconds();
        print(formatProgressLine(done, right, skippedCount, questionCount, timing) + "\n");
      }
      std::fflush(stdout);
      if (!listed) continue;
    } else {
      std::vector<std::string> lines;
      if (!readAnswerLines(lines)) return endRunForLackOfInput();
      if (terminalEntryIsOne()) {
        clearScreen();
        clearScrollback();
        if (!student.empty()) screen = student + ":\n";
        screen += question->text + "\n\n";
      }
      answerWrittenQuestionConsole(screen, lines, outcome.quit, question, buffer, right, points, outcome.right,
                                   outcome.skipped, outcome.earned);
      if (outcome.quit) return;
      if (!screen.empty()) print(screen);
      std::fflush(stdout);
      runText += buffer;
      buffer.clear();
    }

    // Closing: counts, retry queue, info, points and progress.
    const bool flashCard = askedAsChoice && isFlashCard(*question);
    if (outcome.skipped) ++skippedCount;
    if (run.retryMode && !run.mentalMode && !outcome.right && (!run.examMode || outcome.skipped) && !flashCard)
      retryQuestions().push_back(question);
    // A flash card is counted once whatever the answer, as it never comes back.
    if (!run.examMode || !outcome.skipped || flashCard) ++done;
    if (!run.examMode && !classListInUse()) {
      if (!question->info.empty()) buffer += "Info: \n" + question->info + "\n\n";
      if (!question->link.empty()) buffer += "Link: " + question->link + "\n\n";
    }
    if (!run.mentalMode) {
      if (!askedAsChoice) totalPoints += outcome.earned;
      buffer += formatPointsLine(totalPoints, outcome.earned);
      timing.end = steadyNanoseconds();
      buffer += formatProgressLine(done, right, skippedCount, questionCount, timing);
    }
    print(buffer + "\n");
    std::fflush(stdout);
    runText += buffer + "\n";
    if (classListInUse()) countStudentAnswer(outcome.skipped, outcome.earned);
    if (run.writeReport) saveTemporaryReport(runText);
  }
}

}  // namespace qm
