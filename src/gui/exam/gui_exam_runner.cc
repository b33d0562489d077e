#include "gui/exam/gui_exam_runner.h"

#include <SDL.h>

#include <cassert>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "gui/exam/answer_screen.h"
#include "gui/exam/option_marks.h"
#include "gui/exam/choice_screen.h"
#include "gui/exam/frame_decisions.h"
#include "gui/exam/info_screen.h"
#include "gui/exam/mental_mode.h"
#include "gui/exam/option_marks.h"
#include "gui/exam/shown_question.h"
#include "gui/exam/theme_keys.h"
#include "gui/exam/upload_wait.h"
#include "gui/exam/window_texts.h"
#include "gui/gui_window.h"
#include "gui/image_manager.h"
#include "gui/input_state.h"
#include "gui/message_screen.h"
#include "gui/renderer_probe.h"
#include "gui/scanline_overlay.h"
#include "gui/video_start.h"
#include "gui/window_fit.h"
#include "gui/window_loop.h"
#include "security/report_files.h"
#include "session/exam_engine.h"
#include "util/text.h"

namespace qm {

namespace {

// The window, its renderer and what its screens carry from one to the next,
// for one run; closed when the run ends.
struct ExamWindow {
  WindowState state;
  WindowLoop loop;
  GuiWindow context;
  ExamWindow() {
    context.state = &state;
    context.loop = &loop;
  }
  ExamWindow(const ExamWindow&) = delete;
  ExamWindow& operator=(const ExamWindow&) = delete;

