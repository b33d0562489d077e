#include "gui/exam/gui_exam_runner.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "config/report_place.h"
#include "config/settings.h"
#include "gui/exam/answer_screen.h"
#include "gui/exam/choice_rules.h"
#include "gui/exam/choice_screen.h"
#include "gui/exam/frame_rules.h"
#include "gui/exam/gui_question.h"
#include "gui/exam/info_screen.h"
#include "gui/exam/mental_mode.h"
#include "gui/exam/theme_keys.h"
#include "gui/exam/upload_wait.h"
#include "gui/exam/window_texts.h"
#include "gui/gui_window.h"
#include "gui/input_state.h"
#include "gui/message_screen.h"
#include "gui/renderer_probe.h"
#include "gui/scanline_overlay.h"
#include "gui/video_start.h"
#include "gui/window_fit.h"
#include "security/report_files.h"
#include "session/exam_engine.h"
#include "util/accents.h"
#include "util/clock_seeded_shuffle.h"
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
  if (!videoShowsWindows()) return "Failed to create a window...";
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

// A student's name as the window shows it.
std::string withoutAccents(std::string name) {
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

bool runGuiExam(GuiExamSetup& setup, ArgumentMap& args, const std::string& introText, int32_t questionCount,
                RunTiming& timing) {
  // Asked before SDL is initialised here, so that a renderer this process
  // would only drop is never loaded; the answer is taken when the renderer
  // is made.
  RendererProbe probe;
  if (!startVideo()) return false;
  ExamWindow exam;
  if (!openWindow(setup, exam, probe)) return false;
  GuiWindow& window = exam.context;

  showMessageScreen(nullptr, introText, &window, currentTheme().backgroundColor, "");
  GuiQuestionSources sources;
  loadGuiQuestions(setup.questions, &sources);
  GuiQuestionKeys keys;
  QuestionList asked = questionsInKeyOrder(sources, keys);
  ExamEngine engine(kWindowRules, std::move(asked), introText, questionCount, timing);

  const RunSettings& settings = runSettings();
  if (settings.mentalMode) {
    runMentalModeGui(setup.questions, keys, engine, window);
    std::fputs("\n\nFinito!\nBye Bye!!!\n", stdout);
    return true;
  }

  std::string pointsText;
  std::unique_ptr<InfoScreen> info;
  std::optional<ExamTurn> turn = engine.next();
  while (turn) {
    GuiQuestion& record = setup.questions.at(keys.at(turn->question.get()));
    const std::vector<std::string> rightTexts = rightOptionTexts(record);
    if (settings.shuffleOptions) clockSeededShuffle(record.options);
    reflagRightOptions(record, rightTexts);

    GuiQuestion question = record;
    question.text = questionTextFor(question.text, withoutAccents(turn->student));
    engine.report() += question.text + "\n";

    std::string windowLog, resultText;
    AnswerOutcome outcome;
    if (question.checkWritten) {
      std::unique_ptr<AnswerScreen> slot;
      std::string typed;
      bool quit = false, done = false;
      promptWrittenAnswerGui(window, slot, question, typed, windowLog, quit, done);
      collapseBlanks(typed);
      const WrittenVerdict verdict = engine.judgeWritten(*turn->question, splitByString(typed, "\n"));
      const VerdictTexts texts = writtenVerdictTexts(verdict, kWindowWrittenLayout);
      resultText += texts.screen;
      engine.report() += texts.report;
      if (quit || verdict.quit) {
        engine.stop();
        break;
      }
      outcome = verdict.outcome;
    } else {
      auto screen = makeScreen<ChoiceScreen>(window, question);
      screen->run(windowLog);
      // Judged against this question's own record, whatever other question
      // shares its text.
      const ChoiceVerdict verdict =
          engine.judgeChoice(*turn->question, question.options, chosenOption(screen->selection));
      const VerdictTexts texts = windowChoiceTexts(verdict);
      resultText += "\n" + texts.screen;
      engine.report() += texts.report;
      if (screen->quitRequested) break;
      outcome = verdict.outcome;
    }

    engine.record(turn->question, outcome);
    pointsText = engine.pointsAndProgress(outcome.earned);
    engine.report() += reportPointsBlock(question.info, pointsText, settings.examMode);
    // The verdict is decided: the temporary report holds it before the page
    // shows, so a run cut while the student reads it loses nothing.
    engine.report() += windowInfoBlock(windowLog);
    const std::string reportFolder = reportPlace().folder;
    engine.saveTemporaryReport();

    settleInput();
    info = makeScreen<InfoScreen>(window, question);
    info->run(resultText, "NEXT!", pointsText, false);
    if (info->quitRequested) break;

    // The student at the window has to see it, not only the terminal behind.
    if (reportPlace().folder != reportFolder) {
      settleInput();
      showMessageScreen(nullptr, reportPlace().movedNotice, &window, currentTheme().backgroundColor, "");
    }

    turn = engine.next();
    if (!turn) break;
    settleInput();
    info.reset();
  }

  info.reset();
  std::optional<std::string> hiScores = engine.closingHiScores(args);
  if (hiScores) stripAccents(*hiScores);
  const std::string endedAt = formatNow("%Y-%m-%d %H:%M:%S");
  const std::string closing = closingText(endedAt, pointsText, hiScores);

  // What the closing screen shows: the closing text with the final grade
  // alone, after what the terminal behind says of the final report (where it
  // went, or that it went nowhere, and in an exam that both files go to the
  // examiner): the student at the window sees no standard output.
  std::string closingScreen =
      closingText(endedAt, closingPointsText(engine.tally().totalPoints, pointsText), hiScores);
  if (const std::optional<FinalReport> final = engine.finish(closing)) {
    std::string said = final->said;
    while (said.ends_with('\n')) said.pop_back();
    if (settings.examMode && final->saved) said += "\n" + std::string(kSendBothReports);
    closingScreen = said + "\n\n" + closingScreen;
  }
  closingScreen = waitForUploadsInWindow(window) + closingScreen;
  showMessageScreen(nullptr, closingScreen, &window, setup.closingColour, "");
  std::printf("%s\n", closing.c_str());
  std::fflush(stdout);
  return true;
}

bool runExamInWindow(ArgumentMap& args, const std::string& introText, int32_t questionCount, RunTiming& timing) {
  GuiExamSetup setup = makeGuiExamSetup();
  if (runGuiExam(setup, args, introText, questionCount, timing)) return true;
  SDL_Quit();
  return false;
}

}  // namespace qm
