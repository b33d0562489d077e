/*
 * Runs the written-answer screen as a frame loop that lays out the question, a status line, the
 * question's image and an answer text box, feeds the frame's keys to the box, and paints. run
 * loads the image once, then each frame calls switchTheme (only after a theme switch), layOut,
 * runShortcuts, takeInput, stepFrameEnd, noteFrame and showFrame, in that order. The loop leaves
 * when runShortcuts returns false or the answer is handed in. AnswerBox holds the box's zoom, font
 * and TextArea for one run, so a theme switch can rebuild the area. answerOn returns editText as
 * the typed answer.
 */
#include "gui/exam/answer_screen.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "gui/exam/choice_screen.h"
#include "gui/exam/screen_layout.h"
#include "gui/exam/shown_question.h"
#include "gui/exam/theme_keys.h"
#include "gui/image_manager.h"
#include "gui/input_state.h"
#include "gui/mouse_state.h"
#include "gui/static_layer.h"
#include "gui/text_area.h"
#include "gui/text_layout.h"
#include "gui/window_loop.h"
#include "util/text.h"

namespace qm {

namespace {

// Key-repeat presses never hand in; only a first press of Return made with Ctrl counts.
bool isHandInChord(const KeyPress& press) { return !press.repeat && withCtrl(press) && isReturnKey(press); }

// While a theme key is held the box is about to start again: keep the caret
// on the text and drop any selection.
void settleCaret(TextArea& area) {
  // The highest cell index, floored at 0 for empty text: with displayText "ab" the caret is
  // clamped to 0..1, and with "" it goes to 0.
  const int last = std::max(0, static_cast<int>(area.displayText.size()) - 1);
  area.grid.cursor = std::clamp(area.grid.cursor, 0, last);
  // The selection collapses onto the caret, so nothing stays selected while the box is rebuilt.
  area.selectionStart = area.selectionEnd = area.grid.cursor;
  area.selectedCells.clear();
}

}  // namespace

AnswerScreen::AnswerScreen(const GuiWindow& window, const ExamTurn& turn)
    : QuestionFrame(window, ScreenKind::kAnswer),
      turn(turn),
      questionText(shownQuestionText(turn)),
      questionLabel(makeScreenLabel(window)),
      statusLabel(makeScreenLabel(window)),
      buttonLabel(makeButtonLabel(window)) {
  // The caret pulses, so the screen keeps drawing frames while idle; the sixty-frames-a-second
  // test relies on this.
  animated = true;  // the caret pulses
}

AnswerScreen::~AnswerScreen() {
  // The screen owns this texture, so it must be destroyed while the renderer still exists.
  if (imageTexture != nullptr) SDL_DestroyTexture(imageTexture);
  imageTexture = nullptr;
}

// The answer box of one run: its zoom, its label and the text area, which a
// theme switch starts again.
struct AnswerScreen::AnswerBox {
  // The zoom comes from the window's current answerFontSize, both font colours come from the
  // theme's text colour, and the TextArea is built in place for this window.
  explicit AnswerBox(GuiWindow* window)
      : zoom(zoomAt(window->state->answerFontSize)),
        font(window->renderer, {200, 200, 200, 200}, {kScreenFont, zoom.fontSize},
             {packRgba(window->state->theme().textColor), packRgba(window->state->theme().textColor), 0}, kAlignLeft),
        area(std::in_place, window) {
    // The width is the window less two 10-pixel margins, never under 200; layOut replaces x and y
    // each frame and leaves the size as set here.
    font.box = SDL_Rect{10, 200, std::max(200, window->width - 20), 200};
  }

  static TextAreaZoom zoomAt(int fontSize) {
    // Pairs the font size with the character width and line height that answerFontMetrics gives
    // for it.
    return TextAreaZoom{fontSize, answerFontMetrics(fontSize).charWidth, answerFontMetrics(fontSize).lineHeight};
  }

