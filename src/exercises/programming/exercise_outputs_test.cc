/*
 * Tests the programming-exercise output functions on hand-worked values: the text each returns and
 * the placeholders each writes into data->text. It also checks that missing values read as 0 and
 * empty text and that a second call changes nothing. decimalsSimpleOutput is compared with printf
 * for the catalogue pairs and checked on signs, carries, zero divisors and the extreme int
 * quotient outside them.
 */
#include "exercises/programming/exercise_outputs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "exercises/programming/exercise_tables.h"

namespace qm {
namespace {

// One worked case: an output function, the ints and strings it reads, and the exact text it must
// return.
struct Example {
  const char* name;
  std::string (*output)(ProgrammingExerciseData*);
  std::unordered_map<std::string, int32_t> ints;
  std::unordered_map<std::string, std::string> strs;
  const char* expected;
};

TEST(ExerciseOutputs, WorkedExamples) {
  // First loop traced: from 2 and diff 3 give to 5, prefix ++ starts i at 3 and "=" makes the
  // bound 6, so i is 3, 4 and 5 and i + 1 prints 456. In the odds case i runs from 1 to 6, and
  // only i = 2 and i = 5 make i + 1 divisible by 3, so adding 2 prints 47. In the three-statement
  // case, ++a gives 4+5=9, then b1SA makes b 6 and prefix --b makes it 5 for 4-5. After that, a2SA
  // takes a to 3 and ++a restores 4.
  const Example examples[] = {
      {"simple loop, prefix and <=", forLoopsSimpleOutput,
       {{"%fromVal%", 2}, {"%toFromDiff%", 3}, {"%addVal%", 1}},
       {{"%incSB%", "++"}, {"%lesser%", "="}},
       "456"},
      {"two-digit values", forLoopsSimpleOutput,
       {{"%fromVal%", 5}, {"%toFromDiff%", 6}, {"%addVal%", 4}},
       {{"%lesser%", "="}},
       "9101112131415"},
      {"postfix start and --", forLoopsSimpleOutput,
       {{"%fromVal%", 3}, {"%toFromDiff%", 2}, {"%addVal%", 1}},
       {{"%incSB%", "--"}, {"%incSA%", "++"}},
       "45"},
      {"the bound is from + diff, not %toVal%", forLoopsSimpleOutput,
       {{"%fromVal%", 1}, {"%toFromDiff%", 2}, {"%toVal%", 9}, {"%addVal%", 0}},
       {},
       "12"},
      {"odds", forLoopsOddsOutput,
       {{"%fromVal%", 1}, {"%toFromDiff%", 6}, {"%addVal%", 2}, {"%multAdd%", 1}, {"%multOf%", 3}},
       {{"%incSA%", "++"}},
       "47"},
      {"odds, inclusive", forLoopsOddsOutput,
       {{"%fromVal%", 2}, {"%toFromDiff%", 5}, {"%addVal%", 1}, {"%multAdd%", 0}, {"%multOf%", 2}},
       {{"%incSB%", "++"}, {"%lesser%", "="}},
       "57"},
      {"precedence", precedenceSimpleOutput,
       {{"%valA%", 3}, {"%valB%", 5}, {"%valC%", 2}},
       {{"%aSB%", "++"}, {"%bSA%", "--"}, {"%cSB%", "--"}},
       "10"},
      {"precedence, operators only as whole texts", precedenceSimpleOutput,
       {{"%valA%", 1}, {"%valB%", 1}, {"%valC%", 1}},
       {{"%aSB%", "+"}, {"%bSB%", "+++"}, {"%cSB%", " --"}},
       "3"},
      {"three statements", precedenceMediumOutput,
       {{"%valA%", 3}, {"%valB%", 5}},
       {{"%a1SB%", "++"}, {"%b1SA%", "++"}, {"%a2SA%", "--"}, {"%b2SB%", "--"}, {"%a3SB%", "++"}, {"%b3SA%", "++"}},
       "9\n4-5\n4-5\n"},
      {"negative values", precedenceMediumOutput,
       {{"%valA%", 1}, {"%valB%", 1}},
       {{"%a1SB%", "--"}, {"%b1SA%", "--"}, {"%a2SB%", "--"}, {"%b2SB%", "--"}, {"%a3SA%", "++"}},
       "1\n-1--1\n-1--1\n"},
      {"plain arithmetic", precedenceMediumOutput, {{"%valA%", 8}, {"%valB%", 6}}, {}, "14\n8-6\n8-6\n"},
      {"int / int", decimalsSimpleOutput,
       {{"%valA%", 3}, {"%valB%", 2}},
       {{"%typeA%", "int"}, {"%typeB%", "int"}},
       "1.000000\n"},
      {"int / int below one", decimalsSimpleOutput,
       {{"%valA%", 1}, {"%valB%", 2}},
       {{"%typeA%", "int"}, {"%typeB%", "int"}},
       "0.000000\n"},
      {"float / int", decimalsSimpleOutput,
       {{"%valA%", 2}, {"%valB%", 3}},
       {{"%typeA%", "float"}, {"%typeB%", "int"}},
       "0.666667\n"},
      {"a type counts as real only when exactly float", decimalsSimpleOutput,
       {{"%valA%", 4}, {"%valB%", 3}},
       {{"%typeA%", "double"}, {"%typeB%", "Float"}},
       "1.000000\n"},
  };
  for (const Example& e : examples) {
    // The text starts empty, so only the returned output is compared.
    ProgrammingExerciseData data{"", e.ints, e.strs};
    EXPECT_EQ(e.output(&data), e.expected) << e.name;
  }
}

TEST(ExerciseOutputs, WriteTheirPlaceholders) {
  // Here the written text is checked. Missing strings such as %a1SB% are replaced by nothing and a
  // missing %valC% by 0. %res% of 3/2 shows 1.500000 even though the int/int answer truncates to
  // 1. Without types, 1/2 counts as int and writes %d.
  const struct {
    std::string (*output)(ProgrammingExerciseData*);
    const char* text;
    std::unordered_map<std::string, int32_t> ints;
    std::unordered_map<std::string, std::string> strs;
    const char* written;
  } cases[] = {
      {forLoopsSimpleOutput, "to=%toVal%;i%forInc%", {{"%fromVal%", 2}, {"%toFromDiff%", 3}}, {{"%forInc%", "++"}},
       "to=5;i++"},
      {precedenceSimpleOutput, "%valA%,%valB%,%valC%", {{"%valA%", 1}, {"%valB%", 2}, {"%valC%", 3}}, {}, "1,2,3"},
      {precedenceMediumOutput, "%a1SB%a%a1SA%+%b3SB%b%b3SA%;%valC%", {{"%valA%", 1}}, {{"%a1SA%", "--"}},
       "a--+b;0"},
      {decimalsSimpleOutput, "%valA%/%valB%=%res%|%typeA%|%typeB%|%typeC%|%formatSpec%",
       {{"%valA%", 3}, {"%valB%", 2}}, {{"%typeA%", "int"}, {"%typeB%", "int"}}, "3/2=1.500000|int|int|int|%d"},
      {decimalsSimpleOutput, "%res% %typeC% %formatSpec%", {{"%valA%", 2}, {"%valB%", 3}},
       {{"%typeA%", "float"}, {"%typeB%", "int"}}, "0.666667 float %0.6f"},
      {decimalsSimpleOutput, "%res%", {{"%valA%", 1}, {"%valB%", 2}}, {}, "0.500000"},
  };
  for (const auto& c : cases) {
    ProgrammingExerciseData data{c.text, c.ints, c.strs};
    c.output(&data);
    EXPECT_EQ(data.text, c.written);
  }
}

// Every registered output function, called on empty data, returns the same text twice and leaves
// the empty question text empty.
TEST(ExerciseOutputs, MissingValuesReadAsZeroAndEmpty) {
  for (const auto& [id, output] : programmingScriptsOutputFunctions()) {
    ProgrammingExerciseData data;
    const std::string first = output(&data);
    EXPECT_EQ(output(&data), first) << id;
    EXPECT_TRUE(data.text.empty()) << id;
  }
  // Reading a missing key inserts it, which .at confirms: %fromVal% now holds 0 and %incSB% the
  // empty text, and from 0 to 0 prints nothing.
  ProgrammingExerciseData data;
  EXPECT_EQ(forLoopsSimpleOutput(&data), "");
  EXPECT_EQ(data.intValues.at("%fromVal%"), 0);
  EXPECT_EQ(data.strValues.at("%incSB%"), "");
}

// Fills 25 questions per exercise and language from a seeded mt19937. A second output call must
// return the same text and leave the text and both value maps as the first call left them.
TEST(ExerciseOutputs, SecondCallChangesNothing) {
  std::mt19937 generator(20240611);
  // Shifting the 32-bit draw right by one keeps it within a non-negative int.
  const DrawSource draw = [&generator] { return static_cast<int>(generator() >> 1); };
  for (const auto& [id, byLanguage] : programmingExercises())
    for (const auto& [language, record] : byLanguage)
      for (int question = 0; question < 25; ++question) {
        ProgrammingExerciseData data;
        record.fillExerciseData(&data, draw);
        const auto& output = programmingScriptsOutputFunctions().at(id);
        const std::string first = output(&data);
        const ProgrammingExerciseData afterFirst = data;
        EXPECT_EQ(output(&data), first) << id << " " << language;
        EXPECT_EQ(data.text, afterFirst.text) << id << " " << language;
        EXPECT_EQ(data.intValues, afterFirst.intValues);
        EXPECT_EQ(data.strValues, afterFirst.strValues);
        // The loop exercises are expected to print at least one value for every drawn question.
        if (id.starts_with("for-loops")) {
          EXPECT_FALSE(first.empty()) << id;
        }
      }
}

TEST(ExerciseOutputs, DecimalsMatchPrintfForEveryCataloguePair) {
  // Within the catalogue the rounded real quotient equals what "%f" prints
  // for both the single- and the double-precision quotient.
  for (int a = 1; a <= 4; ++a)
    for (int b = 2; b <= 9; ++b) {
      // single is the float quotient widened to double, and twice is the double quotient. Each
      // real type pairing must match both as printed with %f and a line break. int/int is left out
      // because it truncates.
      char single[32], twice[32];
      std::snprintf(single, sizeof single, "%f\n", static_cast<double>(static_cast<float>(a) / static_cast<float>(b)));
      std::snprintf(twice, sizeof twice, "%f\n", static_cast<double>(a) / b);
      for (const auto& [typeA, typeB] : {std::pair{"float", "int"}, {"int", "float"}, {"float", "float"}}) {
        ProgrammingExerciseData data{"", {{"%valA%", a}, {"%valB%", b}}, {{"%typeA%", typeA}, {"%typeB%", typeB}}};
        const std::string output = decimalsSimpleOutput(&data);
        EXPECT_EQ(output, single) << a << "/" << b;
        EXPECT_EQ(output, twice) << a << "/" << b;
      }
    }
}

TEST(ExerciseOutputs, DecimalsOutsideTheCatalogue) {
  // 1999999/2000000 is 0.9999995, whose millionths round to 1000000 and become a whole 1. -2/3
  // keeps its sign in front, and -3/2 as int truncates toward zero to -1. A zero divisor prints
  // inf in both types. The lowest int divided by -1 is computed in 64 bits and gives 2147483648.
  const struct {
    int32_t a, b;
    const char* type;
    const char* expected;
  } cases[] = {
      {1999999, 2000000, "float", "1.000000\n"},  // 0.9999995 carries into the units
      {-2, 3, "float", "-0.666667\n"},
      {-3, 2, "int", "-1.000000\n"},
      {2, 0, "float", "inf\n"},
      {2, 0, "int", "inf\n"},
      {-2147483647 - 1, -1, "int", "2147483648.000000\n"},
  };
  for (const auto& c : cases) {
    // Only %typeA% is set, so %typeB% reads empty and the pair is real exactly when typeA is
    // float.
    ProgrammingExerciseData data{"", {{"%valA%", c.a}, {"%valB%", c.b}}, {{"%typeA%", c.type}}};
    EXPECT_EQ(decimalsSimpleOutput(&data), c.expected) << c.a << "/" << c.b;
  }
}

}  // namespace
}  // namespace qm
