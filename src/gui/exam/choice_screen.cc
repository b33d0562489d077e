#include "gui/exam/choice_screen.h"

#include <algorithm>

#include "gui/exam/choice_rules.h"
#include "gui/exam/screen_layout.h"
#include "gui/exam/theme_keys.h"
#include "gui/gui_clock.h"
#include "gui/image_manager.h"
#include "gui/input_state.h"
#include "gui/mouse_state.h"
#include "gui/option_selection.h"
#include "gui/text_layout.h"

namespace qm {

FontHolder makeScreenLabel(SDL_Renderer* renderer) {
  const ColorTheme& theme = currentTheme();
  return FontHolder(renderer, 10, 10, 780, 80, kScreenFont, kScreenFontSize, packRgba(theme.textColor), kAlignLeft,
                    packRgba(theme.textColor), packRgba(withAlpha(theme.backgroundColor, 128)), 0);
}

FontHolder makeButtonLabel(SDL_Renderer* renderer) {
  const ColorTheme& theme = currentTheme();
  return FontHolder(renderer, 640, 10, kButtonWidth, kButtonHeight, kScreenFont, 32, packRgba(theme.buttonTextColor),
                    kAlignCentre, packRgba(theme.buttonTextColor), packRgba(theme.buttonBackgroundColor), 0);
}

ChoiceScreen::ChoiceScreen(const GuiWindow& window, const GuiQuestion& question)
    : QuestionFrame(window, ScreenKind::kChoice),
      question(question),
      layoutQuestion(question),
      strikes(question.options.size(), false),
      selection(question.options.size(), false),
      questionLabel(makeScreenLabel(window.renderer)),
      statusLabel(makeScreenLabel(window.renderer)),
      buttonLabel(makeButtonLabel(window.renderer)),
      hoverColour(currentTheme().cellHoverColor),
      normalColour(currentTheme().cellNormalColor),
      struckFill(currentTheme().struckFillColor),
      selectedFill(currentTheme().selectedFillColor) {
  optionLabels.reserve(question.options.size());
  for (size_t i = 0; i < question.options.size(); ++i) optionLabels.push_back(makeScreenLabel(window.renderer));
}

ChoiceScreen::~ChoiceScreen() {
  if (imageTexture != nullptr) SDL_DestroyTexture(imageTexture);
  imageTexture = nullptr;
}

void ChoiceScreen::run(std::string& windowLog) {
  FreeHandCanvas canvas = makeCanvas();
  Fn::Text::TextJustifier justifier;
  std::string errorText;
  getImageManager()->load(&window, question.imagePath, &imageTexture, &imageSource, errorText);
  statusText = "\n" + errorText;
  windowLog += errorText;
  SDL_RenderClear(window.renderer);

  for (;;) {
    if (!beginFrame()) return;
    const int width = window.width;

    wrapQuestionAndStatus(justifier, layoutQuestion, question.text, statusText, width);
    layoutQuestion.options.resize(question.options.size());
    layoutQuestion.optionLines.resize(question.options.size());
    layoutQuestion.optionWidths.resize(question.options.size());
    for (size_t i = 0; i < question.options.size(); ++i) {
      layoutQuestion.options[i] =
          justifier.justify(std::to_string(i + 1) + ". " + question.options[i] + "|", fullColumns(width));
      layoutQuestion.optionLines[i] = justifier.lineCount;
      layoutQuestion.optionWidths[i] = justifier.longestLine;
    }

    const float imageHeight =
        questionImageHeight(imageTexture != nullptr, width, window.height, layoutQuestion.feedbackWidth);
    // The options stay on screen; a question too long for the rest scrolls.
    int y = drawQuestion(questionLabel, layoutQuestion,
                         choiceHeightBelowQuestion(layoutQuestion.feedbackLines, static_cast<int>(imageHeight),
                                                   layoutQuestion.optionLines));
    statusLabel.box = SDL_Rect{10, y, width - 20, kScreenLineHeight * layoutQuestion.feedbackLines};
    statusLabel.draw(layoutQuestion.feedback);
    y = statusLabel.box.y + statusLabel.box.h + 5;

    if (imageTexture != nullptr) {
      const SDL_Rect target{10, y, static_cast<int>(scaledImageWidth(imageSource.w, imageSource.h, imageHeight)),
                            static_cast<int>(imageHeight)};
      SDL_RenderCopy(window.renderer, imageTexture, &imageSource, &target);
      y = static_cast<int>(static_cast<float>(y) + imageHeight);
    }

    drawOptions(y + 5);

    MouseState* mouse = getMouseState();
    if (mouse->rightReleased) toggleOptionUnderMouse(optionLabels, strikes, false, -1);
    unselectStruck(selection, strikes);
    drawStrikeLines();
    fillFlaggedCells(&window, optionLabels, strikes, struckFill);
    if (mouse->leftReleased) toggleOptionUnderMouse(optionLabels, selection, true, 1);
    unstrikeSelected(selection, strikes);
    fillFlaggedCells(&window, optionLabels, selection, selectedFill);

    if (!runShortcuts()) return;

    const SDL_Rect button = buttonBox(width);
    buttonLabel.box = button;
    buttonLabel.draw(chosenOption(selection) >= 0 ? "SUBMIT!" : "SKIP!");
    applyDigitKeys(getInputState()->keyboardState, guiTicks(), selection, strikes);

    const bool submitted = returnSubmits() || buttonReleasedIn(button);
    finishFrame(canvas, &windowLog);
    if (submitted) return;
  }
}

void ChoiceScreen::drawOptions(int y0) {
  int longest = 0;
  for (const std::string& text : layoutQuestion.options) longest = std::max(longest, static_cast<int>(text.size()));
  const std::vector<SDL_Rect> boxes = optionBoxes(y0, layoutQuestion.optionLines, longest);
  optionCells.resize(boxes.size());
  const MouseState* mouse = getMouseState();
  for (size_t i = 0; i < boxes.size(); ++i) {
    optionLabels[i].box = boxes[i];
    optionLabels[i].draw(layoutQuestion.options[i]);
    optionCells[i] = optionCell(boxes[i]);
    const Rgba& fill = pointInBox(mouse->position->getX(), mouse->position->getY(), optionCells[i]) ? hoverColour
                                                                                                    : normalColour;
    SDL_SetRenderDrawBlendMode(window.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(window.renderer, fill.r, fill.g, fill.b, fill.a);
    SDL_RenderFillRect(window.renderer, &optionCells[i]);
  }
}

void ChoiceScreen::drawStrikeLines() {
  SDL_SetRenderDrawBlendMode(window.renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(window.renderer, selectedFill.r, selectedFill.g, selectedFill.b, selectedFill.a);
  for (size_t i = 0; i < strikes.size() && i < optionLabels.size(); ++i) {
    if (!strikes[i]) continue;
    const SDL_Rect& box = optionLabels[i].box;
    for (int line = 0; line < layoutQuestion.optionLines[i]; ++line) {
      const int y = box.y + 11 + kScreenLineHeight * line;
      SDL_RenderDrawLine(window.renderer, box.x, y, box.x + box.w - 1, y);
    }
  }
}

}  // namespace qm
