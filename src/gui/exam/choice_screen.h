// The multiple-choice question screen.
//
// Shows the question, a status line (with the image loader's message when
// the question's image failed), the image (150 pixels high, with a gap under
// it), the numbered options (a long one goes on under its text, not under
// its number; the chosen one and the struck ones on bars of their own), and
// a button that reads "SKIP!" until an option is chosen and "SUBMIT!" after.
// The left button or a digit key (1 to 9) chooses one option, the right
// button strikes options out (the clicks of a double click act once; Left
// Ctrl with the left button draws and chooses nothing), and the button or
// Return hands the answer in.
// Options that leave too little room for the question make the whole page
// scroll (wheel, Page Up / Page Down) under the button, which stays put, so
// that every option can be brought on screen and chosen.
// One screen serves one run; a theme switch only recolours it. The screen
// owns its labels and its image texture; destroy it before the renderer.
// Main thread only.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "gui/exam/option_marks.h"
#include "gui/exam/question_frame.h"
#include "gui/exam/question_layout.h"
#include "gui/font_holder.h"
#include "gui/gui_window.h"
#include "gui/text_layout.h"
#include "session/exam_engine.h"

namespace qm {

class ChoiceScreen : public QuestionFrame {
 public:
  /// Asks the question of `turn`, its options in the turn's order.
  ChoiceScreen(const GuiWindow& window, const ExamTurn& turn);
  ~ChoiceScreen();

  /// The frame loop, until the answer is handed in or a quit is honoured.
  /// Appends the image loader's message and the
  /// window-leave lines to windowLog. The answer is chosenOption(selection).
  void run(std::string& windowLog);

  /// The wrapped texts and their sizes of the last frame.
  QuestionLayout layout;
  /// One flag per option.
  std::vector<bool> strikes;
  std::vector<bool> selection;
  /// The option labels' boxes and cells of the last frame.
  std::vector<SDL_Rect> optionCells;

 private:
  // One frame's steps, in their order.

  /// Lays the question, the status line, the image and the options out in
  /// the window as it is now; a page that scrolls moves with the wheel and
  /// the page keys.
  void layOut(Fn::Text::WrapCache& wraps);
  /// The mouse's clicks: the right button strikes, the left one chooses.
  void takeClicks();
  /// The screen's keys and its button: digits choose, Return or the button
  /// hands the answer in. Whether it was handed in.
  bool takeKeysAndButton();
  /// What the frame shows, in the layer's keys.
  void noteFrame();

  /// Wraps the question, the status line and the options into layout: the options across the window, or all of them beside
  /// the button on a page that scrolls.
  void wrapTexts(Fn::Text::WrapCache& wraps, int width, bool besideButton);
  /// Places the option labels and their cells from y0 (page coordinates),
  /// scrolls a page that scrolls (moving the status line and the image
  /// with it) and notes which cells the pointer is over.
  void layOutOptions(int y0);
  /// Draws the frame's part of the screen (the hover fill only when
  /// `moving`).
  void paint(bool moving);
  void paintOptions(bool moving);
  /// A line through each line of text of every struck option.
  void paintStrikeLines();
  /// The option labels in the colours of what the frame shows: the chosen
  /// option and the struck ones on their bars (see optionColours).
  void markOptions();
  /// The labels in the current theme's colours.
  void recolour();

  const ExamTurn turn;
  /// The question text as the window shows it.
  const std::string questionText;
  FontHolder questionLabel;
  FontHolder statusLabel;
  std::vector<FontHolder> optionLabels;
  FontHolder buttonLabel;
  SDL_Texture* imageTexture = nullptr;
  SDL_Rect imageSource{0, 0, 0, 0};
  std::string statusText;
  /// What the frame shows: the image's place, the cells under the pointer,
  /// the strikes and the selection as they were when the frame was drawn
  /// (a digit key changes them for the next), and the button's text.
  SDL_Rect imageBox{0, 0, 0, 0};
  std::vector<bool> hovered;
  std::vector<bool> shownStrikes;
  std::vector<bool> shownSelection;
  std::string buttonText;
  /// The left and right clicks on options (a double click acts once).
  OptionClicks chooseClicks;
  OptionClicks strikeClicks;
};

/// A label of the question screens' kind: 16 points, the window's theme's
/// text colour on its background at alpha 128.
FontHolder makeScreenLabel(const GuiWindow& window);
/// The 32-point button label in the window's theme's button colours.
FontHolder makeButtonLabel(const GuiWindow& window);
/// Labels made so take the colours of `theme`.
void recolourScreenLabel(FontHolder& label, const ColorTheme& theme);
void recolourButtonLabel(FontHolder& label, const ColorTheme& theme);

}  // namespace qm
