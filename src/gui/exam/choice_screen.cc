/*
 * Runs one multiple-choice question as a frame loop. Each pass recolours the labels after a theme
 * switch, lays the page out, applies clicks, shortcuts, digit keys and the button, recolours the
 * option labels from their marks, records what the frame shows and paints it through showFrame.
 * layOut fills layout, the label boxes, optionCells and hovered, and the later steps of the same
 * frame read them. selection and strikes are the live marks. shownSelection and shownStrikes copy
 * them right after the clicks, so painting and noteFrame use the marks as the clicks left them.
 */
#include "gui/exam/choice_screen.h"

#include <algorithm>
#include <functional>

#include "gui/exam/screen_layout.h"
#include "gui/exam/shown_question.h"
#include "gui/exam/theme_keys.h"
#include "gui/image_manager.h"
#include "gui/input_state.h"
#include "gui/mouse_state.h"
#include "gui/option_selection.h"
#include "gui/static_layer.h"
#include "gui/text_layout.h"
#include "gui/window_loop.h"

namespace qm {

namespace {

// The three colours go in the order recolour takes them (text, spare, background); the background
// is the theme's at alpha 128 of 255.
LabelColours screenLabelColours(const ColorTheme& theme) {
  return {packRgba(theme.textColor), packRgba(theme.textColor), packRgba(withAlpha(theme.backgroundColor, 128))};
}

// Unlike screen labels, the button background keeps the theme's colour as given, with no alpha
// change.
LabelColours buttonLabelColours(const ColorTheme& theme) {
  return {packRgba(theme.buttonTextColor), packRgba(theme.buttonTextColor), packRgba(theme.buttonBackgroundColor)};
}

}  // namespace

// The box is only a starting place: layOut gives the status label a new box each frame, and
// layOutOptions does the same for the option labels.
FontHolder makeScreenLabel(const GuiWindow& window) {
  return FontHolder(window.renderer, {10, 10, 780, 80}, {kScreenFont, kScreenFontSize},
                    screenLabelColours(window.state->theme()), kAlignLeft);
}

// The box set here is replaced each frame by buttonBox in takeKeysAndButton.
FontHolder makeButtonLabel(const GuiWindow& window) {
  return FontHolder(window.renderer, {640, 10, kButtonWidth, kButtonHeight}, {kScreenFont, 32},
                    buttonLabelColours(window.state->theme()), kAlignCentre);
}

void recolourScreenLabel(FontHolder& label, const ColorTheme& theme) {
  const LabelColours colours = screenLabelColours(theme);
  label.recolour(colours.text, colours.spare, colours.background);
}

void recolourButtonLabel(FontHolder& label, const ColorTheme& theme) {
  const LabelColours colours = buttonLabelColours(theme);
  label.recolour(colours.text, colours.spare, colours.background);
}

// strikes and selection start all false, one flag per option, so a turn with no options leaves
// both empty and chosenOption gives -1.
ChoiceScreen::ChoiceScreen(const GuiWindow& window, const ExamTurn& turn)
    : QuestionFrame(window, ScreenKind::kChoice),
      strikes(turn.options.texts.size(), false),
      selection(turn.options.texts.size(), false),
      turn(turn),
      questionText(shownQuestionText(turn)),
      questionLabel(makeScreenLabel(window)),
      statusLabel(makeScreenLabel(window)),
      buttonLabel(makeButtonLabel(window)) {
  // One label per option, in option order, so index i of optionLabels, strikes, selection and
  // layout all refer to the same option.
  optionLabels.reserve(turn.options.texts.size());
  for (size_t i = 0; i < turn.options.texts.size(); ++i) optionLabels.push_back(makeScreenLabel(window));
}

ChoiceScreen::~ChoiceScreen() {
  if (imageTexture != nullptr) SDL_DestroyTexture(imageTexture);
  imageTexture = nullptr;
}

void ChoiceScreen::run(std::string& windowLog) {
  FreeHandCanvas canvas = makeCanvas();
  Fn::Text::WrapCache wraps;
  std::string errorText;
  // On failure the loader leaves imageTexture null and puts its message in errorText, which the
  // status line shows and windowLog receives.
  getImageManager()->load(&window, turn.question->image, &imageTexture, &imageSource, errorText);
  // With no error the status is one empty line (21 pixels in the image test); a message sits on
  // the line after it.
  statusText = "\n" + errorText;
  windowLog += errorText;
  SDL_RenderClear(window.renderer);
  const std::function<void(bool)> paintScreen = [this](bool moving) { paint(moving); };

  for (;;) {
    beginFrame();
    if (themeSwitched) recolour();
    layOut(wraps);
    takeClicks();
    // A false result ends the run without a submit, as when a quit is honoured.
    if (!runShortcuts()) return;
    const bool submitted = takeKeysAndButton();
    stepFrameEnd(canvas, &windowLog);
    markOptions();
    noteFrame();
    showFrame(canvas, paintScreen);
    // The return comes after showFrame, so the frame that hands the answer in is still drawn.
    if (submitted) return;
  }
}

void ChoiceScreen::layOut(Fn::Text::WrapCache& wraps) {
  const int width = window.width;
  // The options stay on screen; a question too long for the rest scrolls.
  // When they leave it too few lines, the whole page scrolls instead, its
  // texts wrapped beside the button.
  wrapTexts(wraps, width, false);
  float imageHeight = questionImageHeight(imageTexture != nullptr, width, window.height, layout.feedbackWidth);
  int heightBelow =
      choiceHeightBelowQuestion(layout.feedbackLines, static_cast<int>(imageHeight), layout.optionLines);
  pageScrolls = qm::pageScrolls(layout.textLines, window.height, heightBelow);
  // Wrapping beside the button makes lines narrower and can add lines, so the image height and the
  // height below the question are worked out again from the new layout.
  if (pageScrolls) {
    wrapTexts(wraps, width, true);
    imageHeight = questionImageHeight(imageTexture != nullptr, width, window.height, layout.feedbackWidth);
    heightBelow = choiceHeightBelowQuestion(layout.feedbackLines, static_cast<int>(imageHeight), layout.optionLines);
  }
  int y = layOutQuestion(layout, heightBelow);
  statusLabel.box = SDL_Rect{10, y, width - 20, kScreenLineHeight * layout.feedbackLines};
  // A 5-pixel gap follows the status line; with a one-line question, 10 + 21 + 21 + 5 puts the
  // image top at 57.
  y = statusLabel.box.y + statusLabel.box.h + 5;
  // Reset every frame, so with no image the box stays empty for noteFrame and paintImage.
  imageBox = SDL_Rect{0, 0, 0, 0};
  if (imageTexture != nullptr) {
    imageBox = SDL_Rect{10, y, static_cast<int>(scaledImageWidth(imageSource.w, imageSource.h, imageHeight)),
                        static_cast<int>(imageHeight)};
    // With a 150-pixel image at 57, the options start at 57 + 150 + kImageGap + 5, which the image
    // test expects as 222.
    y = static_cast<int>(static_cast<float>(y) + imageHeight) + kImageGap;
  }
  layOutOptions(y + 5);
}

// Strikes are applied before choices. A right click on a chosen option unselects it, and a left
// click on a struck one unstrikes it.
void ChoiceScreen::takeClicks() {
  // Only a click of this page, once it could be seen: not the later clicks
  // of a double click that closed the page before.
  // The clicks of a double click act once.
  const Vector2D& pointer = *window.loop->mouse.position;
  if (rightClicked() && strikeClicks.acts(rightClickPlace(), optionUnderMouse(pointer, optionLabels)))
    toggleOptionUnderMouse(pointer, optionLabels, strikes, false, -1);
  unselectStruck(selection, strikes);
  shownStrikes = strikes;
  if (leftClicked() && chooseClicks.acts(leftClickPlace(), optionUnderMouse(pointer, optionLabels)))
    toggleOptionUnderMouse(pointer, optionLabels, selection, true, 1);
  unstrikeSelected(selection, strikes);
  shownSelection = selection;
}

bool ChoiceScreen::takeKeysAndButton() {
  const SDL_Rect button = buttonBox(window.width);
  buttonLabel.box = button;
  // The text is decided before this frame's keys, so a digit pressed now changes it only in the
  // next frame.
  buttonText = chosenOption(selection) >= 0 ? "SUBMIT!" : "SKIP!";
  // The screen's presses in the order they were made: digits choose, and
  // Return hands in what they chose before it.
  bool submitted = false;
  for (const KeyPress& press : window.loop->input.keyPresses) {
    if (returnSubmits(press)) {
      submitted = true;
      // Digits after a Return in the same frame are not applied.
      break;
    }
    applyDigitPress(press, selection, strikes);
  }
  // The button is checked even when Return already submitted; either one ends the run.
  const bool clicked = buttonClicked(button);
  return submitted || clicked;
}

// Every value that decides the still picture goes into stillKey: the boxes, the texts and the
// shown marks as 0 or 1. The key changes whenever any of them does, while hover only adds
// rectangles to movingRects.
void ChoiceScreen::noteFrame() {
  stillKey.add(layout.feedback).add(statusLabel.box).add(imageBox);
  for (size_t i = 0; i < optionLabels.size(); ++i) {
    stillKey.add(layout.options[i]).add(optionLabels[i].box);
    stillKey.add(static_cast<int64_t>(shownStrikes[i])).add(static_cast<int64_t>(shownSelection[i]));
    // A hover fill is drawn over its cell apart.
    if (hovered[i]) movingRects.push_back(optionCells[i]);
  }
  stillKey.add(buttonText).add(buttonLabel.box);
}

// Only the colours change; selection, strikes and scroll are kept.
void ChoiceScreen::recolour() {
  recolourScreenLabel(questionLabel, window.state->theme());
  recolourScreenLabel(statusLabel, window.state->theme());
  // markOptions overrides these option colours later in the same frame, from the marks.
  for (FontHolder& label : optionLabels) recolourScreenLabel(label, window.state->theme());
  recolourButtonLabel(buttonLabel, window.state->theme());
}

// Runs every frame after the clicks and keys, so a change of marks or of theme shows at once.
void ChoiceScreen::markOptions() {
  const ColorTheme& theme = window.state->theme();
  for (size_t i = 0; i < optionLabels.size(); ++i) {
    const OptionColours colours = optionColours(theme, shownSelection[i], shownStrikes[i]);
    optionLabels[i].recolour(packRgba(colours.text), packRgba(colours.text), packRgba(colours.bar));
  }
}

void ChoiceScreen::wrapTexts(Fn::Text::WrapCache& wraps, int width, bool besideButton) {
  wrapQuestionAndStatus(wraps, layout, questionText, statusText, width, besideButton);
  const std::vector<std::string>& options = turn.options.texts;
  const int columns = besideButton ? questionColumns(width) : fullColumns(width);
  // The three layout vectors are resized to the option count so they stay indexed like the
  // options.
  layout.options.resize(options.size());
  layout.optionLines.resize(options.size());
  layout.optionWidths.resize(options.size());
  for (size_t i = 0; i < options.size(); ++i) {
    // A long option goes on under its text, not under its number.
    const std::string number = std::to_string(i + 1) + ". ";
    // The number's length is the indent of the continuation lines: "3. " gives 3 blanks, "10. "
    // gives 4.
    const Fn::Text::WrappedText& option =
        wraps.justifyUnder(number + options[i] + "|", number.size(), columns);
    layout.options[i] = option.text;
    layout.optionLines[i] = option.lineCount;
    // longestLine counts characters; layOutOptions turns the widest one into the shared box width.
    layout.optionWidths[i] = option.longestLine;
  }
}

void ChoiceScreen::layOutOptions(int y0) {
  // Every option's box is as wide as the widest line of any of them.
  int widest = 0;
  for (const int cells : layout.optionWidths) widest = std::max(widest, cells);
  std::vector<SDL_Rect> boxes =
      optionBoxes(y0, layout.optionLines, widest, optionBoxLimit(window.width, pageScrolls));
  // The page's content ends under the last option (or the status line and
  // the image when there is none); a page that scrolls moves all of it.
  const int contentBottom = boxes.empty() ? y0 : boxes.back().y + boxes.back().h;
  const int offset = scrollPage(contentBottom);
  // The same offset moves the status line, the image and the options, so a page that scrolls moves
  // as one. One wheel notch gives 3 × 21 = 63 pixels.
  statusLabel.box.y -= offset;
  imageBox.y -= offset;
  for (SDL_Rect& box : boxes) box.y -= offset;
  optionCells.resize(boxes.size());
  // Rebuilt every frame, so the hover flags always match the current cells.
  hovered.assign(boxes.size(), false);
  const MouseState* mouse = &window.loop->mouse;
  for (size_t i = 0; i < boxes.size(); ++i) {
    optionLabels[i].box = boxes[i];
    optionCells[i] = optionCell(boxes[i]);
    // Tested against the cells after the scroll offset, so hover matches where the cells are
    // drawn.
    hovered[i] = pointInBox(mouse->position->getX(), mouse->position->getY(), optionCells[i]);
  }
}

// The order sets the layering: the cell fills go over the option text, the strike lines over the
// fills, and the button last.
void ChoiceScreen::paint(bool moving) {
  paintQuestion(questionLabel);
  statusLabel.draw(layout.feedback);
  paintImage(imageTexture, imageSource, imageBox);
  paintOptions(moving);
  paintStrikeLines();
  buttonLabel.draw(buttonText);
}

void ChoiceScreen::paintOptions(bool moving) {
  for (size_t i = 0; i < optionCells.size(); ++i) {
    optionLabels[i].draw(layout.options[i]);
    // The hover colour shows only when moving; otherwise every cell gets the normal fill.
    const Rgba& fill = moving && hovered[i] ? window.state->theme().cellHoverColor : window.state->theme().cellNormalColor;
    SDL_SetRenderDrawBlendMode(window.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(window.renderer, fill.r, fill.g, fill.b, fill.a);
    SDL_RenderFillRect(window.renderer, &optionCells[i]);
  }
}

// Bounded by both vectors, so it stays in range even if their sizes differ.
void ChoiceScreen::paintStrikeLines() {
  SDL_SetRenderDrawBlendMode(window.renderer, SDL_BLENDMODE_BLEND);
  const Rgba& pen = window.state->theme().struckTextColor;
  SDL_SetRenderDrawColor(window.renderer, pen.r, pen.g, pen.b, pen.a);
  for (size_t i = 0; i < shownStrikes.size() && i < optionLabels.size(); ++i) {
    // A chosen option is never drawn struck, even when its strike flag is set.
    if (!shownStrikes[i] || shownSelection[i]) continue;
    const SDL_Rect& box = optionLabels[i].box;
    // Two pixels through the middle of each line of text, in its colour.
    for (int line = 0; line < layout.optionLines[i]; ++line) {
      // With 21-pixel lines, the strokes of a two-line option sit at box.y + 11 and box.y + 32.
      const SDL_Rect stroke{box.x, box.y + 11 + kScreenLineHeight * line, box.w, 2};
      SDL_RenderFillRect(window.renderer, &stroke);
    }
  }
}

}  // namespace qm
