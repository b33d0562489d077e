// The frame that the three question screens share: the per-frame input
// update, the theme keys, the shortcuts and the quit rule, the scanlines, the
// help overlay, submitting by Return or by the button, the exam-mode
// window-leave lines, the free-hand canvas, the captures with their toasts,
// and the present, paced to about 60 frames per second (an idle screen rests
// between its shortcut polls).
//
// Each screen derives from QuestionFrame (no virtual functions) and calls its
// steps from its own frame loop, in this order: beginFrame (steps 1-4), the
// screen's own drawing (the choice and written-answer screens start it with
// drawQuestion, which scrolls a question too long for the room left),
// runShortcuts (5-7), the screen's button and keys, finishFrame (9-15). The frame keeps its own copy of the runner's window
// context and owns the help label (destroy the screen before the renderer).
// Main thread only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/color_themes.h"
#include "gui/exam/frame_rules.h"
#include "gui/exam/gui_question.h"
#include "gui/font_holder.h"
#include "gui/free_hand_canvas.h"
#include "gui/gui_window.h"
#include "gui/text_layout.h"

namespace qm {

/// The three kinds of question screen; each keeps its own capture state.
enum class ScreenKind : int { kChoice = 0, kAnswer = 1, kInfo = 2 };

/// A colour as FontHolder takes it.
uint32_t packRgba(const Rgba& colour);
inline Rgba withAlpha(Rgba colour, uint8_t alpha) {
  colour.a = alpha;
  return colour;
}

inline constexpr const char* kScreenFont = "SourceCodePro-Regular.ttf";

class QuestionFrame {
 public:
  QuestionFrame(const GuiWindow& window, ScreenKind kind);
  QuestionFrame(const QuestionFrame&) = delete;
  QuestionFrame& operator=(const QuestionFrame&) = delete;

  /// The key help, accents folded.
  std::string helpText;
  int initialShortcutDelay = 250;
  /// Set by the caller before run: watch for the student leaving the window.
  bool leaveCheck = false;
  /// A quit shortcut was honoured; run returned at once.
  bool quitRequested = false;
  WindowLeaveWatch leaveWatch;
  /// A theme key ended run; the caller builds the screen again.
  bool themeSwitched = false;
  GuiWindow window;
  /// Capture messages on their way to the toasts.
  std::vector<std::string> messages;
  bool captureVerbose = true;
  bool captureMessages = true;
  /// Where the last frame put the question text, and the first of its
  /// wrapped lines it showed (0 unless the question scrolls).
  SDL_Rect questionArea{0, 0, 0, 0};
  int questionFirstLine = 0;

 protected:
  /// Steps 1-4: size, input, theme keys, clear. False when a theme key
  /// switched the theme (the caller returns without drawing).
  bool beginFrame();
  /// Steps 5-7: shortcuts, quit, scanlines. False when a quit was honoured
  /// (quitRequested is set; the caller returns at once).
  bool runShortcuts();
  /// Step 8 for Return: held, with its timer due, and pressed on this
  /// screen.
  bool returnSubmits();
  /// The Return that was down when the screen appeared is still down.
  bool returnHeldFromBefore() const { return returnFromBefore.held; }
  /// The left button released this frame inside `box`.
  bool buttonReleasedIn(const SDL_Rect& box) const;
  /// Steps 9-15. `windowLog` receives the window-leave lines; null for a
  /// screen that only covers itself and writes none.
  void finishFrame(FreeHandCanvas& canvas, std::string* windowLog);
  /// Draws the wrapped question (layout.text, layout.textLines) in `label`
  /// at the top of the window and returns the bottom of its area: the whole
  /// text when it fits above `heightBelow` pixels that must stay on screen,
  /// else the lines the scroll position shows (moved this frame by the wheel
  /// over the area and the page keys) with a scroll bar beside them.
  int drawQuestion(FontHolder& label, const GuiQuestion& layout, int heightBelow);
  /// The free-hand canvas a run starts with.
  static FreeHandCanvas makeCanvas();
  /// Wraps the question text (beside the button) and the status text (the
  /// whole width) into `layout` for a window `width` pixels wide.
  static void wrapQuestionAndStatus(Fn::Text::TextJustifier& justifier, GuiQuestion& layout,
                                    const std::string& questionText, const std::string& status, int width);

  ScreenKind kind;
  /// Something on the screen moves by itself every frame (the text box's
  /// caret), so no frame is still and the screen never rests.
  bool animated = false;
  /// Theme fields 0 and 1 at construction: clear colour and pen.
  Rgba clearColour;
  Rgba penColour;
  FontHolder helpLabel;

 private:
  void drawHelpOverlay();
  void runCaptures();

  bool appeared = false;
  ReturnFromBefore returnFromBefore;
  uint32_t lastPageStep = 0;
  Rgba scrollBarColour;
};

/// Per-kind capture bookkeeping back to its start (tests).
void resetQuestionFramesForTests();

}  // namespace qm
