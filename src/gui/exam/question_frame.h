// The frame that the three question screens share: the per-frame input
// update, the theme keys, the shortcuts and the quit rule, the scanlines, the
// help overlay, submitting by Return or by the button, the exam-mode
// window-leave lines, the free-hand canvas, the captures with their toasts,
// and the present, paced to about 60 frames per second (an idle screen rests
// between its shortcut polls).
//
// The help overlay shows the key help wrapped to its box, each line that
// goes on starting under its text; a help longer than its box scrolls by the
// wheel and the page keys while it shows (the page under it then stays
// still), with a scroll bar at the box's right edge. Forced over an exam's
// window the student left, it says first to bring the pointer back, and that
// keys are not taken meanwhile. A refused request to close an exam's window
// (its close button, Alt+F4, Ctrl+W) is answered by a notice of how an exam
// ends.
//
// Each screen derives from QuestionFrame (no virtual functions). Its frame
// loop first changes the frame's state, then draws it, in this order:
//   beginFrame     the window's size, this frame's input, the theme keys;
//   the screen's layout, which starts with layOutQuestion (it scrolls a
//                  question too long for the room left), and its mouse
//                  rules;
//   runShortcuts   the shortcuts, the quit rule, the scanlines' switch;
//   the screen's button and keys (returnSubmits for Return);
//   stepFrameEnd   the window-leave watch, the canvas, the toasts' expiry;
//   showFrame      the drawing: the clear, the screen's own part through its
//                  paint function, the help overlay, the canvas, the
//                  captures, the toasts and the scanlines; then the present
//                  and the pacing.
//
// showFrame keeps the still part of the frame in a StaticLayer: the screen
// puts into stillKey everything its paint draws without the moving parts
// that can change, and into movingRects the rectangles of what moves by
// itself (the caret, a hover highlight), with what those show in movingKey.
// A frame that would show exactly what the window already shows is not
// drawn again. Frames in which a capture may read the window are drawn
// directly, the capture taken between the canvas and the toasts.
//
// The frame keeps its own copy of the runner's window context and owns the
// help label and the layer (destroy the screen before the renderer). Main
// thread only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/color_themes.h"
#include "gui/button_click.h"
#include "gui/exam/frame_decisions.h"
#include "gui/exam/question_layout.h"
#include "gui/font_holder.h"
#include "gui/free_hand_canvas.h"
#include "gui/gui_window.h"
#include "gui/static_layer.h"
#include "gui/text_layout.h"

namespace qm {

/// The three kinds of question screen; each keeps its own capture state in
/// the window's loop.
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

  /// The runner's window context, copied.
  GuiWindow window;

  // Set by the caller before run.

  /// Watch for the student leaving the window.
  bool leaveCheck = false;

  // What the frames decided, for the caller and the screen to read; only
  // the frame writes them.

  /// A quit shortcut was honoured; run returned at once.
  bool quitRequested = false;
  /// A theme key switched the theme in this frame: the frame draws in the
  /// new colours from now on, and the screen gives them to its labels.
  bool themeSwitched = false;
  /// Where the last frame put the question text, and the first of its
  /// wrapped lines it showed (0 unless the question scrolls).
  SDL_Rect questionArea{0, 0, 0, 0};
  int questionFirstLine = 0;

  // Set by the screen each frame before layOutQuestion.

  /// What stays under the question does not fit beside enough of it: the
  /// whole page scrolls, pageOffset pixels of it off the window's top
  /// (scrollPage moves it).
  bool pageScrolls = false;
  int pageOffset = 0;

  /// Draws the frame being shown once more from the state it was drawn
  /// from, through the layer (or directly while layers are off), without
  /// presenting it. Only from inside the frame's pacing delay, while the
  /// frame is shown (tests compare the two ways); otherwise nothing.
  void redrawFrame();
  /// The layer the frames go through (tests, benchmarks).
  const StaticLayer& frameLayer() const { return layer; }

