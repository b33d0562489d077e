#include "gui/exam/info_screen.h"

#include <algorithm>
#include <memory>

#include "app/settings.h"
#include "gui/exam/choice_screen.h"
#include "gui/exam/screen_layout.h"
#include "gui/exam/theme_keys.h"
#include "gui/gui_clock.h"
#include "gui/image_manager.h"
#include "gui/input_state.h"
#include "gui/mouse_state.h"
#include "gui/text_layout.h"

namespace qm {

namespace {

FontHolder makeBlockLabel(SDL_Renderer* renderer, const Rgba& text, const Rgba& background) {
  return FontHolder(renderer, 10, 10, 780, 80, kScreenFont, kScreenFontSize, packRgba(text), kAlignLeft,
                    packRgba(text), packRgba(background), 0);
}

}  // namespace

bool takeAnyKey(std::vector<std::string>& typed, bool ignoreLineBreaks) {
  const bool key = std::any_of(typed.begin(), typed.end(),
                               [&](const std::string& piece) { return !(ignoreLineBreaks && piece == "\n"); });
  typed.clear();
  return key;
}

InfoScreen::InfoScreen(const GuiWindow& window, const GuiQuestion& question)
    : QuestionFrame(window, ScreenKind::kInfo),
      question(question),
      layoutQuestion(question),
      questionLabel(makeScreenLabel(window.renderer)),
      resultLabel(makeScreenLabel(window.renderer)),
      footerLabel(makeBlockLabel(window.renderer, currentTheme().footerTextColor,
                                 currentTheme().footerBackgroundColor)),
      infoLabel(makeBlockLabel(window.renderer, currentTheme().infoTextColor, currentTheme().infoBackgroundColor)),
      buttonLabel(makeButtonLabel(window.renderer)) {}

InfoScreen::~InfoScreen() {
  if (imageTexture != nullptr) SDL_DestroyTexture(imageTexture);
  imageTexture = nullptr;
}

void InfoScreen::run(std::string& resultText, const std::string& buttonText, const std::string& footerText,
                     bool anyKeyMode) {
  FreeHandCanvas canvas = makeCanvas();
  Fn::Text::TextJustifier justifier;
  std::string errorText;
  getImageManager()->load(&window, question.imagePath, &imageTexture, &imageSource, errorText);
  resultText += errorText;
  SDL_RenderClear(window.renderer);

  for (;;) {
    if (!beginFrame()) return;
    const int width = window.width;

    wrapQuestionAndStatus(justifier, layoutQuestion, question.text, resultText, width);

    questionLabel.box = SDL_Rect{10, 10, width - 20, kScreenLineHeight * layoutQuestion.textLines};
    questionLabel.draw(layoutQuestion.text);
    const int questionBottom = questionLabel.box.y + questionLabel.box.h;
    int y = questionBottom + 5;
    if (!resultText.empty()) {
      resultLabel.box = SDL_Rect{10, questionBottom, width - 20, kScreenLineHeight * layoutQuestion.feedbackLines};
      resultLabel.draw(resultText);
      y = resultLabel.box.y + resultLabel.box.h + 5;
    }

    const SDL_Point imageSize = infoImageSize(imageTexture != nullptr, imageSource.w, imageSource.h);
    imageBox = SDL_Rect{10, y, imageSize.x, imageSize.y};
    if (imageTexture != nullptr) {
      SDL_RenderCopy(window.renderer, imageTexture, &imageSource, &imageBox);
      y += imageSize.y + 10;
    }

    // The block is as high as the wrap it shows, so a long text is not cut.
    layoutQuestion.info.clear();
    layoutQuestion.infoLines = layoutQuestion.infoWidth = 0;
    if (!question.info.empty()) {
      layoutQuestion.info = justifier.justify("Info:\n" + question.info + " ", narrowColumns(width));
      layoutQuestion.infoLines = justifier.lineCount;
      layoutQuestion.infoWidth = justifier.longestLine;
    }
    infoBox = SDL_Rect{10, y, width - 20, kScreenLineHeight * layoutQuestion.infoLines};
    if (!runSettings().examMode) {
      if (!layoutQuestion.info.empty()) {
        infoLabel.box = infoBox;
        infoLabel.draw(layoutQuestion.info);
      }
      y = infoBox.y + infoBox.h + 5;
    }

    justifier.justify(footerText, narrowColumns(width));
    footerBox = SDL_Rect{10, y + 5, width - 20, kScreenLineHeight * justifier.lineCount};
    footerLabel.box = footerBox;
    footerLabel.draw(footerText);

    if (!runShortcuts()) return;

    const SDL_Rect button = buttonBox(width);
    buttonLabel.box = button;
    buttonLabel.draw(buttonText);

    bool leave = false;
    if (anyKeyMode) {
      InputState* input = getInputState();
      MouseState* mouse = getMouseState();
      // A press counts even when its release came in the same frame.
      const bool button = mouse->leftHeld || mouse->middleHeld || mouse->rightHeld || mouse->leftPressed ||
                          mouse->middlePressed || mouse->rightPressed;
      if (takeAnyKey(input->typedText, returnHeldFromBefore()) || button) {
        while (mouse->leftHeld) {
          mouse->update();
          guiDelay(5);
        }
        guiDelay(1);
        leave = true;
      }
    }
    if (!leave) leave = returnSubmits() || buttonReleasedIn(button);

    finishFrame(canvas, nullptr);
    if (leave) return;
  }
}

void askQuestionPopup(GuiWindow& window, const std::string& text, const std::string& imagePath, bool& quit) {
  GuiQuestion card;
  card.text = text;
  card.imagePath = imagePath;
  std::string resultText;
  const std::string footer;
  std::unique_ptr<InfoScreen> screen;
  for (;;) {
    auto next = std::make_unique<InfoScreen>(window, card);
    screen = std::move(next);
    quit = false;
    screen->leaveCheck = true;
    screen->run(resultText, "Any Key", footer, true);
    quit = screen->quitRequested;
    if (!screen->themeSwitched) break;
    guiDelay(1);
  }
}

}  // namespace qm