  ~ExamWindow() {
    // The layout reads through SDL's connection to the display.
    loop.input.useKeyboardOf(nullptr);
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
  screenSizeNow(window.window, window.screenSize);
  window.renderer = createWindowRenderer(window.window, probe.answer());
  if (window.renderer == nullptr) return "Failed to create the renderer...";
  SDL_SetWindowOpacity(window.window, setup.opacity);  // not every driver can; nothing depends on it
  if (setup.maxWidth > 0 && setup.maxHeight > 0)
    SDL_SetWindowMaximumSize(window.window, setup.maxWidth, setup.maxHeight);
  const Rgba background = window.state->theme().backgroundColor;
  SDL_SetRenderDrawColor(window.renderer, background.r, background.g, background.b, background.a);
  SDL_RenderClear(window.renderer);
  return {};
}

bool openWindow(const GuiExamSetup& setup, ExamWindow& exam, RendererProbe& probe) {
  GuiWindow& window = exam.context;
  window.scanlinesOn = true;
  window.scanlineIntensity = window.state->scanlineIntensity;
  window.errorText = makeWindow(setup, window, probe);
  if (!window.errorText.empty()) {
    std::fputs(window.errorText.c_str(), stdout);
    std::fflush(stdout);
    return false;
  }
  SDL_SetRenderDrawBlendMode(window.renderer, SDL_BLENDMODE_BLEND);
  window.loop->input.useKeyboardOf(window.window);
  return true;
}

// Between two screens: the keys that ended one must not act on the next.
void settleInput(InputState& input) {
  waitForSubmitRelease(input);
  input.startNewScreen();
}

// A question screen that watches for the student leaving the window (in exam
// mode; the screen knows when).
template <typename Screen>
std::unique_ptr<Screen> makeScreen(GuiWindow& window, const ExamTurn& turn) {
  auto screen = std::make_unique<Screen>(window, turn);
  screen->leaveCheck = true;
  return screen;
}

// What the window made of one question asked: the engine's result, or
// that the student quit before the answer was handed in.
struct AskedQuestion {
  TurnResult result;
  bool quit = false;
};

AskedQuestion askWritten(GuiWindow& window, ExamEngine& engine, const ExamTurn& turn) {
  AskedQuestion asked;
  TypedAnswer typed = promptWrittenAnswerGui(window, turn);
  if (typed.quit) {
    asked.quit = true;
    return asked;
  }
  asked.result = engine.answerWritten(turn, splitByString(typed.text, "\n"), typed.windowLog);
  asked.quit = asked.result.quit;
  return asked;
}

AskedQuestion askChoice(GuiWindow& window, ExamEngine& engine, const ExamTurn& turn) {
  AskedQuestion asked;
  auto screen = makeScreen<ChoiceScreen>(window, turn);
  std::string windowLog;
  screen->run(windowLog);
  asked.quit = screen->quitRequested;
  if (asked.quit) return asked;
  asked.result = engine.answerChoice(turn, chosenOption(screen->selection), windowLog);
  asked.result.verdict = "\n" + asked.result.verdict;
  return asked;
}

// An information page has nothing to ask: the page after it is the page.
// What the window notes of it is why its picture cannot be read, as a
// question screen would note it.
AskedQuestion readInformation(ExamEngine& engine, const ExamTurn& turn) {
  AskedQuestion asked;
  asked.result = engine.pageRead(turn, pictureReadError(turn.question->image));
  asked.result.verdict = "\n" + asked.result.verdict;
  return asked;
}

// Asks the engine's questions until none is left or the student quits.
void askQuestions(GuiWindow& window, ExamEngine& engine) {
  bool first = true;
  while (const std::optional<ExamTurn> turn = engine.next()) {
    if (turn->kind == QuestionKind::kNoText) continue;
    if (!first) settleInput(window.loop->input);
    first = false;
    engine.questionShown(*turn);
    AskedQuestion asked;
    if (turn->kind == QuestionKind::kWritten)
      asked = askWritten(window, engine, *turn);
    else if (turn->kind == QuestionKind::kInformation)
      asked = readInformation(engine, *turn);
    else
      asked = askChoice(window, engine, *turn);
    if (asked.quit) {
      engine.stop();
      break;
    }
    // The verdict is decided: the temporary report holds it before the page
    // shows, so a run cut while the student reads it loses nothing.
    const std::string moved = engine.temporaryReportDue() ? engine.saveTemporaryReport() : std::string();

    settleInput(window.loop->input);
    auto info = makeScreen<InfoScreen>(window, *turn);
    info->run(asked.result.verdict, "NEXT!", asked.result.pointsText, false);
    if (info->quitRequested) break;

    // The student at the window has to see it, not only the terminal behind.
    if (!moved.empty()) {
      settleInput(window.loop->input);
      showMessageScreen(nullptr, moved, &window, window.state->theme().backgroundColor, "");
    }
  }
}

// The end of a run that asked questions: the closing text, the final report
// and the uploads, and the closing screen; what became of the final report
// and of the report kept for the server goes to `end`.
void closeRun(GuiWindow& window, ExamEngine& engine, const Rgba& closingColour, WindowRunEnd& end) {
  const ClosingTexts closing = engine.closing();
  // What the closing screen shows: the closing text with the final grade
  // alone, after what the terminal behind says of the final report (where it
  // went, or that it went nowhere, and in an exam that both files go to the
  // examiner): the student at the window sees no standard output.
  std::string closingScreen = closing.screen;
  std::optional<FinalReport> final = engine.finish(closing);
  if (final) {
    std::string said = final->said;
    while (said.ends_with('\n')) said.pop_back();
    if (window.exam && final->saved) said += "\n" + std::string(kSendBothReports);
    if (!final->saved) said += "\n" + std::string(kCallTheTeacher);
    closingScreen = said + "\n\n" + closingScreen;
  }
  const UploadWaitEnd uploads = waitForUploadsInWindow(window, final ? final->said : std::string());
  closingScreen = uploads.said + closingScreen;
  showMessageScreen(nullptr, closingScreen, &window, closingColour, "");
  std::printf("%s\n", closing.text.c_str());
  std::fflush(stdout);
  end.finalReport = std::move(final);
  end.keptReportLost = uploads.keptReportLost;
}

}  // namespace

WindowRunEnd runGuiExam(const GuiExamSetup& setup, const LoadedExam& exam, RunTiming& timing, ExamRunState state) {
  const RunSettings& run = exam.run;
  // Asked before SDL is initialised here, so that a renderer this process
  // would only drop is never loaded; the answer is taken when the renderer
  // is made.
  RendererProbe probe;
  if (!startVideo()) return {};
  ExamWindow examWindow;
  examWindow.state.clocks = state.clocks;
  if (!openWindow(setup, examWindow, probe)) return {};
  GuiWindow& window = examWindow.context;
  window.exam = run.examMode;
  window.cheaterReports = run.cheaterReports;
  window.examByFile = blockAsksExam(exam.config);

  showMessageScreen(nullptr, exam.intro, &window, window.state->theme().backgroundColor, "");
  ExamEngine engine(kWindowPresentation, run, exam.questions, exam.intro, exam.questionCount, timing,
                    std::move(state));
  WindowRunEnd end;
  end.ran = true;
  if (run.mentalMode) {
    runMentalModeGui(engine, window);
    assert(engine.protocolFault().empty());
    return end;
  }
  askQuestions(window, engine);
  closeRun(window, engine, setup.closingColour, end);
  assert(engine.protocolFault().empty());
  return end;
}

WindowRunEnd runExamInWindow(const LoadedExam& exam, RunTiming& timing, ExamRunState state) {
  const WindowRunEnd end = runGuiExam(makeGuiExamSetup(), exam, timing, std::move(state));
  if (!end.ran) SDL_Quit();
  return end;
}

void showStopInWindow(const std::string& why) {
  RendererProbe probe;
  if (!startVideo()) return;
  {
    ExamWindow stop;
    if (openWindow(makeGuiExamSetup(), stop, probe))
      showMessageScreen(nullptr, why, &stop.context, stop.state.theme().backgroundColor, "");
  }
  SDL_Quit();
}

}  // namespace qm