 protected:
  /// The frame's start: size, input, theme keys (each press of F11 or F12
  /// steps the theme once and is taken out of the frame's presses); empties
  /// the frame's keys.
  void beginFrame();
  /// Shortcuts, quit (a close request from the window manager counts as the
  /// quit shortcut), scanlines. The shortcuts' presses are
  /// taken out of the frame's presses, and so is every press while the help
  /// covers the screen: what is left is the screen's. False when a quit was
  /// honoured (quitRequested is set; the caller returns at once).
  bool runShortcuts();
  /// The submit key, for one of the frame's presses: a fresh Return (or
  /// keypad Enter) whose timer allows it.
  bool returnSubmits(const KeyPress& press);
  /// The left button released this frame inside `box`, the screen's
  /// button, ending a click the page takes (see ButtonClick: pressed on
  /// this page, in a multiple click begun here once the page had been up
  /// for kButtonGuardMs, so that no click of a double or triple click on
  /// the page before reaches it); a theme switch leaves it as ready as it
  /// was. A left press made with the canvas's drawing key held (Left Ctrl)
  /// draws, and its release is no click.
  bool buttonClicked(const SDL_Rect& box) const;
  /// The same for a page that any click leaves (a card): any mouse button
  /// pressed and let go anywhere on it, by the same rule.
  bool pageClicked() const { return leftClickTaken || middleClickTaken || rightClickTaken; }
  /// This frame's release of the left (right) button ends a click the page
  /// takes, by the same rule, wherever the pointer is: an option under the
  /// pointer takes it.
  bool leftClicked() const { return leftClickTaken; }
  bool rightClicked() const { return rightClickTaken; }
  /// The place in its multiple click of the click leftClicked (rightClicked)
  /// ends: 1 for a single click or the first of a double one, 2 for the
  /// second...
  int leftClickPlace() const { return leftClick.place; }
  int rightClickPlace() const { return rightClick.place; }
  /// The frame's end without drawing: the window-leave watch (which decides
  /// whether the help overlay covers the screen) and the canvas; also drops
  /// the toasts that have expired. `windowLog` receives the window-leave
  /// lines; null for a screen that only covers itself and writes none.
  void stepFrameEnd(FreeHandCanvas& canvas, std::string* windowLog);
  /// Draws the frame (the clear, `paintScreen`, the help overlay, the
  /// canvas, the captures, the toasts, the scanlines), presents it and
  /// paces. `paintScreen(moving)` draws the screen's part from the state its
  /// frame left, the moving parts only with `moving`, inside the renderer's
  /// clip rectangle. stillKey, movingRects and movingKey must be complete
  /// (see the header comment).
  void showFrame(const FreeHandCanvas& canvas, const std::function<void(bool moving)>& paintScreen);
  /// Lays the wrapped question (layout.text, layout.textLines) out at the
  /// top of the window and returns the bottom of its area: the whole text
  /// when it fits above `heightBelow` pixels that must stay on screen, else
  /// the lines the scroll position shows (moved this frame by the wheel over
  /// the area and, unless `pageKeys` is false, the page keys) with a scroll
  /// bar beside them. On a page that scrolls as a whole (pageScrolls): the
  /// whole question, in page coordinates, for scrollPage to move. Notes
  /// what it shows in stillKey.
  int layOutQuestion(const QuestionLayout& layout, int heightBelow, bool pageKeys = true);
  /// On a page that scrolls as a whole: moves pageOffset by the wheel
  /// anywhere on the window and the page keys, within what a content ending
  /// at `contentBottom` (page coordinates) leaves, moves the question's area
  /// with it and notes the scroll bar; returns the offset, which the screen
  /// takes off the rest of its page. 0, and nothing moves, otherwise.
  int scrollPage(int contentBottom);
  /// Draws the question as layOutQuestion laid it out, in `label`.
  void paintQuestion(FontHolder& label);
  /// Draws `source` of the question's image scaled into `box` (nothing for
  /// no texture), only where the clip rectangle lets it show at all: SDL's
  /// software renderer gives a clipped scaled copy other pixels.
  void paintImage(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& box);
  /// The free-hand canvas a run starts with.
  static FreeHandCanvas makeCanvas();
  /// Wraps the question text (beside the button) and the status text (the
  /// whole width, or beside the button too when `besideButton`) into
  /// `layout` for a window `width` pixels wide; a wrap already made comes
  /// from `wraps`.
  static void wrapQuestionAndStatus(Fn::Text::WrapCache& wraps, QuestionLayout& layout,
                                    const std::string& questionText, const std::string& status, int width,
                                    bool besideButton = false);

