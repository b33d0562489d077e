// The information screen: the page after each question (the verdict, the
// question's information and the running points, left with "NEXT!" or
// Return), and the flash cards of mental mode (left with any key or a click
// on the card).
//
// The page shows the question text, a result text, the question's image
// (at most 225 pixels high), the "Info:" block (not in exam mode) and a
// footer, with the caller's button in the top right corner; what is under
// the question stays on screen, and a question too long for the rest
// scrolls; when the rest leaves the question too few lines the whole page
// scrolls under the button, which stays put, so that the verdict, the
// information and the points can always be brought on screen. It writes no window-leave lines; in exam mode it only covers
// itself while the student is away. One screen serves one run; a theme
// switch only recolours it. The screen owns its labels and image texture;
// destroy it before the renderer. Main thread only.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "gui/exam/question_frame.h"
#include "gui/exam/question_layout.h"
#include "gui/font_holder.h"
#include "gui/gui_window.h"
#include "gui/text_layout.h"
#include "session/exam_engine.h"

namespace qm {

class InfoScreen : public QuestionFrame {
 public:
  /// The page after the question of `turn`: its text, its image and, where
  /// the turn shows it, its information.
  InfoScreen(const GuiWindow& window, const ExamTurn& turn);
  /// A card: `text` and the picture of `imagePath`.
  InfoScreen(const GuiWindow& window, std::string text, std::string imagePath);
  ~InfoScreen();

  /// The frame loop, until the page is left or a quit is honoured. The image
  /// loader's message is appended to resultText.
  /// In anyKeyMode any typed key or a click on the page (any mouse button,
  /// by the button's rule: pressed on the page, in a multiple click begun
  /// there once it had been up for kButtonGuardMs) leaves the page;
  /// otherwise only the button or Return does. A Return still held from before the page opened does neither.
  void run(std::string& resultText, const std::string& buttonText, const std::string& footerText, bool anyKeyMode);

  /// The wrapped texts and their sizes of the last frame.
  QuestionLayout layout;
  /// Where the last frame put the result, the image, the info block and
  /// the footer.
  SDL_Rect resultBox{0, 0, 0, 0};
  SDL_Rect imageBox{0, 0, 0, 0};
  SDL_Rect infoBox{0, 0, 0, 0};
  SDL_Rect footerBox{0, 0, 0, 0};

 private:
  InfoScreen(const GuiWindow& window, std::string text, std::string imagePath, std::string info);

  // One frame's steps, in their order.

  /// Lays the page out in the window as it is now: the question, and under
  /// it the result, the image, the info block and the footer; a page that
  /// scrolls moves with the wheel and the page keys.
  void layOut(Fn::Text::WrapCache& wraps, const std::string& resultText, const std::string& footerText);
  /// Whether this frame leaves the page (see run).
  bool leaves(bool anyKeyMode);
  /// What the frame shows, in the layer's keys.
  void noteFrame(const std::string& buttonText);

  /// Wraps the question and what goes under it into layout (across
  /// the window, or beside the button) and lays the boxes under it out from
  /// 0; returns the height they take.
  int layOutBelowQuestion(Fn::Text::WrapCache& wraps, const std::string& resultText,
                          const std::string& footerText, bool besideButton);
  /// The labels in the current theme's colours.
  void recolour();

  /// What the page shows of its question: the text as the window shows it,
  /// the image and the information (empty where it does not show).
  const std::string questionText;
  const std::string imagePath;
  const std::string info;
  FontHolder questionLabel;
  FontHolder resultLabel;
  FontHolder footerLabel;
  FontHolder infoLabel;
  FontHolder buttonLabel;
  SDL_Texture* imageTexture = nullptr;
  SDL_Rect imageSource{0, 0, 0, 0};
  std::string wrappedFooter;
  /// Whether the frame shows the result and the info block.
  bool resultShown = false;
  bool infoShown = false;
};

/// The text with a blank after it unless it ends in one or in a line break,
/// so that wrapping it shows its last character.
std::string wholeText(const std::string& text);

/// Whether one of a frame's presses counts as a key on a card: a fresh press
/// that typed something, or Return (or the keypad's Enter).
bool anyKeyPressed(const std::vector<KeyPress>& presses);

/// Shows `text` (and the picture of imagePath) as an "Any Key" card until a
/// key or a click; `quit` tells
/// whether a quit shortcut ended it.
void askQuestionPopup(GuiWindow& window, const std::string& text, const std::string& imagePath, bool& quit);

}  // namespace qm
