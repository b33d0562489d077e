#include "exercises/programming/programming_exercise.h"

#include <gtest/gtest.h>

#include <vector>

#include "exercises/programming/exercise_tables.h"
#include "util/run_random.h"

namespace qm {
namespace {

// Hands out the scripted numbers in order (then zeros) and counts the draws.
struct ScriptedDraws {
  std::vector<int> numbers;
  size_t used = 0;
  DrawSource source() {
    return [this] { return used < numbers.size() ? numbers[used++] : (++used, 0); };
  }
};

TEST(FillExerciseData, WorkedExampleOfTheSimpleLoopInC) {
  // %forInc% %incSA% %incSB% %lesser%, then %addVal% %fromVal% %toFromDiff% %toVal%.
  ScriptedDraws draws{{5, 0, 1, 1, 0, 1, 1, 0}};
  ProgrammingExerciseData data;
  findProgrammingExercise("for-loops-simple", kLanguageC).fillExerciseData(&data, draws.source());
  EXPECT_EQ(draws.used, 8u);  // one side of the pair is empty: no pair draw
  EXPECT_EQ(data.text,
            "Escreve, o resultado do código abaixo...\n"
            "int from=2,to=5;\n"
            "for(int i=++from;i<=to;i++){\n"
            "    printf(\"%d\",i+1);\n"
            "}\n");
  EXPECT_EQ(data.intValues.at("%toVal%"), 5);  // copied from 2, then 3 added
  EXPECT_EQ(data.strValues.at("%incSB%"), "++");
  EXPECT_EQ(data.strValues.at("%incSA%"), "");
}

TEST(FillExerciseData, DrawsPerQuestion) {
  const struct {
    const char* id;
    int language;
    std::vector<int> numbers;
    size_t draws;
  } cases[] = {
      // 4 texts + 4 integers, and the pair once both sides drew "++".
      {"for-loops-simple", kLanguageC, {0, 0, 1, 0}, 8},
      {"for-loops-simple", kLanguageJava, {0, 1, 1, 0}, 9},
      {"for-loops-simple", kLanguageCSharp, {1, 1, 1, 1, 1, 1, 1, 1}, 8},  // no pairs at all
      {"for-loops-simple", kLanguagePython, {1, 1, 1, 1}, 8},
      {"for-loops-odds", kLanguageCpp, {0, 1, 1, 1}, 11},
      // 6 texts + 3 integers + one per pair that drew two operators.
      {"precedence-simple", kLanguageC, {1, 2, 0, 0, 0, 0}, 10},
      {"precedence-simple", kLanguageCSharp, {1, 2, 1, 2, 1, 2}, 12},
      {"precedence-simple", kLanguagePython, {1, 2, 1, 2, 1, 2}, 9},  // only empty texts
      {"precedence-medium", kLanguageJava, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 20},
      {"precedence-medium", kLanguageCpp, {}, 14},
      {"decimals-simple", kLanguageCSharp, {}, 4},
  };
  for (const auto& c : cases) {
    ScriptedDraws draws{c.numbers};
    ProgrammingExerciseData data;
    findProgrammingExercise(c.id, c.language).fillExerciseData(&data, draws.source());
    EXPECT_EQ(draws.used, c.draws) << c.id << " in language " << c.language;
  }
}

TEST(FillExerciseData, TextsAreDrawnBeforeIntegersEachInKeyOrder) {
  // precedence-simple: %aSA% %aSB% %bSA% %bSB% %cSA% %cSB%, then %valA% %valB% %valC%.
  ScriptedDraws draws{{0, 1, 2, 0, 0, 0, 0, 1, 7}};
  ProgrammingExerciseData data;
  findProgrammingExercise("precedence-simple", kLanguageJava).fillExerciseData(&data, draws.source());
  EXPECT_EQ(draws.used, 9u);
  EXPECT_EQ(data.strValues.at("%aSB%"), "++");
  EXPECT_EQ(data.strValues.at("%bSA%"), "--");
  EXPECT_EQ(data.intValues.at("%valA%"), 1);
  EXPECT_EQ(data.intValues.at("%valB%"), 2);
  EXPECT_EQ(data.intValues.at("%valC%"), 8);
  EXPECT_NE(data.text.find("int a=1,b=2,c=8;\nSystem.out.println(++a + b-- + c);\n"), std::string::npos);
}

TEST(FillExerciseData, ExclusivePairKeepsOneOperator) {
  // %incSA% and %incSB% both draw "++": an odd number empties the key
  // (%incSB%), an even one its partner (%incSA%).
  const struct {
    int pairDraw;
    const char* header;
  } cases[] = {{3, "for(int i=from++;i<to;i++){"}, {4, "for(int i=++from;i<to;i++){"}};
  for (const auto& c : cases) {
    ScriptedDraws draws{{0, 1, 1, 0, 0, 0, 0, 0, c.pairDraw}};
    ProgrammingExerciseData data;
    findProgrammingExercise("for-loops-simple", kLanguageCpp).fillExerciseData(&data, draws.source());
    EXPECT_EQ(draws.used, 9u);
    EXPECT_NE(data.text.find(c.header), std::string::npos) << data.text;
  }
}

TEST(FillExerciseData, TemplatePercentSignsSurvive) {
  ScriptedDraws draws{{0, 0, 0, 0, /*add*/ 0, /*from*/ 0, /*multAdd*/ 1, /*multOf*/ 2, 0, 0}};
  ProgrammingExerciseData data;
  findProgrammingExercise("for-loops-odds", kLanguageC).fillExerciseData(&data, draws.source());
  EXPECT_NE(data.text.find("    if((i+2)%4==0){\n        printf(\"%d\",i+1);\n"), std::string::npos) << data.text;
}

TEST(FillExerciseData, UnshownVariablesStayForTheOutputFunction) {
  ScriptedDraws draws;
  ProgrammingExerciseData data;
  findProgrammingExercise("for-loops-simple", kLanguagePython).fillExerciseData(&data, draws.source());
  EXPECT_EQ(data.strValues.at("%incSB%"), "--");
  EXPECT_EQ(data.strValues.at("%lesser%"), "");
  EXPECT_EQ(data.text.find("--"), std::string::npos);
  EXPECT_NE(data.text.find("start=1\nend=3\n"), std::string::npos);  // to = from + 2; candidate 0 never shows
}

TEST(FillExerciseData, RepeatedPlaceholdersAreAllReplaced) {
  ScriptedDraws draws{{1, 0, 3, 7}};  // float, int, 4, 9
  ProgrammingExerciseData data;
  findProgrammingExercise("decimals-simple", kLanguageC).fillExerciseData(&data, draws.source());
  EXPECT_EQ(data.text,
            "Sabendo que...\n4/9=%res%...\nEscreve, o resultado do código abaixo...\n"
            "float a=4;\nint b=9;\nfloat c=a/b;\nprintf(\"%0.6f\\n\",c);\n");
}

TEST(FillExerciseData, RulesWithoutCandidatesAndOddNumbers) {
  ProgrammingExercise record;
  record.codeTemplate = "%x% %y% %s% %t% %u%";
  record.intCandidates = {{"%x%", {10, 20, 30}}};
  record.strCandidates = {{"%s%", {"a", "b"}}};
  record.intCopies = {{"%y%", "%missing%"}};
  record.intSums = {{"%x%", {"%y%", "%x%"}}};
  record.exclusivePairs = {{"%t%", "%u%"}};
  ScriptedDraws draws{{-1, -2}};  // negative numbers still pick a candidate
  ProgrammingExerciseData data;
  record.fillExerciseData(&data, draws.source());
  EXPECT_EQ(draws.used, 2u);
  EXPECT_EQ(data.text, "40 0 b  ");  // 20 + 0 + 20; pair sides read as empty texts
  EXPECT_EQ(data.intValues.at("%missing%"), 0);
  EXPECT_EQ(data.strValues.at("%u%"), "");
}

TEST(FillExerciseData, RunRandomSourceRepeatsForTheSameSeed) {
  const ProgrammingExercise& record = findProgrammingExercise("precedence-medium", kLanguageCSharp);
  ProgrammingExerciseData first, second;
  RunRandom firstRun(1234);
  record.fillExerciseData(&first, firstRun.source());
  RunRandom secondRun(1234);
  record.fillExerciseData(&second, secondRun.source());
  EXPECT_EQ(first.text, second.text);
  EXPECT_EQ(first.strValues, second.strValues);
}

}  // namespace
}  // namespace qm
