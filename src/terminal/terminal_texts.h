// The terminal's texts of an exam: the layout of a written verdict, what a
// key shows of a question asked as a card, and the terminal's own lines: the
// one that stops a page taller than the screen, the one that asks for an
// option's number, and the note on a question whose options a screen cannot
// show at once. The texts that both the screen
// and the report hold (the question page, the choice verdict, the lines
// after it) are the engine's (turn_texts.h, choice_verdict_texts.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "questions/question_list.h"
#include "session/written_verdict_texts.h"

namespace qm {

/// The terminal lays written verdicts out tight on the screen, and spaces
/// the report.
inline constexpr WrittenLayout kTerminalWrittenLayout{false, false, true};

/// What a key shows of a question asked with options or as a card: for a
/// card (`card`, mental mode) of a written question its text, then the
/// answer key of the question's expected lines; empty without such lines.
std::string cardAnswer(const Obj_Block& question, bool card);

/// The last row of a page taller than the screen, until a key is pressed.
inline constexpr std::string_view kMoreLine = "--More-- (press a key to go on...)";

/// Options from this many on are chosen by their number and Enter; fewer,
/// by one digit key.
inline constexpr size_t kOptionsChosenByNumber = 10;

/// Below the options of a question chosen by number.
inline constexpr std::string_view kOptionNumberPrompt = "Type the option's number and press Enter: ";

/// The note of the run's opening lines on `question`, whose options are more
/// than an 80x24 terminal shows at once below a question of one line (the
/// window shows them all); empty for any other question.
std::string manyOptionsNote(const Obj_Block& question);

}  // namespace qm
