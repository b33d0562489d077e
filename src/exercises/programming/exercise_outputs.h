// The output functions of the programming exercises: each finishes the text
// of one generated question and returns exactly what its program prints.
//
// They read the drawn values (a missing one reads as 0 or the empty text and
// is inserted), write their placeholders into `data->text`, draw nothing and
// keep no state, so a second call on the same data returns the same text and
// leaves the question text as it was. Main thread only.
#pragma once

#include <string>

#include "exercises/programming/programming_exercise.h"

namespace qm {

/// The loop from "%fromVal%" (one higher after a prefix "++" in "%incSB%") to
/// "%fromVal%" + "%toFromDiff%" (inclusive when "%lesser%" is "="), printing
/// i + "%addVal%" with no separator and no line break.
std::string forLoopsSimpleOutput(ProgrammingExerciseData* data);
/// The same loop, printing only where (i + "%multAdd%") % "%multOf%" is 0.
std::string forLoopsOddsOutput(ProgrammingExerciseData* data);
/// a + b + c after the prefix operators; postfix ones change nothing shown.
/// The programs end the number with a line break; the answer leaves it out.
std::string precedenceSimpleOutput(ProgrammingExerciseData* data);
/// The three lines "a+b", "a-b", "a-b" of the three print statements, each
/// statement's prefix operators applied before it prints and its postfix
/// operators after.
std::string precedenceMediumOutput(ProgrammingExerciseData* data);
/// The quotient "%valA%" / "%valB%" with six decimals and a line break:
/// truncated when both types are "int", else the real quotient. Also writes
/// the hint "%res%" (the single-precision quotient) and the types.
std::string decimalsSimpleOutput(ProgrammingExerciseData* data);

}  // namespace qm
