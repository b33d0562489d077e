// The written-answer question screen and the prompt that asks a written
// question through it.
//
// AnswerScreen shows the question, a status line, the question's image and
// a text box filling the rest of the window, with a button that reads
// "SKIP!" while the answer is blank and "SUBMIT!" once it holds anything
// else. Return starts a new line; Ctrl+Return or the button hands the answer
// in (a Return still held from the screen before does neither).
// One screen serves one run; the box starts at the window's answer font size
// and leaves the size it ends at there. A theme switch recolours it and starts the text
// box again on the typed text, trimmed as carriedStartText says. The screen
// owns its labels and image texture; destroy it before the renderer. Main
// thread only.
#pragma once

#include <SDL.h>

#include <string>

#include "gui/exam/question_frame.h"
#include "gui/exam/question_layout.h"
#include "gui/font_holder.h"
#include "gui/gui_window.h"
#include "gui/text_layout.h"
#include "session/exam_engine.h"

namespace qm {

class AnswerScreen : public QuestionFrame {
 public:
  /// Asks the question of `turn` for a typed answer.
  AnswerScreen(const GuiWindow& window, const ExamTurn& turn);
  ~AnswerScreen();

  /// The frame loop, until the answer is handed in or a quit is honoured.
  /// Appends the image loader's message and the
  /// window-leave lines to windowLog.
  void run(std::string& windowLog);

  /// In: the text the box starts with. During the run: the text the box
  /// showed last frame, which decides the button's label.
  std::string answerText;
  /// The text being edited.
  std::string editText;
  /// The wrapped texts and their sizes of the last frame.
  QuestionLayout layout;
  /// Where the last frame put the answer box.
  SDL_Rect textBox{0, 0, 0, 0};

 private:
  struct AnswerBox;

  // One frame's steps, in their order.

  /// A theme switch: the labels in its colours, and the box started again
  /// on the typed text.
  void switchTheme(AnswerBox& box);
  /// Lays the question, the status line, the image and the answer box out
  /// in the window as it is now.
  void layOut(Fn::Text::WrapCache& wraps, AnswerBox& box);
  /// The screen's keys and its button: the box takes the presses before a
  /// Ctrl+Return, and the button's text follows what the box showed last
  /// frame. Whether the answer is handed in.
  bool takeInput(AnswerBox& box);
  /// What the frame shows, in the layer's keys.
  void noteFrame(const AnswerBox& box);
  /// Draws the frame's part of the screen (the caret only when `moving`).
  void paint(AnswerBox& box, bool moving);

  const ExamTurn turn;
  /// The question text as the window shows it.
  const std::string questionText;
  FontHolder questionLabel;
  FontHolder statusLabel;
  FontHolder buttonLabel;
  SDL_Texture* imageTexture = nullptr;
  SDL_Rect imageSource{0, 0, 0, 0};
  std::string statusText;
  /// What the frame shows besides the text box: the image's place and the
  /// button's text.
  SDL_Rect imageBox{0, 0, 0, 0};
  std::string buttonText;
};

/// What the student handed in on an answer screen.
struct TypedAnswer {
  std::string text;
  /// The image loader's message and the window-leave lines.
  std::string windowLog;
  /// A quit shortcut ended the screen.
  bool quit = false;
};

/// Runs `screen` until the answer is handed in or a quit is honoured; in
/// exam mode the screen watches for the student leaving the window.
TypedAnswer answerOn(AnswerScreen& screen);

/// Asks a written question on an answer screen of its own.
TypedAnswer promptWrittenAnswerGui(GuiWindow& window, const ExamTurn& turn);

/// The text a box started again after a theme switch holds: line ends
/// normalised, every line trimmed, leading empty lines dropped (inner ones
/// kept).
std::string carriedStartText(const std::string& carried);

/// The answer holds something besides blanks, line breaks and NUL bytes.
bool answerHasContent(const std::string& text);

}  // namespace qm
