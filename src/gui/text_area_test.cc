/*
 * Drives one TextArea through a GuiHarness frame by frame. Each test sets the text and the cursor,
 * queues key, text, mouse and wheel events on the harness, runs draw and checks the text, the
 * cursor, the selection, the scroll, the zoom or the drawn pixels. frame advances the clock,
 * updates the mouse, then draws with the grid shown. Table-driven tests reuse one area for every
 * case, so its history, clipboard and zoom carry over from case to case.
 */
#include "gui/text_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gui/input_state.h"
#include "gui/mouse_state.h"
#include "support/gui_harness.h"
#include "util/utf8.h"

namespace qm {
namespace {

using qmtest::GuiHarness;

// The values are SDL scancodes for these keys, so they can be mixed with SDL_SCANCODE_ names in
// tap and press.
constexpr int kKeyA = 4, kKeyC = 6, kKeyV = 25, kKeyX = 27, kKeyY = 28, kKeyZ = 29;
constexpr int kBackspace = 42, kInsert = 73, kHome = 74, kDelete = 76, kEnd = 77;
constexpr int kRight = 79, kLeft = 80, kDown = 81, kUp = 82, kKeypadMinus = 86, kKeypadPlus = 87;
constexpr int kCtrl = SDL_SCANCODE_LCTRL, kShift = SDL_SCANCODE_LSHIFT;

// Counts as broken a byte of 0x80 or more that utf8CharLength measures as a single byte, which is
// what a split multi-byte character leaves behind.
bool validUtf8(const std::string& text) {
  for (size_t pos = 0; pos < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    const size_t length = utf8CharLength(text, pos);
    if (lead >= 0x80 && length == 1) return false;
    pos += length;
  }
  return true;
}

class TextAreaTest : public testing::Test {
 protected:
  /// One frame of the written-answer screen.
  void frame(uint32_t ms = 60) {
    gui.advance(ms);
    gui.mouse()->update();
    area.draw(label, text, box, zoom, TextAreaLook{true, frameColour, gridColour, highlight});
  }
  // Sets the cursor and an empty selection directly, skipping the keys; the next draw clamps them.
  void setCursor(int index) { area.grid.cursor = area.selectionStart = area.selectionEnd = index; }
  void type(const std::string& piece) {
    gui.pushText(piece);
    frame();
  }
  /// Presses the keys in order (a chord), with the modifiers held already
  /// stamped on them, for one frame, then lets them go for another.
  void tap(const std::vector<int>& keys, uint32_t ms = 60) {
    for (int key : keys) gui.press(key);
    frame(ms);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) gui.release(*key);
    frame(ms);
  }
  // Only moves and optionally presses: the button stays down, so a later pointAt with press false
  // drags the selection.
  void pointAt(int index, bool press) {
    // The middle of the character's cell, from the box origin.
    const auto [column, line] = area.layout().positionOf.at(area.layout().displayIndexOf(index));
    const int x = box.x + column * charWidth + charWidth / 2;
    // Cells are counted from the box origin, so this points at a line as the box shows it, not as
    // the text numbers it.
    const int y = box.y + line * lineHeight + lineHeight / 2;
    gui.pushMotion(x, y);
    if (press) gui.pushButton(SDL_BUTTON_LEFT, true, x, y);
  }

