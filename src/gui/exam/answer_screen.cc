#include "gui/exam/answer_screen.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "config/settings.h"
#include "gui/exam/choice_screen.h"
#include "gui/exam/screen_layout.h"
#include "gui/exam/shown_question.h"
#include "gui/exam/theme_keys.h"
#include "gui/gui_clock.h"
#include "gui/image_manager.h"
#include "gui/input_state.h"
#include "gui/mouse_state.h"
#include "gui/static_layer.h"
#include "gui/text_area.h"
#include "gui/text_layout.h"
#include "util/text.h"

namespace qm {

namespace {

bool isHandInChord(const KeyPress& press) { return !press.repeat && withCtrl(press) && isReturnKey(press); }

// While a theme key is held the box is about to start again: keep the caret
// on the text and drop any selection.
void settleCaret(TextArea& area) {
  const int last = std::max(0, static_cast<int>(area.displayText.size()) - 1);
  area.grid.cursor = std::clamp(area.grid.cursor, 0, last);
  area.selectionStart = area.selectionEnd = area.grid.cursor;
  area.selectedCells.clear();
}

}  // namespace

int& answerFontSize() {
  static int size = 27;
  return size;
}

AnswerScreen::AnswerScreen(const GuiWindow& window, const ExamTurn& turn)
    : QuestionFrame(window, ScreenKind::kAnswer),
      turn(turn),
      questionText(shownQuestionText(turn)),
      questionLabel(makeScreenLabel(window.renderer)),
      statusLabel(makeScreenLabel(window.renderer)),
      buttonLabel(makeButtonLabel(window.renderer)) {
  animated = true;  // the caret pulses
}

AnswerScreen::~AnswerScreen() {
  if (imageTexture != nullptr) SDL_DestroyTexture(imageTexture);
  imageTexture = nullptr;
}

void AnswerScreen::run(std::string& windowLog) {
  FreeHandCanvas canvas = makeCanvas();
  Fn::Text::WrapCache wraps;
  std::string errorText;
  getImageManager()->load(&window, turn.question->image, &imageTexture, &imageSource, errorText);
  statusText = "\n" + errorText + "\n";
  windowLog += errorText;
  SDL_RenderClear(window.renderer);
  editText = answerText;

  TextAreaZoom zoom;
  zoom.fontSize = answerFontSize();
  zoom.charWidth = answerFontMetrics(zoom.fontSize).charWidth;
  zoom.lineHeight = answerFontMetrics(zoom.fontSize).lineHeight;
  const uint32_t textColour = packRgba(currentTheme().textColor);
  FontHolder boxFont(window.renderer, {200, 200, 200, 200}, {kScreenFont, zoom.fontSize}, {textColour, textColour, 0},
                     kAlignLeft);
  std::optional<TextArea> area(std::in_place, &window);
  boxFont.box = SDL_Rect{10, 200, std::max(200, window.width - 20), 200};

  // A theme switch starts the box again, on the typed text trimmed, in the
  // size the student chose.
  const auto startBoxAgain = [&] {
    // Trailing blanks and line breaks stay for carriedStartText to trim.
    std::string carried = editText;
    ltrim(carried);
    answerText = carriedStartText(carried);
    editText = answerText;
    zoom.fontSize = answerFontSize();
    zoom.charWidth = answerFontMetrics(zoom.fontSize).charWidth;
    zoom.lineHeight = answerFontMetrics(zoom.fontSize).lineHeight;
    area.reset();
    area.emplace(&window);
  };

  // The screen's part of a frame, drawn from the state its frame left.
  const std::function<void(bool)> paintScreen = [&](bool moving) {
    paintQuestion(questionLabel);
    statusLabel.draw(layout.feedback);
    paintImage(imageTexture, imageSource, imageBox);
    area->paint(boxFont, moving);
    buttonLabel.draw(buttonText);
  };

  for (;;) {
    beginFrame();
    if (themeSwitched) {
      recolourScreenLabel(questionLabel);
      recolourScreenLabel(statusLabel);
      recolourButtonLabel(buttonLabel);
      boxFont.recolour(packRgba(currentTheme().textColor), packRgba(currentTheme().textColor), 0);
      startBoxAgain();
    }
    const int width = window.width;

    wrapQuestionAndStatus(wraps, layout, questionText, statusText, width);

    const float imageHeight =
        questionImageHeight(imageTexture != nullptr, width, window.height, layout.feedbackWidth);
    // The answer box stays on screen; a question too long for the rest
    // scrolls. The page keys scroll the box instead while the pointer is on it.
    const Vector2D* pointer = getMouseState()->position;
    const bool pageKeysForBox = pointInBox(pointer->getX(), pointer->getY(), textBox);
    const int questionBottom = layOutQuestion(
        layout, answerHeightBelowQuestion(layout.feedbackLines, static_cast<int>(imageHeight)),
        !pageKeysForBox);
    statusLabel.box =
        SDL_Rect{10, questionBottom, width - 20, kScreenLineHeight * layout.feedbackLines};
    int y = statusLabel.box.y + statusLabel.box.h + 5;
    imageBox = SDL_Rect{0, 0, 0, 0};
    if (imageTexture != nullptr) {
      imageBox = SDL_Rect{10, y, static_cast<int>(scaledImageWidth(imageSource.w, imageSource.h, imageHeight)),
                          static_cast<int>(imageHeight)};
      y = static_cast<int>(static_cast<float>(y) + imageHeight) + 10;
    }

    textBox = answerBox(width, window.height, y + 5);
    boxFont.box.x = textBox.x;
    boxFont.box.y = textBox.y;

    if (!runShortcuts()) return;

    const FrameKeys keys = getInputState()->frameKeys();
    if (keys.down(SDL_SCANCODE_F11) || keys.down(SDL_SCANCODE_F12)) settleCaret(*area);
    // Ctrl+Return hands in the answer as typed up to it; the presses after
    // it belong to the page that follows.
    std::vector<KeyPress>& presses = getInputState()->keyPresses;
    const auto chord = std::find_if(presses.begin(), presses.end(), isHandInChord);
    const bool handInChord = chord != presses.end();
    presses.erase(chord, presses.end());
    const ColorTheme& theme = currentTheme();
    area->step(boxFont, editText, textBox, zoom,
               TextAreaLook{shortcutOn(shortcut::kGrid), theme.gridFrameColor, theme.gridLinesColor,
                            theme.editorAccentColor});
    answerFontSize() = textAreaFontSize();

    const SDL_Rect button = buttonBox(width);
    buttonLabel.box = button;
    buttonText = answerHasContent(answerText) ? "SUBMIT!" : "SKIP!";
    answerText = area->displayText;

    bool handedIn = buttonClicked(button);
    if (!handedIn && handInChord) {
      guiDelay(1);
      handedIn = true;
    }
    stepFrameEnd(canvas, &windowLog);

    stillKey.add(layout.feedback).add(statusLabel.box).add(imageBox).add(buttonText).add(button);
    area->addStillKey(stillKey);
    // The caret and the hover highlight are drawn over their cells apart.
    area->appendMovingRects(movingRects);
    area->addMovingKey(movingKey);
    showFrame(canvas, paintScreen);
    if (handedIn) return;
  }
}

TypedAnswer answerOn(AnswerScreen& screen) {
  if (runSettings().examMode) screen.leaveCheck = true;
  TypedAnswer answer;
  screen.run(answer.windowLog);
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
  splitByChar(lines, normaliseLineEnds(carried, "\n"), '\n');
  std::string start;
  for (std::string& line : lines) {
    ltrim(line);
    rtrim(line);
    if (!start.empty()) start += "\n";
    start += line;
  }
  return start;
}

bool answerHasContent(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c != '\0' && c != ' ' && c != '\n'; });
}

}  // namespace qm
