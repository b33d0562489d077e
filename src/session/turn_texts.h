// The texts that frame one question's turn, in the form of each front end:
// the question as it is shown and as the report keeps it, and what follows
// its verdict. The exam engine writes them into the report as its presentation says
// (ExamPresentation::reportForm); the front ends show the same texts.
#pragma once

#include <string>
#include <vector>

#include "questions/question_list.h"

namespace qm {

/// The terminal's page of a question: its text, `pictureNote` (what the
/// terminal has to say of the question's picture; nothing when empty) and
/// its `options`, as shown, numbered; a flash card (`card`, mental mode)
/// numbers none, and lists none without wrong options when the file's block
/// has the "--terminal" entry at "1" (`terminalEntry`).
std::string questionPage(const Obj_Block& question, const std::vector<std::string>& options, bool card,
                         bool terminalEntry, const std::string& pictureNote = {});

/// The terminal's lines after a verdict: the question's information and
/// link, each where it may show.
std::string infoAndLink(const Obj_Block& question, bool infoShown, bool linkShown);

/// The question text as the window's screens show it: a blank appended (so
/// its last character shows), and "Name:\n" in front when a student was
/// named, the name as written (as the terminal shows it).
std::string questionTextFor(const std::string& text, const std::string& student);

/// The window's report block after a question's verdict: "Info:\n<info>\n"
/// where the information shows, then "\nTotal Points: <points text>\n\n\n".
std::string reportPointsBlock(const std::string& info, const std::string& pointsText, bool infoShown);

/// "Window Info:\n<log>\n", or nothing for an empty log.
std::string windowInfoBlock(const std::string& windowLog);

}  // namespace qm