  ScreenKind kind;
  /// Something on the screen moves by itself every frame (the text box's
  /// caret), so no frame is still and the screen never rests.
  bool animated = false;
  FontHolder helpLabel;
  /// What this frame's still part shows that can change (the screen's part;
  /// showFrame adds the frame's own).
  LayerKey stillKey;
  /// The rectangles of what moves by itself, and what they show.
  std::vector<SDL_Rect> movingRects;
  LayerKey movingKey;

 private:
  void drawHelpOverlay();
  /// Wraps the help to its box in the window as it is now (once per size),
  /// keeps the first line shown where the box stays full and places the
  /// scroll bar's thumb.
  void layOutHelp();
  /// While the help shows: the wheel and the page keys move it.
  void scrollHelp();
  void runCaptures();
  /// A capture may read the window this frame: a chord seen held has been
  /// let go, or a recording runs (Left Ctrl held alone reads nothing).
  bool capturesMayRead() const;
  /// The whole frame from the clear to the scanlines, with the capture step
  /// between the canvas and the toasts when `captures`.
  void paintFrame(bool moving, bool captures);
  /// The frame through the layer: its still part, then the moving parts;
  /// over the frame the window shows, only what changed, when `overShown`.
  void drawThroughLayer(bool overShown = false);
  /// The window already shows exactly this frame.
  bool windowShowsFrame() const;

  /// The key help, accents folded.
  const std::string helpText;
  WindowLeaveWatch leaveWatch;
  bool appeared = false;
  bool pointerAsked = false;
  /// Each mouse button's clicks, and whether this frame's release ends one
  /// the page takes (decided in beginFrame).
  ButtonClick leftClick, middleClick, rightClick;
  bool leftClickTaken = false, middleClickTaken = false, rightClickTaken = false;
  /// The left button went down with the drawing key held: a stroke.
  bool leftPressDraws = false;
  uint32_t lastPageStep = 0;
  /// What layOutQuestion decided: the lines shown, and the scroll bar.
  std::string questionShown;
  bool questionScrolls = false;
  SDL_Rect questionThumb{0, 0, 0, 0};
  SDL_Rect pageThumbBox{0, 0, 0, 0};
  /// Whether the help overlay covers this frame, and whether it was forced
  /// over a window the student left in the last frame.
  bool helpShown = false;
  bool leaveCover = false;
  /// The help as the overlay shows it: wrapped for a box of helpBoxShown,
  /// its line count, the lines the box shows from helpFirstLine, and the
  /// scroll bar's thumb when they are not all of them.
  Fn::Text::WrapCache helpWraps;
  std::string helpWrapped;
  /// helpWrapped begins with the lines that say why the help covers a
  /// window the student left.
  bool helpWrappedForLeave = false;
  SDL_Rect helpBoxShown{0, 0, 0, 0};
  int helpLineCount = 0;
  int helpVisibleLines = 0;
  int helpFirstLine = 0;
  SDL_Rect helpThumb{0, 0, 0, 0};
  uint32_t lastHelpPageStep = 0;
  StaticLayer layer;
  /// The frame being shown, for paintFrame; set only inside showFrame.
  const FreeHandCanvas* shownCanvas = nullptr;
  const std::function<void(bool)>* shownPaint = nullptr;
  /// The keys of the frame the window shows (presented last); empty with
  /// windowValid false when it is not known.
  LayerKey windowStillKey;
  std::string windowMovingKey;
  bool windowValid = false;
  uint64_t windowResetsSeen = 0;
  /// The renderer keeps what it drew between presents (SDL's software
  /// renderer draws into the window's own pixels), so a frame can be drawn
  /// over the one shown.
  bool rendererKeepsFrames = false;
};

}  // namespace qm
