#include "gui/exam/gui_exam_runner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "config/settings.h"
#include "gui/exam/answer_screen.h"
#include "gui/exam/choice_rules.h"
#include "gui/exam/choice_screen.h"
#include "gui/exam/exam_tally.h"
#include "gui/exam/frame_rules.h"
#include "gui/exam/gui_question.h"
#include "gui/exam/info_screen.h"
#include "gui/exam/mental_mode.h"
#include "gui/exam/theme_keys.h"
#include "gui/gui_clock.h"
#include "gui/gui_window.h"
#include "gui/input_state.h"
#include "gui/message_screen.h"
#include "gui/renderer_probe.h"
#include "gui/scanline_overlay.h"
#include "gui/video_start.h"
#include "gui/window_fit.h"
#include "security/report_files.h"
#include "session/choice_answers.h"
#include "session/config_entries.h"
#include "session/console_questions.h"
#include "session/students.h"
#include "session/uploads.h"
#include "session/written_answers.h"
#include "util/accents.h"
#include "util/clock.h"
#include "util/clock_seeded_shuffle.h"
#include "util/float_range.h"
#include "util/text.h"
#include "util/time_format.h"

namespace qm {

namespace {

// The window and its renderer for one run; closed when the run ends.
struct ExamWindow {
  GuiWindow context;

