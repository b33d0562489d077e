/*
 * Shows one page (a question text with a result, an optional image, an information block and a
 * footer under the caller's button) and runs its frame loop until the page is left or a quit is
 * honoured. run loads the image once. Then each frame lays the page out, checks shortcuts, places
 * the button and decides whether to leave, and only after that records and shows the frame. layOut
 * sizes what sits under the question from 0 through layOutBelowQuestion, then shifts those boxes
 * under the question and by the page scroll. paintScreen draws from the fields these steps fill.
 */
#include "gui/exam/info_screen.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "gui/exam/choice_screen.h"
#include "gui/exam/screen_layout.h"
#include "gui/exam/shown_question.h"
#include "gui/exam/theme_keys.h"
#include "gui/image_manager.h"
#include "gui/input_state.h"
#include "gui/static_layer.h"
#include "gui/text_layout.h"
#include "gui/window_loop.h"

namespace qm {

namespace {

// The box given here is replaced by layOut: every frame for the footer, and whenever the block
// shows for the info label.
FontHolder makeBlockLabel(SDL_Renderer* renderer, const Rgba& text, const Rgba& background) {
  return FontHolder(renderer, {10, 10, 780, 80}, {kScreenFont, kScreenFontSize},
                    {packRgba(text), packRgba(text), packRgba(background)}, kAlignLeft);
}

void recolourBlockLabel(FontHolder& label, const Rgba& text, const Rgba& background) {
  label.recolour(packRgba(text), packRgba(text), packRgba(background));
}

}  // namespace

// Example: "abc" becomes "abc ", while "", "abc " and "abc\n" come back unchanged.
std::string wholeText(const std::string& text) {
  if (text.empty() || text.back() == ' ' || text.back() == '\n') return text;
  return text + " ";
}

// Repeats never count, so a key held from an earlier card cannot leave this one; Shift, arrows and
// F5 type nothing and are not Return, so they do not count.
bool anyKeyPressed(const std::vector<KeyPress>& presses) {
  return std::any_of(presses.begin(), presses.end(), [](const KeyPress& press) {
    return !press.repeat && (!press.text.empty() || isReturnKey(press));
  });
}

// The information is passed only when the turn shows it; an empty one keeps infoShown false.
InfoScreen::InfoScreen(const GuiWindow& window, const ExamTurn& turn)
    : InfoScreen(window, shownQuestionText(turn), turn.question->image,
                 turn.infoShown ? turn.question->info : std::string()) {}

InfoScreen::InfoScreen(const GuiWindow& window, std::string text, std::string imagePath)
    : InfoScreen(window, std::move(text), std::move(imagePath), std::string()) {}

InfoScreen::InfoScreen(const GuiWindow& window, std::string text, std::string imagePath, std::string info)
    : QuestionFrame(window, ScreenKind::kInfo),
      questionText(std::move(text)),
      imagePath(std::move(imagePath)),
      info(std::move(info)),
      questionLabel(makeScreenLabel(window)),
      resultLabel(makeScreenLabel(window)),
      footerLabel(makeBlockLabel(window.renderer, window.state->theme().footerTextColor,
                                 window.state->theme().footerBackgroundColor)),
      infoLabel(makeBlockLabel(window.renderer, window.state->theme().infoTextColor, window.state->theme().infoBackgroundColor)),
      buttonLabel(makeButtonLabel(window)) {}

InfoScreen::~InfoScreen() {
  if (imageTexture != nullptr) SDL_DestroyTexture(imageTexture);
  imageTexture = nullptr;
}

void InfoScreen::run(std::string& resultText, const std::string& buttonText, const std::string& footerText,
                     bool anyKeyMode) {
  FreeHandCanvas canvas = makeCanvas();
  Fn::Text::WrapCache wraps;
  std::string errorText;
  // A failed load's message joins resultText, so it is wrapped and shown as part of the result.
  getImageManager()->load(&window, imagePath, &imageTexture, &imageSource, errorText);
  resultText += errorText;
  SDL_RenderClear(window.renderer);

  // The screen's part of a frame, drawn from the state its frame left.
  const std::function<void(bool)> paintScreen = [&](bool /*moving: nothing moves here*/) {
    paintQuestion(questionLabel);
    if (resultShown) resultLabel.draw(layout.feedback);
    paintImage(imageTexture, imageSource, imageBox);
    if (infoShown) infoLabel.draw(layout.info);
    footerLabel.draw(wrappedFooter);
    buttonLabel.draw(buttonText);
  };

  // leave is decided before the frame is shown, so the leaving frame is still drawn once; a false
  // runShortcuts returns before drawing.
  for (;;) {
    beginFrame();
    if (themeSwitched) recolour();
    layOut(wraps, resultText, footerText);
    if (!runShortcuts()) return;
    buttonLabel.box = buttonBox(window.width);
    const bool leave = leaves(anyKeyMode);
    stepFrameEnd(canvas, nullptr);
    noteFrame(buttonText);
    showFrame(canvas, paintScreen);
    if (leave) return;
  }
}

void InfoScreen::layOut(Fn::Text::WrapCache& wraps, const std::string& resultText, const std::string& footerText) {
  // What goes under the question stays on screen (the verdict above all),
  // and a question too long for the rest scrolls. When the rest leaves it
  // too few lines, the whole page scrolls instead, its texts wrapped beside
  // the button.
  int heightBelow = layOutBelowQuestion(wraps, resultText, footerText, false);
  // Example: in a 480-high window where the result, the info and the footer take two 21-pixel
  // lines each, the question keeps 15 lines and scrolls alone. A verdict taller than the window
  // sets pageScrolls, and the second pass wraps beside the button.
  pageScrolls = qm::pageScrolls(layout.textLines, window.height, heightBelow);
  if (pageScrolls) heightBelow = layOutBelowQuestion(wraps, resultText, footerText, true);

  const int questionBottom = layOutQuestion(layout, heightBelow);
  // E.g. a one-line question ends at 31, so an image laid out at 5 lands at 36.
  for (SDL_Rect* box : {&resultBox, &imageBox, &infoBox, &footerBox}) box->y += questionBottom;
  const int offset = scrollPage(footerBox.y + footerBox.h);
  for (SDL_Rect* box : {&resultBox, &imageBox, &infoBox, &footerBox}) box->y -= offset;
  resultLabel.box = resultBox;
  // A hidden block keeps its old box; paintScreen does not draw it then.
  if (infoShown) infoLabel.box = infoBox;
  footerLabel.box = footerBox;
}

bool InfoScreen::leaves(bool anyKeyMode) {
  const std::vector<KeyPress>& presses = window.loop->input.keyPresses;
  if (anyKeyMode) {
    // A click leaves at its release, so that its button is up before the
    // next card; a double click's second one lands there within the guard.
    if (anyKeyPressed(presses) || pageClicked()) {
      window.loop->delay(1);
      return true;
    }
  }
  if (std::any_of(presses.begin(), presses.end(), [&](const KeyPress& press) { return returnSubmits(press); }))
    return true;
  return !anyKeyMode && buttonClicked(buttonLabel.box);
}

void InfoScreen::noteFrame(const std::string& buttonText) {
  // Each value paintScreen draws from goes into stillKey, the result and info parts only while
  // shown, so a hidden part's stale text or box adds nothing.
  stillKey.add(static_cast<int64_t>(resultShown));
  if (resultShown) stillKey.add(layout.feedback).add(resultLabel.box);
  stillKey.add(imageBox).add(static_cast<int64_t>(infoShown));
  if (infoShown) stillKey.add(layout.info).add(infoBox);
  stillKey.add(wrappedFooter).add(footerBox).add(buttonText).add(buttonLabel.box);
}

void InfoScreen::recolour() {
  const ColorTheme& theme = window.state->theme();
  recolourScreenLabel(questionLabel, theme);
  recolourScreenLabel(resultLabel, theme);
  recolourBlockLabel(footerLabel, theme.footerTextColor, theme.footerBackgroundColor);
  recolourBlockLabel(infoLabel, theme.infoTextColor, theme.infoBackgroundColor);
  recolourButtonLabel(buttonLabel, theme);
}

int InfoScreen::layOutBelowQuestion(Fn::Text::WrapCache& wraps, const std::string& resultText,
                                    const std::string& footerText, bool besideButton) {
  const int width = window.width;
  // Beside the button, texts wrap no wider than the question's columns.
  const int narrow = besideButton ? std::min(narrowColumns(width), questionColumns(width)) : narrowColumns(width);
  wrapQuestionAndStatus(wraps, layout, questionText, wholeText(resultText), width, besideButton);

  // Laid out from 0 first; the caller moves it under the question.
  int y = 5;
  resultShown = !resultText.empty();
  resultBox = SDL_Rect{10, 0, width - 20, resultShown ? kScreenLineHeight * layout.feedbackLines : 0};
  // Without a result the image starts 5 below the question; a one-line result moves it to 21 + 5 =
  // 26.
  if (resultShown) y = resultBox.h + 5;

  const SDL_Point imageSize = infoImageSize(imageTexture != nullptr, imageSource.w, imageSource.h);
  imageBox = SDL_Rect{10, y, imageSize.x, imageSize.y};
  if (imageTexture != nullptr) y += imageSize.y + 10;

  // The block is as high as the wrap it shows, so a long text is not cut.
  layout.info.clear();
  layout.infoLines = 0;
  if (!info.empty()) {
    // The block's height comes from this narrow wrap's line count; the trailing blank keeps the
    // last word shown.
    const Fn::Text::WrappedText& block = wraps.justify("Info:\n" + info + " ", narrow);
    layout.info = block.text;
    layout.infoLines = block.lineCount;
  }
  infoBox = SDL_Rect{10, y, width - 20, kScreenLineHeight * layout.infoLines};
  // In exam mode the block is sized but hidden and y stays at infoBox.y, so the footer sits 5
  // below it. Otherwise the footer sits 10 below the block's bottom, even for an empty block.
  infoShown = false;
  if (!window.exam) {
    infoShown = !layout.info.empty();
    y = infoBox.y + infoBox.h + 5;
  }

  const Fn::Text::WrappedText& footer = wraps.justify(wholeText(footerText), narrow);
  wrappedFooter = footer.text;
  footerBox = SDL_Rect{10, y + 5, width - 20, kScreenLineHeight * footer.lineCount};
  return footerBox.y + footerBox.h;
}

void askQuestionPopup(GuiWindow& window, const std::string& text, const std::string& imagePath, bool& quit) {
  std::string resultText;
  InfoScreen screen(window, text, imagePath);
  screen.leaveCheck = true;
  // resultText starts empty, so a card's result shows only an image loader's message, if any.
  screen.run(resultText, "Any Key", "", true);
  quit = screen.quitRequested;
}

}  // namespace qm