  TextAreaZoom zoom;
  FontHolder font;
  // Kept optional so that switchTheme can destroy the area and build a fresh one without
  // rebuilding the font.
  std::optional<TextArea> area;
};

void AnswerScreen::run(std::string& windowLog) {
  FreeHandCanvas canvas = makeCanvas();
  Fn::Text::WrapCache wraps;
  std::string errorText;
  // The loader's message, if any, goes both into the status line and into the caller's window log.
  getImageManager()->load(&window, turn.question->image, &imageTexture, &imageSource, errorText);
  // The message is framed by blank lines, so the status block keeps its height even when the
  // message is empty.
  statusText = "\n" + errorText + "\n";
  windowLog += errorText;
  SDL_RenderClear(window.renderer);
  // The box begins editing from whatever text the caller put in answerText.
  editText = answerText;
  AnswerBox box(&window);
  // Binds this run's box so showFrame can call paint without knowing about AnswerBox.
  const std::function<void(bool)> paintScreen = [&](bool moving) { paint(box, moving); };

  for (;;) {
    beginFrame();
    // The switch is handled before layout, so this frame is laid out and drawn with the rebuilt
    // box.
    if (themeSwitched) switchTheme(box);
    layOut(wraps, box);
    // A false return ends the run before this frame's input or drawing; answerOn still returns the
    // editText typed so far.
    if (!runShortcuts()) return;
    const bool handedIn = takeInput(box);
    stepFrameEnd(canvas, &windowLog);
    noteFrame(box);
    showFrame(canvas, paintScreen);
    // The hand-in is checked only after the frame is shown, so the last frame drawn already holds
    // the final text.
    if (handedIn) return;
  }
}

void AnswerScreen::switchTheme(AnswerBox& box) {
  recolourScreenLabel(questionLabel, window.state->theme());
  recolourScreenLabel(statusLabel, window.state->theme());
  recolourButtonLabel(buttonLabel, window.state->theme());
  box.font.recolour(packRgba(window.state->theme().textColor), packRgba(window.state->theme().textColor), 0);
  // The box starts again on the typed text, trimmed (trailing blanks and
  // line breaks stay for carriedStartText to trim), in the size the student
  // chose.
  std::string carried = editText;
  // Only the leading blanks of the whole text go here; carriedStartText then trims each line and
  // drops leading empty lines.
  ltrim(carried);
  answerText = carriedStartText(carried);
  editText = answerText;
  box.zoom = AnswerBox::zoomAt(window.state->answerFontSize);
  // The old area, with its caret and selection, is thrown away; the new one reads editText on its
  // next step.
  box.area.reset();
  box.area.emplace(&window);
}

void AnswerScreen::layOut(Fn::Text::WrapCache& wraps, AnswerBox& box) {
  const int width = window.width;
  wrapQuestionAndStatus(wraps, layout, questionText, statusText, width);

  // The image height depends on whether there is an image, on the window size and on the feedback
  // width just wrapped.
  const float imageHeight = questionImageHeight(imageTexture != nullptr, width, window.height, layout.feedbackWidth);
  // The answer box stays on screen; a question too long for the rest
  // scrolls. The page keys scroll the box instead while the pointer is on it.
  const Vector2D* pointer = window.loop->mouse.position;
  // The pointer decides where the page keys go: over the answer box they scroll the box, and
  // elsewhere they scroll the question.
  const bool pageKeysForBox = pointInBox(pointer->getX(), pointer->getY(), textBox);
  const int questionBottom = layOutQuestion(
      layout, answerHeightBelowQuestion(layout.feedbackLines, static_cast<int>(imageHeight)), !pageKeysForBox);
  statusLabel.box = SDL_Rect{10, questionBottom, width - 20, kScreenLineHeight * layout.feedbackLines};
  // A 5-pixel gap separates the status lines from what follows.
  int y = statusLabel.box.y + statusLabel.box.h + 5;
  // The box is zeroed when there is no image, so the frame key and paintImage see an empty box.
  imageBox = SDL_Rect{0, 0, 0, 0};
  if (imageTexture != nullptr) {
    imageBox = SDL_Rect{10, y, static_cast<int>(scaledImageWidth(imageSource.w, imageSource.h, imageHeight)),
                        static_cast<int>(imageHeight)};
    // The answer box starts 10 pixels below the image.
    y = static_cast<int>(static_cast<float>(y) + imageHeight) + 10;
  }

  // The box starts 5 pixels further down and, as the long-question test shows, reaches to 10
  // pixels above the window's bottom.
  textBox = answerBox(width, window.height, y + 5);
  // Only the position follows the layout; the font box keeps the size set in the AnswerBox
  // constructor.
  box.font.box.x = textBox.x;
  box.font.box.y = textBox.y;
}

bool AnswerScreen::takeInput(AnswerBox& box) {
  const FrameKeys keys = window.loop->input.frameKeys();
  // While F11 or F12 is held, a theme switch may rebuild the box, so the caret is settled first.
  if (keys.down(SDL_SCANCODE_F11) || keys.down(SDL_SCANCODE_F12)) settleCaret(*box.area);
  // Ctrl+Return hands in the answer as typed up to it; the presses after
  // it belong to the page that follows.
  std::vector<KeyPress>& presses = window.loop->input.keyPresses;
  const auto chord = std::find_if(presses.begin(), presses.end(), isHandInChord);
  const bool handInChord = chord != presses.end();
  // Everything from the chord on is removed. For presses [a, Ctrl+Return, b], the box gets only
  // [a], so the chord's Return never becomes a line break at the caret.
  presses.erase(chord, presses.end());
  const ColorTheme& theme = window.state->theme();
  box.area->step(box.font, editText, textBox, box.zoom,
                 TextAreaLook{shortcutOn(*window.state, shortcut::kGrid), theme.gridFrameColor, theme.gridLinesColor,
                              theme.editorAccentColor});
  // The zoom the box ends at is written back to the window state, so the next written question
  // starts at the same size.
  window.state->answerFontSize = window.state->textAreas.fontSize;

  const SDL_Rect button = buttonBox(window.width);
  buttonLabel.box = button;
  // The label is chosen from answerText before it is updated below, so it follows the text the box
  // showed last frame.
  buttonText = answerHasContent(answerText) ? "SUBMIT!" : "SKIP!";
  answerText = box.area->displayText;

  // A click on the button hands in whether or not a chord was pressed.
  if (buttonClicked(button)) return true;
  if (!handInChord) return false;
  window.loop->delay(1);
  return true;
}

void AnswerScreen::noteFrame(const AnswerBox& box) {
  // The still key gathers what this frame shows outside the text box, and the box then adds its
  // own part.
  stillKey.add(layout.feedback).add(statusLabel.box).add(imageBox).add(buttonText).add(buttonLabel.box);
  box.area->addStillKey(stillKey);
  // The caret and the hover highlight are drawn over their cells apart.
  box.area->appendMovingRects(movingRects);
  box.area->addMovingKey(movingKey);
}

void AnswerScreen::paint(AnswerBox& box, bool moving) {
  paintQuestion(questionLabel);
  statusLabel.draw(layout.feedback);
  paintImage(imageTexture, imageSource, imageBox);
  box.area->paint(box.font, moving);
  buttonLabel.draw(buttonText);
}

TypedAnswer answerOn(AnswerScreen& screen) {
  // leaveCheck is set before run, so the screen watches the window from the first frame.
  screen.leaveCheck = true;
  TypedAnswer answer;
  screen.run(answer.windowLog);
  // The answer is editText, the text being edited, rather than answerText, which lags a frame
  // behind.
  answer.text = screen.editText;
  answer.quit = screen.quitRequested;
  return answer;
}

TypedAnswer promptWrittenAnswerGui(GuiWindow& window, const ExamTurn& turn) {
  AnswerScreen screen(window, turn);
  return answerOn(screen);
}

std::string carriedStartText(const std::string& carried) {
  std::vector<std::string> lines;
  // Line ends are normalised first, so "\r\n" and a lone "\r" both split as line breaks: "x\ry"
  // gives "x\ny".
  splitByChar(lines, normaliseLineEnds(carried, "\n"), '\n');
  std::string start;
  for (std::string& line : lines) {
    ltrim(line);
    rtrim(line);
    // While start is still empty, no separator is added, which drops leading empty lines. For
    // "\n\n a \r\n\r\nb ", the lines are "", "", "a", "", "b", and the result is "a\n\nb".
    if (!start.empty()) start += "\n";
    start += line;
  }
  return start;
}

bool answerHasContent(const std::string& text) {
  // Only NUL, space and '\n' count as empty, so a tab or '\r' counts as content.
  return std::any_of(text.begin(), text.end(), [](char c) { return c != '\0' && c != ' ' && c != '\n'; });
}

}  // namespace qm