  GuiHarness gui{800, 600};
  // At 21 pixels a line, 300 pixels show 14 whole lines; a width of 500 gives 47 columns at 10
  // pixels a cell.
  SDL_Rect box{100, 200, 500, 300};
  FontHolder label{gui.renderer(), box, {"SourceCodePro-Regular.ttf", 16}, {0xffffffff, 0, 0}, 0};
  TextArea area{&gui.window()};
  std::string text = "xy";
  TextAreaZoom zoom{16, 10, 21};
  // These references let a test set or read the zoom under its fields' names, and draw updates
  // them.
  int& fontSize = zoom.fontSize;
  int& charWidth = zoom.charWidth;
  int& lineHeight = zoom.lineHeight;
  Rgba frameColour{255, 255, 255, 255}, gridColour{60, 60, 60, 255}, highlight{175, 175, 255, 255};
};

TEST_F(TextAreaTest, TypedPiecesLandAtTheCursor) {
  const struct {
    std::string start;
    int cursor;
    bool insertMode;
    std::vector<std::string> pieces;  // typed in one frame
    std::string text;
    int cursorAfter;
  } cases[] = {
      {"xy", 2, true, {"a"}, "xya", 3},
      {"xy", 0, false, {"a"}, "ay", 1},
      {"xy", 2, false, {"a"}, "xya", 3},  // at the end: nothing to replace
      {"xy", 1, false, {"a", "b"}, "xab", 3},  // never over the caret cell
      {"xy", 1, true, {"é"}, "xéy", 3},  // kept as it is typed, by its bytes
      {"xy", 1, true, {"ñ"}, "xñy", 3},  // by its bytes
      {"xy", 0, true, {"«", "a", "»"}, "«a»xy", 5},  // every piece of the frame
      {"ñy", 0, false, {"a"}, "ay", 1},  // replaces the whole character
      {"", 0, true, {"a"}, "a", 1},
  };
  // Each case is laid out first, because the cursor's range and overwriting go by the layout's
  // caret cell.
  for (const auto& c : cases) {
    text = c.start;
    frame();  // lay the text out
    setCursor(c.cursor);
    area.grid.insertMode = c.insertMode;
    for (const std::string& piece : c.pieces) gui.pushText(piece);
    frame();
    EXPECT_EQ(text, c.text) << c.start << " at " << c.cursor;
    // The cursor is a byte index: "é" typed at 1 leaves it at 3.
    EXPECT_EQ(area.grid.cursor, std::min(c.cursorAfter, static_cast<int>(text.size()))) << c.start;
  }
}

// Bytes of "añ«zb": a 0, ñ 1–2, « 3–4, z 5, b 6. Left twice from 6 reaches 5, then 3. Backspace
// then removes ñ, leaving the cursor at 1, and Delete removes «.
TEST_F(TextAreaTest, ALaterKeystrokeNeverSplitsAMultiByteCharacter) {
  text = "ab";
  frame();
  setCursor(1);
  type("ñ");
  type("«");
  type("z");
  EXPECT_EQ(text, "añ«zb");
  EXPECT_TRUE(validUtf8(text));
  tap({kLeft});
  tap({kLeft});
  EXPECT_EQ(area.grid.cursor, 3);  // before "«"
  tap({kBackspace});
  EXPECT_EQ(text, "a«zb");
  tap({kDelete});
  EXPECT_EQ(text, "azb");
  tap({kRight});
  EXPECT_EQ(area.grid.cursor, 2);
  EXPECT_TRUE(validUtf8(text));
}

// In one frame: "L1\nn\n" is typed, Up twice from the empty last line reaches index 0, End goes to
// the break at 2, Backspace removes "1" and leaves the cursor at 1, and "x" lands there.
TEST_F(TextAreaTest, KeysActInTheOrderPressedHoweverCloseTogether) {
  // All in one frame, as keys typed a few milliseconds apart arrive.
  text = "";
  frame();
  gui.type(SDL_SCANCODE_L, "L");
  gui.type(SDL_SCANCODE_1, "1");
  gui.tap(SDL_SCANCODE_RETURN);
  gui.type(SDL_SCANCODE_N, "n");
  gui.tap(SDL_SCANCODE_RETURN);
  gui.tap(SDL_SCANCODE_UP);
  gui.tap(SDL_SCANCODE_UP);
  gui.tap(SDL_SCANCODE_END);
  gui.tap(SDL_SCANCODE_BACKSPACE);
  gui.type(SDL_SCANCODE_X, "x");
  frame();
  EXPECT_EQ(text, "Lx\nn\n");
  EXPECT_EQ(area.grid.cursor, 2);
}

// The first press inserts a break. Frames with other events add nothing while the key is held.
// Each repeat event inserts exactly one more.
TEST_F(TextAreaTest, AHeldKeyActsOnceAndThenAtTheSystemsRepeat) {
  text = "ab";
  frame();
  setCursor(2);
  gui.press(SDL_SCANCODE_RETURN);
  frame();
  EXPECT_EQ(text, "ab\n");
  for (int i = 0; i < 11; ++i) {  // held on, other events come
    gui.pushMotion(i, i);
    frame();
  }
  EXPECT_EQ(text, "ab\n");
  gui.repeat(SDL_SCANCODE_RETURN);
  gui.repeat(SDL_SCANCODE_RETURN);
  frame();
  EXPECT_EQ(text, "ab\n\n\n");
  gui.release(SDL_SCANCODE_RETURN);
  // The layout's text of a key held with AltGr, the same way.
  gui.press(SDL_SCANCODE_RALT);
  gui.press(SDL_SCANCODE_2);
  gui.pushText("@");
  for (int i = 0; i < 5; ++i) frame(60);
  EXPECT_EQ(text, "ab\n\n\n@");
  gui.repeat(SDL_SCANCODE_2);
  gui.pushText("@");
  frame();
  EXPECT_EQ(text, "ab\n\n\n@@");
}

// Pasting once and undoing once despite the repeats shows that shortcuts ignore repeat events. The
// undo goes from "ahello" back to "a".
TEST_F(TextAreaTest, EachPressOfAShortcutActsOnceHoweverLongItIsHeld) {
  text = "";
  frame();
  area.clipboard = "hello";
  type("a");
  gui.setKey(kCtrl, true);
  gui.press(kKeyV);
  frame();
  for (int i = 0; i < 12; ++i) {
    gui.repeat(kKeyV);
    frame(60);
  }
  gui.release(kKeyV);
  frame();
  EXPECT_EQ(text, "ahello");
  gui.press(kKeyZ);
  gui.repeat(kKeyZ);
  gui.repeat(kKeyZ);
  frame();
  EXPECT_EQ(text, "a");  // one step back
  gui.release(kKeyZ);
  gui.setKey(kCtrl, false);
  // Releases Ctrl so that no modifier stays held when the test ends.
  frame();
}

// The press carries a scancode and a layout keycode; the shortcuts follow the keycode. Every case
// types "c" onto "ab" first, so an undo gives back "ab" and a redo with nothing ahead leaves
// "abc".
TEST_F(TextAreaTest, CtrlShortcutsGoByTheLettersTheLayoutPutsOnTheKeys) {
  const struct {
    const char* what;
    SDL_Scancode scancode;
    SDL_Keycode key;
    std::string text;
    bool selected;
  } cases[] = {
      {"AZERTY: Z where W sits undoes", SDL_SCANCODE_W, SDLK_z, "ab", false},
      {"AZERTY: A where Q sits selects all", SDL_SCANCODE_Q, SDLK_a, "abc", true},
      {"AZERTY: Q where A sits does nothing", SDL_SCANCODE_A, SDLK_q, "abc", false},
      {"QWERTZ: Z where Y sits undoes", SDL_SCANCODE_Y, SDLK_z, "ab", false},
      {"QWERTZ: Y where Z sits redoes (nothing to redo)", SDL_SCANCODE_Z, SDLK_y, "abc", false},
  };
  for (const auto& c : cases) {
    text = "ab";
    frame();
    setCursor(2);
    type("c");
    gui.setKey(kCtrl, true);
    gui.press(c.scancode, c.key);
    frame();
    gui.release(c.scancode, c.key);
    gui.setKey(kCtrl, false);
    frame();
    EXPECT_EQ(text, c.text) << c.what;
    EXPECT_EQ(area.selectionStart != area.selectionEnd, c.selected) << c.what;
  }
}

// Selecting all of "hello" gives the ends 0 and 5 and five highlighted cells, one per letter,
// without the caret cell.
TEST_F(TextAreaTest, SelectAllCopyAndPaste) {
  text = "hello";
  frame();
  setCursor(5);
  gui.setKey(kCtrl, true);
  tap({kKeyA});
  EXPECT_EQ(area.selectionStart, 0);
  EXPECT_EQ(area.selectionEnd, 5);
  EXPECT_EQ(area.selectedCells.size(), 5u);
  tap({kKeyC});
  EXPECT_EQ(area.clipboard, "hello");  // without the caret cell
  gui.setKey(kCtrl, false);
  frame();
  setCursor(5);
  gui.setKey(kCtrl, true);
  tap({kKeyV});
  EXPECT_EQ(text, "hellohello");
  tap({kKeyA});
  tap({kKeyV});
  EXPECT_EQ(text, "hello");  // the selection is replaced
  tap({kKeyA});
  tap({kKeyX});
  EXPECT_EQ(text, "");
  EXPECT_EQ(area.clipboard, "hello");
}

// The cursor ends after the pasted bytes: 13 for "one\ntwo\nthree".
TEST_F(TextAreaTest, PastedLineBreaksAreAllKept) {
  text = "";
  frame();
  area.clipboard = "one\ntwo\nthree";
  gui.setKey(kCtrl, true);
  tap({kKeyV});
  EXPECT_EQ(text, "one\ntwo\nthree");
  EXPECT_EQ(area.grid.cursor, 13);
}

// The anchor stays at 2 while the end moves to 5. A plain Right then moves one character from the
// cursor at 5, to 6, not to the selection's edge.
TEST_F(TextAreaTest, ShiftArrowsSelectAndAPlainArrowCollapses) {
  text = "abcdefgh";
  frame();
  setCursor(2);
  gui.setKey(kShift, true);
  for (int i = 0; i < 3; ++i) tap({kRight});
  EXPECT_EQ(area.selectionStart, 2);
  EXPECT_EQ(area.selectionEnd, 5);
  EXPECT_EQ(area.selectedCells.size(), 3u);
  gui.setKey(kShift, false);
  tap({kRight});
  EXPECT_EQ(area.grid.cursor, 6);
  EXPECT_EQ(area.selectionStart, 6);
  EXPECT_EQ(area.selectionEnd, 6);
  EXPECT_TRUE(area.selectedCells.empty());
}

// Shift+Home from 11 leaves the anchor at 11 and the cursor at 0. Right therefore goes to 1, and
// Shift+Right keeps the span from 1 to 11 selected, which "!" replaces, giving "h!".
TEST_F(TextAreaTest, MovingTheCaretWithoutShiftDropsTheSelection) {
  // "hello world", Shift+Home selects it all; a move, then "!".
  const struct {
    const char* what;
    std::vector<int> keys;
    std::string text;
  } cases[] = {
      {"End", {kEnd}, "hello world!"},
      {"Home", {kHome}, "!hello world"},
      {"Right", {kRight}, "h!ello world"},
      {"Left", {kLeft}, "!hello world"},
      {"Up, on the first line", {kUp}, "!hello world"},
      {"Ctrl+End", {kCtrl, kEnd}, "hello world!"},
      {"Down, on the last line", {kDown}, "!hello world"},
      {"Shift+Right keeps the rest selected", {kShift, kRight}, "h!"},
  };
  for (const auto& c : cases) {
    text = "hello world";
    frame();
    setCursor(11);
    gui.setKey(kShift, true);
    tap({kHome});
    gui.setKey(kShift, false);
    ASSERT_EQ(area.selectedCells.size(), 11u) << c.what;
    tap(c.keys);
    type("!");
    EXPECT_EQ(text, c.text) << c.what;
  }
}

// In the table, cursor 3 of "abc" is the caret cell: Delete there finds nothing after the text.
TEST_F(TextAreaTest, EraseKeysAtTheEdges) {
  const struct {
    std::string start;
    int cursor;
    int key;
    std::string text;
    int cursorAfter;
  } cases[] = {
      {"abc", 0, kBackspace, "abc", 0},
      {"abc", 0, kDelete, "bc", 0},
      {"abc", 3, kDelete, "abc", 3},  // nothing after the text
      {"abc", 3, kBackspace, "ab", 2},
      {"", 0, kBackspace, "", 0},
      {"", 0, kDelete, "", 0},
  };
  for (const auto& c : cases) {
    text = c.start;
    frame();
    setCursor(c.cursor);
    tap({c.key});
    EXPECT_EQ(text, c.text) << c.start << " " << c.key;
    EXPECT_EQ(area.grid.cursor, c.cursorAfter) << c.start << " " << c.key;
  }
}

// After Ctrl+A the end is at 3, the caret cell, and Shift+Right cannot take it further; each
// finisher then empties the text but leaves the cell.
TEST_F(TextAreaTest, TheSentinelCanNeverBeSelectedOrDeleted) {
  const std::vector<std::vector<int>> finishers = {{kBackspace}, {kDelete}, {kCtrl, kKeyX}};
  for (const auto& finisher : finishers) {
    text = "abc";
    frame();
    setCursor(3);
    gui.setKey(kCtrl, true);
    tap({kKeyA});
    gui.setKey(kCtrl, false);
    gui.setKey(kShift, true);
    tap({kRight});
    tap({kRight});
    gui.setKey(kShift, false);
    EXPECT_EQ(area.selectionEnd, 3);
    tap(finisher);
    EXPECT_EQ(text, "") << finisher.front();
  }
  text = "abc";
  frame();
  gui.setKey(kCtrl, true);
  tap({kKeyA});
  gui.setKey(kCtrl, false);
  // An end set far past the text is clamped to the caret cell before the selection is replaced.
  area.selectionEnd = 99;  // however it got there
  type("z");
  EXPECT_EQ(text, "z");
}

TEST_F(TextAreaTest, VerticalMovesKeepTheColumnWhereTheLineAllows) {
  text = "aaaaaaa\nbcd\nefghijk";
  frame();
  setCursor(17);  // line 2, column 5
  tap({kUp}, 160);
  EXPECT_EQ(area.grid.cursor, 11);  // column 3 of line 1: the end of "bcd"
  tap({kUp}, 160);
  EXPECT_EQ(area.grid.cursor, 3);
  tap({kUp}, 160);
  EXPECT_EQ(area.grid.cursor, 3);  // already on the first line
  gui.setKey(kShift, true);
  tap({kDown}, 160);
  EXPECT_EQ(area.grid.cursor, 11);
  EXPECT_EQ(area.selectionEnd, 11);
  gui.setKey(kShift, false);
  tap({kDown}, 160);
  EXPECT_EQ(area.grid.cursor, 15);
}

TEST_F(TextAreaTest, HomeAndEndGoToTheEndsOfTheDisplayLine) {
  text = "abc def\nghi";
  frame();
  setCursor(5);
  tap({kHome});
  EXPECT_EQ(area.grid.cursor, 0);
  tap({kEnd});
  EXPECT_EQ(area.grid.cursor, 7);  // before the line break
  setCursor(9);
  tap({kEnd});
  EXPECT_EQ(area.grid.cursor, 11);  // at the end of the text
  gui.setKey(kCtrl, true);
  tap({kHome});
  EXPECT_EQ(area.grid.cursor, 0);
  gui.setKey(kShift, true);
  tap({kEnd});
  EXPECT_EQ(area.grid.cursor, 11);
  EXPECT_EQ(area.selectionEnd, 11);
}

// Records: "", "a", "ab", "abc". After two undos, one redo and one more undo, typing "x" drops the
// records for "ab" and "abc", so Ctrl+Y has nothing to redo. Undo then stops at the first record.
TEST_F(TextAreaTest, UndoAndRedo) {
  text = "";
  frame();  // the first key pass records the start
  type("a");
  type("b");
  type("c");
  gui.setKey(kCtrl, true);
  tap({kKeyZ});
  EXPECT_EQ(text, "ab");
  tap({kKeyZ});
  EXPECT_EQ(text, "a");
  gui.setKey(kShift, true);
  tap({kKeyZ});
  EXPECT_EQ(text, "ab");  // Ctrl+Shift+Z redoes
  gui.setKey(kShift, false);
  tap({kKeyZ});
  EXPECT_EQ(text, "a");
  gui.setKey(kCtrl, false);
  frame();
  type("x");
  EXPECT_EQ(text, "ax");
  gui.setKey(kCtrl, true);
  tap({kKeyY});
  EXPECT_EQ(text, "ax");  // the undone records are gone
  tap({kKeyZ});
  EXPECT_EQ(text, "a");
  tap({kKeyZ});
  tap({kKeyZ});
  EXPECT_EQ(text, "");  // and no further
}

// The cases pin the step at several sizes and at both ends, 3 and 150, where the size stays put.
// The two derived sizes are checked as well, both in zoom and in the area. Each case sets only
// fontSize; the rest comes from the last case.
TEST_F(TextAreaTest, ZoomKeysChangeTheFontSizeWithinItsBounds) {
  const struct {
    int size, key, newSize, newCharWidth, newLineHeight;
  } cases[] = {
      {16, kKeypadPlus, 17, 10, 22}, {150, kKeypadPlus, 150, 90, 191}, {100, kKeypadPlus, 105, 63, 134},
      {75, kKeypadPlus, 76, 46, 97},  {100, kKeypadMinus, 95, 57, 121}, {3, kKeypadMinus, 3, 2, 4},
      {76, kKeypadMinus, 72, 43, 92},
  };
  for (const auto& c : cases) {
    fontSize = c.size;
    gui.press(SDL_SCANCODE_RCTRL);
    gui.press(c.key);
    frame();
    // The repeats of a held key add no further steps.
    for (int held = 0; held < 3; ++held) {  // held on: one step all the same
      gui.repeat(c.key);
      frame();
    }
    gui.release(c.key);
    gui.release(SDL_SCANCODE_RCTRL);
    EXPECT_EQ(fontSize, c.newSize) << c.size;
    EXPECT_EQ(charWidth, c.newCharWidth) << c.size;
    EXPECT_EQ(lineHeight, c.newLineHeight) << c.size;
    EXPECT_EQ(gui.state().textAreas.fontSize, c.newSize);
    EXPECT_EQ(area.lineHeight, c.newLineHeight);
  }
  // The last case ends at 72, and the label's font has followed it.
  EXPECT_EQ(label.font->pointSize(), 72);
}

// A laptop has no keypad: Ctrl with the main keyboard's "=" (Shift's "+"),
// "+" or "-" keys zooms as with the keypad's, one step a press.
TEST_F(TextAreaTest, TheMainKeyboardsPlusAndMinusZoomToo) {
  const struct {
    const char* what;
    SDL_Scancode scancode;
    SDL_Keycode key;
    uint16_t shift;
    int newSize;
  } cases[] = {
      {"US =", SDL_SCANCODE_EQUALS, SDLK_EQUALS, 0, 17},
      {"US Shift+= (+)", SDL_SCANCODE_EQUALS, SDLK_EQUALS, kShift, 17},
      {"US -", SDL_SCANCODE_MINUS, SDLK_MINUS, 0, 15},
      {"German +", SDL_SCANCODE_RIGHTBRACKET, SDLK_PLUS, 0, 17},
      {"German - (where / sits)", SDL_SCANCODE_SLASH, SDLK_MINUS, 0, 15},
      {"US 0", SDL_SCANCODE_0, SDLK_0, 0, 16},
  };
  // The keycode decides, not the scancode: the German "+" sits on SDL_SCANCODE_RIGHTBRACKET, and
  // Ctrl with "0" leaves the size at 16.
  for (const auto& c : cases) {
    fontSize = 16;
    gui.press(kCtrl);
    if (c.shift != 0) gui.press(c.shift);
    gui.press(c.scancode, c.key);
    frame();
    gui.release(c.scancode, c.key);
    if (c.shift != 0) gui.release(c.shift);
    gui.release(kCtrl);
    frame();
    EXPECT_EQ(fontSize, c.newSize) << c.what;
  }
}

// With Num Lock off the keypad's keys type nothing: they are the Home, End,
// arrow and Delete keys printed on them. With it on they type their digits.
TEST_F(TextAreaTest, TheKeypadWithoutNumLockMovesTheCaret) {
  // Trace: Home to 0 and "x" gives "xabc" with the cursor at 1. End to 4 and "y" gives "xabcy".
  // Left to 4 and "z" gives "xabczy". Then Home and Right put the cursor at 1, and the keypad's
  // period deletes "a".
  text = "abc";
  frame();
  setCursor(3);
  tap({SDL_SCANCODE_KP_7});  // Home
  type("x");
  tap({SDL_SCANCODE_KP_1});  // End
  type("y");
  tap({SDL_SCANCODE_KP_4});  // Left
  type("z");
  EXPECT_EQ(text, "xabczy");
  tap({SDL_SCANCODE_KP_8});  // Up: on the only line, nowhere
  tap({SDL_SCANCODE_KP_7});
  tap({SDL_SCANCODE_KP_6});  // Right
  tap({SDL_SCANCODE_KP_PERIOD});  // Delete
  EXPECT_EQ(text, "xbczy");
  // With text on the press, the keypad's 7 types its digit at the cursor, 1, instead of acting as
  // Home.
  gui.type(SDL_SCANCODE_KP_7, "7");  // Num Lock on
  frame();
  EXPECT_EQ(text, "x7bczy");
}

// A Backspace that cancelled a pending accent (a dead key, Compose) was the
// input method's: the text loses nothing, and the next one deletes.
TEST_F(TextAreaTest, ABackspaceThatCancelsAnAccentTakesNothing) {
  text = "ab";
  frame();
  setCursor(2);
  // The press is queued by hand, because only a built KeyPress can carry cancelsAccent.
  const auto backspace = [&](bool cancelsAccent) {
    gui.advance(60);
    gui.mouse()->update();
    KeyPress press;
    press.scancode = SDL_SCANCODE_BACKSPACE;
    press.key = SDLK_BACKSPACE;
    press.cancelsAccent = cancelsAccent;
    gui.input()->keyPresses.push_back(press);
    area.draw(label, text, box, zoom, TextAreaLook{true, frameColour, gridColour, highlight});
  };
  backspace(true);
  EXPECT_EQ(text, "ab");
  backspace(false);
  EXPECT_EQ(text, "a");
}

TEST_F(TextAreaTest, TheGridFollowsTheFontSize) {
  text = std::string(60, 'a');
  frame();
  // (500 - 20) / 10 - 1 = 47 columns
  EXPECT_EQ(area.displayText.substr(0, area.displayText.find('\n')), std::string(47, 'a') + " ");
  // At font size 16 the insert caret is 3 pixels wide and one line pitch, 21, high.
  EXPECT_EQ(area.grid.caretWidth, 3);
  EXPECT_EQ(area.grid.caretHeight, 21);
  fontSize = 40;
  frame();
  // At size 40 a cell is 24 wide and the caret 6.
  EXPECT_EQ(area.grid.cellWidth, 24);
  EXPECT_EQ(area.grid.caretWidth, 6);
  EXPECT_EQ(area.grid.fontSize + area.grid.lineGap, lineStepFor(40));
}

TEST_F(TextAreaTest, TheInsertCaretIsABarAndTheOverwriteCaretFillsTheCell) {
  text = "";
  frame();
  for (const bool insertMode : {true, false}) {
    gui.clear(0, 0, 0);
    area.grid.insertMode = insertMode;
    area.fillRect(area.grid, 2, 1, false, 255, box);
    const int y = box.y + lineHeight + 5;
    int lit = 0;
    for (int x = box.x; x < box.x + 60; ++x) lit += gui.pixel(x, y).b == 255 ? 1 : 0;
    EXPECT_EQ(lit, insertMode ? 3 : 10);
    EXPECT_EQ(gui.pixel(box.x + 20, y).r, 175);
  }
}

// The repeat during a long frame leaves the mode alone; a new press toggles it back.
TEST_F(TextAreaTest, InsertTogglesOncePerPress) {
  text = "";
  frame();
  gui.press(kInsert);
  frame(120);
  EXPECT_FALSE(area.grid.insertMode);
  gui.repeat(kInsert);
  frame(600);
  EXPECT_FALSE(area.grid.insertMode);
  gui.release(kInsert);
  tap({kInsert}, 10);
  EXPECT_TRUE(area.grid.insertMode);
}

// The 25 × 30 box ends at x 125 and y 230, so cell (2, 1), spanning x 120–130 and y 221–242, shows
// only its 5 × 9 corner.
TEST_F(TextAreaTest, FillsAreCutAtTheBoxEdges) {
  box = {100, 200, 25, 30};
  text = "";
  frame();
  gui.clear(0, 0, 0);
  area.fillRect(area.grid, 2, 1, true, 255, box);
  EXPECT_TRUE(gui.anyPixelDiffers({120, 221, 5, 9}, {0, 0, 0, 255}));
  EXPECT_FALSE(gui.anyPixelDiffers({125, 200, 20, 60}, {0, 0, 0, 255}));
  EXPECT_FALSE(gui.anyPixelDiffers({100, 230, 60, 20}, {0, 0, 0, 255}));
}

TEST_F(TextAreaTest, AFillAtAlphaZeroIsNotDrawn) {
  text = "";
  frame();
  const auto textures = [this] {
    size_t count = 0;
    for (const auto& [width, byHeight] : area.grid.fillTextures) count += byHeight.size();
    return count;
  };
  const size_t before = textures();
  gui.clear(0, 0, 0);
  area.fillRect(area.grid, 2, 1, true, 0, box);
  // 256 keeps only its low 8 bits, 0, so neither call makes a texture or draws a pixel.
  area.fillRect(area.grid, 2, 1, false, 256, box);  // the low 8 bits, as the fill takes them
  EXPECT_EQ(textures(), before);
  EXPECT_FALSE(gui.anyPixelDiffers({0, 0, 800, 600}, {0, 0, 0, 255}));
}

// The press at index 2 sets the anchor; moving to 6 with the button still down highlights cells 2
// to 5.
TEST_F(TextAreaTest, DraggingSelectsFromThePressToThePointer) {
  text = "abcdefghij";
  frame();
  pointAt(2, true);
  frame();
  EXPECT_EQ(area.selectionStart, 2);
  pointAt(6, false);
  frame();
  EXPECT_EQ(area.selectionStart, 2);
  EXPECT_EQ(area.selectionEnd, 6);
  EXPECT_EQ(area.grid.cursor, 6);
  EXPECT_EQ(area.selectedCells, (std::vector<std::pair<int, int>>{{2, 0}, {3, 0}, {4, 0}, {5, 0}}));
}

TEST_F(TextAreaTest, AClickLandsOnTheCellUnderThePointer) {
  text = "abc\ndef";
  frame();
  // Line 1, column 1 ("e"), in a box far from the window's corner.
  const int x = box.x + 1 * 10 + 3;
  const int y = box.y + 1 * 21 + 4;
  gui.pushMotion(x, y);
  gui.pushButton(SDL_BUTTON_LEFT, true, x, y);
  frame();
  EXPECT_EQ(area.grid.cursor, 5);
  // A drag to the left of the box finds no cell, and the cursor stays at 5.
  gui.pushMotion(box.x - 5, box.y + 4);  // left of the box: no cell
  frame();
  EXPECT_EQ(area.grid.cursor, 5);
}

// With 9 columns the forty letters are broken by force. positionOf also lists the cells of the
// added break bytes, and a click on any of them must still leave the cursor and the selection end
// within the text.
TEST_F(TextAreaTest, ClicksAfterForcedBreaksStayInsideTheText) {
  box = {100, 200, 120, 300};  // 9 columns: every line of the word is broken by force
  text = std::string(40, 'a');
  frame();
  // Every cell of the display, the added break bytes included.
  auto positions = area.layout().positionOf;
  const int cells = static_cast<int>(positions.size());
  for (int d = 0; d < cells; ++d) {
    const auto [column, line] = positions[d];
    const int x = box.x + column * charWidth + 2;
    const int y = box.y + line * lineHeight + 2;
    gui.pushMotion(x, y);
    gui.pushButton(SDL_BUTTON_LEFT, true, x, y);
    frame();
    gui.pushButton(SDL_BUTTON_LEFT, false, x, y);
    frame();
    ASSERT_LE(area.grid.cursor, static_cast<int>(text.size())) << d;
    ASSERT_LE(area.selectionEnd, static_cast<int>(text.size())) << d;
  }
  // The Delete, Backspace and typing after the clicks must keep the text at 40 bytes.
  tap({kDelete});
  tap({kBackspace});
  type("z");
  EXPECT_EQ(text.find('|'), std::string::npos);  // the caret's cell stays out of the text
  EXPECT_EQ(text.size(), 40u);
}

TEST_F(TextAreaTest, TheCaretSitsOnTheCellOfItsCharacterAfterForcedBreaks) {
  box = {100, 200, 120, 300};  // 9 columns
  text = std::string(20, 'a');
  frame();
  setCursor(10);  // the second character of the second display line
  frame();
  EXPECT_EQ(area.grid.caretLine, 1);
  EXPECT_EQ(area.grid.caretColumn, 1);
}

// The highlight starts at 96 and loses 0.5 a frame, so it takes 96 / 0.5 = 192 frames to reach 0.
TEST_F(TextAreaTest, TheHoverHighlightFadesOutIn192Frames) {
  text = "abc";
  frame();
  gui.pushMotion(box.x + 5, box.y + 5);
  frame();
  EXPECT_FLOAT_EQ(gui.state().textAreas.hoverAlpha, 96.0f);
  int frames = 0;
  while (gui.state().textAreas.hoverAlpha > 0.0f && frames < 1000) {
    frame(16);
    ++frames;
  }
  EXPECT_EQ(frames, 192);
}

TEST_F(TextAreaTest, TheMovingPartsAreTheCaretAndTheHoverCellWhileTheyShow) {
  text = "abc";
  setCursor(1);
  gui.pushMotion(box.x + 25, box.y + 5);  // over "c"
  frame();
  std::vector<SDL_Rect> rects;
  area.appendMovingRects(rects);
  ASSERT_EQ(rects.size(), 2u);
  // The caret at index 1 is a bar at column 1; the pointer at x + 25 is over column 2, "c".
  const SDL_Rect caret{box.x + 10, box.y, 3, 21};
  const SDL_Rect hover{box.x + 20, box.y, 10, 21};
  EXPECT_TRUE(SDL_RectEquals(&rects[0], &caret));
  EXPECT_TRUE(SDL_RectEquals(&rects[1], &hover));

  // The highlight fades out and the caret pulses down to alpha 0: a part at
  // alpha 0 draws nothing and moves nothing.
  int caretGone = 0;
  // A part counts only while its alpha rounds to more than 0; the caret must reach 0 at least once
  // in 400 frames.
  for (int i = 0; i < 400; ++i) {
    frame(16);
    rects.clear();
    area.appendMovingRects(rects);
    const bool caretAtZero = static_cast<int>(area.grid.caretAlpha) == 0;
    const size_t expected = (caretAtZero ? 0u : 1u) + (std::lround(gui.state().textAreas.hoverAlpha) != 0 ? 1u : 0u);
    ASSERT_EQ(rects.size(), expected) << "frame " << i;
    caretGone += caretAtZero ? 1 : 0;
  }
  EXPECT_GT(caretGone, 0);
}

// Each of these letters is two bytes, so "Приα" is 8 bytes over 4 cells, and byte 2 is column 1.
TEST_F(TextAreaTest, ALetterOfAnyScriptTakesOneCell) {
  text = "";
  setCursor(0);
  type("П");
  type("р");
  type("и");
  type("α");
  frame();
  EXPECT_EQ(text, "Приα");
  EXPECT_EQ(area.grid.caretColumn, 4);  // one cell per letter, not per byte
  area.grid.cursor = area.selectionStart = area.selectionEnd = 2;  // after "П"
  frame();
  EXPECT_EQ(area.grid.caretColumn, 1);
  tap({kRight});
  EXPECT_EQ(area.grid.cursor, 4);
  EXPECT_EQ(area.grid.caretColumn, 2);
  // A click on the third cell lands before the third letter.
  pointAt(4, true);
  frame();
  EXPECT_EQ(area.grid.cursor, 4);
}

TEST_F(TextAreaTest, TheBoxKeepsTheCaretsLineInViewAsTheTextGrows) {
  // 300 high at 21 a line: 14 lines show whole.
  text = "";
  setCursor(0);
  for (int line = 1; line <= 24; ++line) {
    type("line " + std::to_string(line));
    tap({SDL_SCANCODE_RETURN});
  }
  type("LAST");
  EXPECT_EQ(area.visibleLines(), 14);
  EXPECT_EQ(area.grid.caretLine, 24);
  EXPECT_EQ(area.firstLine, 24 - 14 + 1);
  // Home of the text: the first line comes back.
  tap({kCtrl, kHome});
  EXPECT_EQ(area.firstLine, 0);
  tap({kCtrl, kEnd});
  EXPECT_EQ(area.firstLine, 11);
}

// Forty lines and the empty line after the last break make 41 lines. A wheel notch moves three
// lines, Page Down 13 (14 shown less one). Ten notches stop at 41 − 14 = 27, where the last page
// ends with the last line.
TEST_F(TextAreaTest, TheWheelAndThePageKeysScrollTheBoxUnderThePointer) {
  text.clear();
  for (int line = 1; line <= 40; ++line) text += "line " + std::to_string(line) + "\n";
  text += "";
  setCursor(0);
  frame();
  EXPECT_EQ(area.firstLine, 0);
  gui.pushMotion(box.x + 50, box.y + 50);
  gui.pushWheel(-1);  // a notch towards the student
  frame();
  EXPECT_EQ(area.firstLine, 3);
  gui.press(SDL_SCANCODE_PAGEDOWN);
  frame();
  gui.release(SDL_SCANCODE_PAGEDOWN);
  frame();
  EXPECT_EQ(area.firstLine, 3 + 13);
  // The caret stays where it was, out of view, until it moves.
  EXPECT_EQ(area.grid.caretLine, 0);
  // Away from the box the wheel leaves it alone.
  gui.pushMotion(box.x + 50, box.y + box.h + 40);
  gui.pushWheel(1);
  frame();
  EXPECT_EQ(area.firstLine, 16);
  // The last page ends with the last line.
  gui.pushMotion(box.x + 50, box.y + 50);
  for (int i = 0; i < 10; ++i) gui.pushWheel(-1);
  frame();
  EXPECT_EQ(area.firstLine, 41 - 14);
  // A click lands on the line shown under the pointer.
  pointAt(0, false);
  // The click at the box's top row falls on the first line shown, 27.
  gui.pushButton(SDL_BUTTON_LEFT, true, box.x + 5, box.y + lineHeight / 2);
  frame();
  EXPECT_EQ(area.grid.caretLine, 41 - 14);
}

// 999 clamps to 3, the caret cell after "abc"; −4 clamps to 0.
TEST_F(TextAreaTest, AnOutOfRangeCursorIsClamped) {
  text = "abc";
  frame();
  setCursor(999);
  frame();
  EXPECT_EQ(area.grid.cursor, 3);
  setCursor(-4);
  frame();
  EXPECT_EQ(area.grid.cursor, 0);
}

// Going by these cases, a point counts as outside on the box's last column or row, left of the
// box, beyond the window's 800 by 600, and on the window's first column.
TEST_F(TextAreaTest, PointsOutsideTheBoxOrTheWindowAreNotDrawn) {
  const struct {
    SDL_Rect box;
    int dx, dy;
    bool outside;
  } cases[] = {
      {{100, 200, 500, 300}, 0, 0, false},   {{100, 200, 500, 300}, 499, 0, true},  {{100, 200, 500, 300}, 498, 0, false},
      {{100, 200, 500, 300}, 0, 299, true},  {{100, 200, 500, 300}, -1, 0, true},
      {{0, 200, 500, 300}, 0, 5, true},      {{700, 200, 500, 300}, 99, 0, true},  // window is 800 wide
      {{100, 500, 500, 300}, 0, 99, true},   {{100, 500, 500, 300}, 0, 98, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(area.isPointOutside(c.box, c.dx, c.dy), c.outside) << c.box.x << "," << c.box.y << " " << c.dx << "," << c.dy;
  }
}

}  // namespace
}  // namespace qm