  ~ExamWindow() {
    // The overlay cache holds a texture of this renderer.
    releaseOverlayTextures();
    if (context.renderer != nullptr) SDL_DestroyRenderer(context.renderer);
    if (context.window != nullptr) SDL_DestroyWindow(context.window);
  }
};

// Makes the window and its renderer; the error text when either cannot be
// made.
std::string makeWindow(const GuiExamSetup& setup, GuiWindow& window, RendererProbe& probe) {
  // Without a display SDL falls back to its offscreen driver: a window that
  // nobody can see would hold the exam for ever, so it counts as none.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "offscreen") == 0) return "Failed to create a window...";
  const uint32_t flags = setup.fullscreen ? static_cast<uint32_t>(SDL_WINDOW_FULLSCREEN) : setup.windowFlags;
  // Inside the screen, however small: the button and the scrolling must be
  // where the student sees them.
  window.window = createWindowOnScreen(setup.title, SDL_Rect{setup.x, setup.y, setup.width, setup.height},
                                       SDL_Point{setup.minWidth, setup.minHeight}, flags);
  if (window.window == nullptr) return "Failed to create a window...";
  window.renderer = createWindowRenderer(window.window, probe.answer());
  if (window.renderer == nullptr) return "Failed to create the renderer...";
  SDL_SetWindowOpacity(window.window, setup.opacity);  // not every driver can; nothing depends on it
  if (setup.maxWidth > 0 && setup.maxHeight > 0)
    SDL_SetWindowMaximumSize(window.window, setup.maxWidth, setup.maxHeight);
  const Rgba background = currentTheme().backgroundColor;
  SDL_SetRenderDrawColor(window.renderer, background.r, background.g, background.b, background.a);
  SDL_RenderClear(window.renderer);
  return {};
}

bool openWindow(const GuiExamSetup& setup, ExamWindow& exam, RendererProbe& probe) {
  GuiWindow& window = exam.context;
  window.verbose = false;
  window.scanlinesOn = true;
  window.scanlineIntensity = scanlineIntensity();
  window.errorText = makeWindow(setup, window, probe);
  if (!window.errorText.empty()) {
    std::fputs(window.errorText.c_str(), stdout);
    std::fflush(stdout);
    return false;
  }
  SDL_SetRenderDrawBlendMode(window.renderer, SDL_BLENDMODE_BLEND);
  return true;
}

// Between two screens: the keys that ended one must not act on the next.
void settleInput() {
  waitForSubmitRelease();
  getInputState()->startNewScreen();
}

std::string nextStudentName() {
  if (!classListInUse()) return {};
  StudentsList& list = studentsList();
  if (list.names.empty()) return {};
  std::string name = nextStudent(list);
  stripAccents(name);
  return name;
}

// A question screen that watches for the student leaving the window (in exam
// mode; the screen knows when).
template <typename Screen>
std::unique_ptr<Screen> makeScreen(GuiWindow& window, const GuiQuestion& question) {
  auto screen = std::make_unique<Screen>(window, question);
  screen->leaveCheck = true;
  return screen;
}

}  // namespace

bool runGuiExam(GuiExamSetup& setup, ArgumentMap& args, std::string& reportText, std::string& introText,
                int32_t& questionCount, RunTiming& timing) {
  // Signals keep the actions the program gave them, as in the terminal:
  // SIGINT ends a practice run and is ignored in an exam, SIGTERM and SIGHUP
  // end any run (its temporary report stays). SDL would turn SIGINT and
  // SIGTERM into quit requests.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Asked before SDL is initialised here, so that a renderer this process
  // would only drop is never loaded; the answer is taken when the renderer
  // is made.
  RendererProbe probe;
  if (!startVideo()) return false;
  ExamWindow exam;
  if (!openWindow(setup, exam, probe)) return false;
  GuiWindow& window = exam.context;

  showMessageScreen(nullptr, introText, &window, currentTheme().backgroundColor, "");
  std::string report = introText;
  reportText += introText;
  introText.clear();
  GuiQuestionSources sources;
  loadGuiQuestions(setup.questions, &sources);

  const RunSettings& settings = runSettings();
  if (settings.mentalMode) {
    runMentalModeGui(setup, window, reportText, introText);
    std::fputs("\n\nFinito!\nBye Bye!!!\n", stdout);
    return true;
  }

  // Keys in ascending order: the order of the question list.
  std::deque<int32_t> keyOrder;
  for (const auto& entry : setup.questions) keyOrder.push_back(entry.first);
  std::sort(keyOrder.begin(), keyOrder.end());

  ExamTally tally;
  std::string pointsText;
  std::unique_ptr<InfoScreen> info;
  while (!setup.questions.empty()) {
    const int32_t key = keyOrder.front();
    GuiQuestion& record = setup.questions.at(key);
    const std::vector<std::string> rightTexts = rightOptionTexts(record);
    if (settings.shuffleOptions) clockSeededShuffle(record.options);
    reflagRightOptions(record, rightTexts);

    GuiQuestion question = record;
    question.text = questionTextFor(question.text, nextStudentName());
    report += question.text + "\n";

    std::string windowLog, resultText;
    QuestionOutcome outcome;
    bool quit = false;
    if (question.checkWritten) {
      std::unique_ptr<AnswerScreen> slot;
      std::string typed;
      bool done = false;
      promptWrittenAnswerGui(window, slot, question, typed, windowLog, quit, done);
      collapseBlanks(typed);
      std::vector<std::string> lines = splitByString(typed, "\n");
      bool typedQuit = false;
      checkWrittenAnswer(lines, question.writtenAnswers, report, outcome.gained, typedQuit, resultText,
                         static_cast<double>(question.points), outcome.right, outcome.skipped);
      if (quit || typedQuit) break;
    } else {
      auto screen = makeScreen<ChoiceScreen>(window, question);
      screen->run(windowLog);
      int32_t chosen = chosenOption(screen->selection);
      outcome.withoutOptions = question.options.empty();
      if (chosen < 0 || outcome.withoutOptions) {
        chosen = -1;
        outcome.skipped = true;
      } else {
        outcome.right = question.rightFlags[static_cast<size_t>(chosen)];
        outcome.gained = outcome.right ? static_cast<double>(question.points) : 0.0;
      }
      resultText += "\n";
      // Judged against this question's own record, whatever other question
      // shares its text.
      evaluateChoiceGui(sources.at(key), question.options, chosen, resultText, report, outcome.right,
                        outcome.skipped);
      if (screen->quitRequested) break;
    }

    if (classListInUse()) countStudentAnswer(outcome.skipped, outcome.gained);
    const bool questionDone = countGuiAnswer(tally, outcome, settings.retryMode, settings.examMode);
    timing.end = steadyNanoseconds();
    pointsText = formatPointsText(tally, outcome.gained, questionCount, timing);
    report += reportPointsBlock(question.info, pointsText, settings.examMode);

    settleInput();
    info = makeScreen<InfoScreen>(window, question);
    info->run(resultText, "NEXT!", pointsText, false);
    if (info->quitRequested) break;

    report += windowInfoBlock(windowLog);
    if (questionDone)
      setup.questions.erase(key);
    else
      keyOrder.push_back(key);
    keyOrder.pop_front();
    if (settings.writeReport) {
      const std::string reportFolder = reportPlace().folder;
      saveTemporaryReport(report);
      // The student at the window has to see it, not only the terminal behind.
      if (reportPlace().folder != reportFolder) {
        settleInput();
        showMessageScreen(nullptr, reportPlace().movedNotice, &window, currentTheme().backgroundColor, "");
      }
    }

    if (setup.questions.empty()) break;
    settleInput();
    info.reset();
    if (tally.done >= questionCount && !settings.retryMode) break;
  }

  info.reset();
  std::string hiScores = formatHiScores();
  stripAccents(hiScores);
  timing.end = steadyNanoseconds();
  const bool classList = !optionValue(args, "--students").empty();
  introText += closingText(formatNow("%Y-%m-%d %H:%M:%S"), pointsText, hiScores, classList);

  // What the closing screen shows: the closing text, after the line that
  // says where the final report went when it is not beside the exam, or that
  // it went nowhere (the student at the window sees no standard output).
  std::string closingScreen = introText;
  if (settings.writeReport) {
    report += introText;
    std::string said;
    if (!saveFinalReport(report, &said) || !reportPlace().folder.empty()) {
      while (said.ends_with('\n')) said.pop_back();
      closingScreen = said + "\n\n" + introText;
    }
  }

  examGrade() = clampToFloat(tally.totalPoints);
  startGradeUpload();
  startReportUpload(report);
  showMessageScreen(nullptr, closingScreen, &window, setup.closingColour, "");
  std::printf("%s\n", introText.c_str());
  std::fflush(stdout);
  return true;
}

bool runExamInWindow(ArgumentMap& args, std::string& reportText, std::string& introText, int32_t& questionCount,
                     RunTiming& timing) {
  GuiExamSetup setup = makeGuiExamSetup();
  if (runGuiExam(setup, args, reportText, introText, questionCount, timing)) return true;
  SDL_Quit();
  return false;
}

}  // namespace qm
