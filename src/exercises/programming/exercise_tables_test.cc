/*
 * Checks the tables built by initProgrammingExerciseTables and read through their accessors and
 * findProgrammingExercise. No test here builds the tables, so they must already exist when these
 * tests run. The tests pin the exact-case language keys, the template sizes and their verbatim
 * lines, the full set of five exercises in five languages, and that every rule names a placeholder
 * that has candidates. They also check the per-language variation lists, the key order that
 * decides draws, and that a filled question passed through its output function keeps no
 * placeholder.
 */
#include "exercises/programming/exercise_tables.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "exercises/programming/exercise_outputs.h"

namespace qm {
namespace {

// These are the five exercise ids, in the order the builders register them.
const char* const kExerciseIds[] = {"for-loops-simple", "for-loops-odds", "precedence-simple", "precedence-medium",
                                    "decimals-simple"};

TEST(ProgrammingExerciseTables, LanguageNamesMatchExactly) {
  const struct {
    const char* name;
    // A value of -1 marks a name that must not be a key. Lookups here use the map directly, so
    // case matters, unlike findProgrammingLanguage.
    int id;  // -1: no key
  } cases[] = {{"c", 0},  {"cpp", 1},  {"c++", 1},  {"java", 2},   {"cSharp", 3}, {"python", 4}, {"py", 4},
               {"C", -1}, {"CPP", -1}, {"Py", -1}, {"csharp", -1}, {"Java", -1},  {"", -1}};
  const auto& languages = programmingLanguages();
  // The seven names are c, cpp, c++, cSharp, java, python and py.
  EXPECT_EQ(languages.size(), 7u);
  for (const auto& c : cases) {
    auto found = languages.find(c.name);
    if (c.id < 0)
      EXPECT_EQ(found, languages.end()) << c.name;
    else
      EXPECT_EQ(found != languages.end() ? found->second : -1, c.id) << c.name;
  }
}

TEST(ProgrammingExerciseTables, TemplateLengthsInBytes) {
  // Python's precedence-medium program joins its numbers to text with str().
  const struct {
    const char* id;
    // The counts are in bytes and include the line feed lines() adds to every line, so the
    // prompt's non-ASCII letter counts as its encoded length and any edit to a template changes
    // them.
    size_t bytes[5];  // C, C++, Java, C#, Python
  } cases[] = {
      {"for-loops-simple", {158, 158, 163, 160, 126}},  {"for-loops-odds", {203, 203, 208, 205, 164}},
      {"precedence-simple", {130, 139, 135, 134, 87}},  {"precedence-medium", {205, 242, 232, 229, 121}},
      {"decimals-simple", {150, 199, 160, 172, 177}},
  };
  for (const auto& c : cases)
    for (int language = 0; language < 5; ++language) {
      const std::string& text = findProgrammingExercise(c.id, language).codeTemplate;
      EXPECT_EQ(text.size(), c.bytes[language]) << c.id << " in language " << language;
      // rfind(prefix, 0) == 0 is a starts-with test: the template opens with the prompt or with
      // the decimals hint.
      EXPECT_EQ(text.rfind("Escreve, o resultado do código abaixo...\n", 0) == 0 ||
                    text.rfind("Sabendo que...\n", 0) == 0,
                true)
          << c.id << " in language " << language;
      EXPECT_EQ(text.back(), '\n');
    }
}

// Each expected fragment begins with a line feed, so it must start at the beginning of a template
// line.
TEST(ProgrammingExerciseTables, TemplatesHoldTheShownLinesVerbatim) {
  const struct {
    const char* id;
    int language;
    const char* line;
  } cases[] = {
      {"for-loops-simple", 0,
       "\nfor(int i=%incSB%from%incSA%;i<%lesser%to;i%forInc%){\n    printf(\"%d\",i+%addVal%);\n}\n"},
      {"for-loops-simple", 4, "\n    print(i+%addVal%,end=\"\")\n"},
      {"for-loops-odds", 3, "\n    if((i+%multAdd%)%%multOf%==0){\n        Console.Write(i+%addVal%);\n    }\n}\n"},
      {"for-loops-odds", 4, "\n    if (i+%multAdd%)%%multOf%==0:\n"},
      {"precedence-simple", 0, "\nprintf(\"%d\\n\",%aSB%a%aSA% + %bSB%b%bSA% + %cSB%c%cSA%);\n"},
      {"precedence-medium", 1, "\nstd::cout<<(%a2SB%a%a2SA%)<<\"-\"<<(%b2SB%b%b2SA%)<<std::endl;\n"},
      {"precedence-medium", 4, "\na,b=%valA%,%valB%\nprint(a+b)\nprint(str(a)+\"-\"+str(b))\n"},
      {"decimals-simple", 2, "Sabendo que...\n%valA%/%valB%=%res%...\n"},
      {"decimals-simple", 4, "\nc=%typeC%(a/b);\nsys.stdout.write(\"%0.6f\\n\" % c)\n"},
  };
  for (const auto& c : cases)
    EXPECT_NE(findProgrammingExercise(c.id, c.language).codeTemplate.find(c.line), std::string::npos)
        << c.id << " " << c.language << ": " << c.line;
}

// Each id must have exactly five records and an output function, and every record must have a
// non-empty template.
TEST(ProgrammingExerciseTables, EveryExerciseInEveryLanguageAndNothingElse) {
  const auto& exercises = programmingExercises();
  EXPECT_EQ(exercises.size(), 5u);
  const auto& outputs = programmingScriptsOutputFunctions();
  EXPECT_EQ(outputs.size(), 5u);
  for (const char* id : kExerciseIds) {
    ASSERT_TRUE(exercises.contains(id)) << id;
    EXPECT_TRUE(outputs.contains(id)) << id;
    EXPECT_EQ(exercises.at(id).size(), 5u) << id;
    for (int language = 0; language < 5; ++language)
      EXPECT_FALSE(findProgrammingExercise(id, language).codeTemplate.empty()) << id << " " << language;
  }
  // Missing pairs read as the empty record and insert nothing.
  EXPECT_TRUE(findProgrammingExercise("while-loops", 1).codeTemplate.empty());
  // Language id 5 lies past the Python id and finds the empty record.
  EXPECT_TRUE(findProgrammingExercise("for-loops-simple", 5).codeTemplate.empty());
  EXPECT_TRUE(findProgrammingExercise("", 0).intCandidates.empty());
  // The sizes are checked again after the failed lookups to prove that they inserted nothing.
  EXPECT_EQ(exercises.size(), 5u);
  EXPECT_EQ(exercises.at("for-loops-simple").size(), 5u);
}

TEST(ProgrammingExerciseTables, RulesNameOnlyPlaceholdersWithCandidates) {
  // A key is a letter-or-digit name between two percent signs.
  const std::regex placeholder("%[A-Za-z0-9]+%");
  for (const auto& [id, byLanguage] : programmingExercises())
    for (const auto& [language, record] : byLanguage) {
      const std::string where = id + " in language " + std::to_string(language);
      for (const auto& [key, values] : record.intCandidates) {
        EXPECT_TRUE(std::regex_match(key, placeholder)) << where << ": " << key;
        EXPECT_FALSE(values.empty()) << where << ": " << key;
      }
      for (const auto& [key, values] : record.strCandidates) {
        EXPECT_TRUE(std::regex_match(key, placeholder)) << where << ": " << key;
        EXPECT_FALSE(values.empty()) << where << ": " << key;
        // Drawn texts contain no percent sign, so they cannot form a new placeholder with the text
        // around them.
        for (const std::string& value : values) EXPECT_EQ(value.find('%'), std::string::npos) << where;
      }
      // fillExerciseData reads rule operands with operator[], which would silently give 0 or an
      // empty text for a key with no candidates.
      for (const auto& [target, source] : record.intCopies) {
        EXPECT_TRUE(record.intCandidates.contains(target)) << where;
        EXPECT_TRUE(record.intCandidates.contains(source)) << where;
      }
      for (const auto& [target, addends] : record.intSums) {
        EXPECT_TRUE(record.intCandidates.contains(target)) << where;
        for (const auto& addend : addends) EXPECT_TRUE(record.intCandidates.contains(addend)) << where;
      }
      for (const auto& [a, b] : record.exclusivePairs) {
        EXPECT_TRUE(record.strCandidates.contains(a)) << where;
        EXPECT_TRUE(record.strCandidates.contains(b)) << where;
      }
    }
}

TEST(ProgrammingExerciseTables, VariationListsPerLanguage) {
  auto texts = [](const char* id, int language, const char* key) {
    // at() throws when a key is missing, which makes the test fail instead of comparing an empty
    // list.
    return findProgrammingExercise(id, language).strCandidates.at(key);
  };
  using Texts = std::vector<std::string>;
  for (const char* id : {"for-loops-simple", "for-loops-odds"}) {
    for (int language : {0, 1, 2}) {
      EXPECT_EQ(texts(id, language, "%incSB%"), (Texts{"", "++"})) << id << language;
      EXPECT_EQ(texts(id, language, "%lesser%"), (Texts{"", "="})) << id << language;
      EXPECT_EQ(findProgrammingExercise(id, language).exclusivePairs.size(), 1u);
    }
    // C# shows the plain loop header; Python draws variations it never shows.
    for (const char* key : {"%incSA%", "%incSB%", "%lesser%"}) EXPECT_EQ(texts(id, 3, key), (Texts{"", ""})) << id;
    // Python's %incSB% is "--" in both candidates, even though its template never shows the
    // operator.
    EXPECT_EQ(texts(id, 4, "%incSB%"), (Texts{"--", "--"})) << id;
    EXPECT_EQ(texts(id, 4, "%lesser%"), (Texts{"", ""})) << id;
    for (int language : {3, 4}) EXPECT_TRUE(findProgrammingExercise(id, language).exclusivePairs.empty());
    for (int language = 0; language < 5; ++language) {
      const ProgrammingExercise& record = findProgrammingExercise(id, language);
      EXPECT_EQ(record.strCandidates.at("%forInc%"), Texts{"++"});
      EXPECT_EQ(record.intCopies.at("%toVal%"), "%fromVal%");
      EXPECT_EQ(record.intSums.at("%toVal%"), Texts{"%toFromDiff%"});
    }
  }
  for (const char* id : {"precedence-simple", "precedence-medium"})
    for (int language = 0; language < 5; ++language)
      for (const auto& [key, values] : findProgrammingExercise(id, language).strCandidates)
        EXPECT_EQ(values, language == 4 ? Texts{""} : (Texts{"", "++", "--"})) << id << language << key;
  // Java's precedence-medium record has one pair per operand, six in all.
  EXPECT_EQ(findProgrammingExercise("precedence-medium", 2).exclusivePairs.size(), 6u);
  // The pair key is the prefix placeholder, and its partner is the postfix one.
  EXPECT_EQ(findProgrammingExercise("precedence-simple", 4).exclusivePairs.at("%bSB%"), "%bSA%");
}

// std::map walks keys in byte order, where uppercase sorts before lowercase. This is why %incSA%
// precedes %incSB% and %toFromDiff% precedes %toVal%, and the order decides which draw serves
// which placeholder.
TEST(ProgrammingExerciseTables, CandidateKeysAreDrawnInByteOrder) {
  auto keys = [](const auto& map) {
    std::vector<std::string> out;
    for (const auto& entry : map) out.push_back(entry.first);
    return out;
  };
  const ProgrammingExercise& odds = findProgrammingExercise("for-loops-odds", 0);
  EXPECT_EQ(keys(odds.intCandidates), (std::vector<std::string>{"%addVal%", "%fromVal%", "%multAdd%", "%multOf%",
                                                                 "%toFromDiff%", "%toVal%"}));
  EXPECT_EQ(keys(odds.strCandidates), (std::vector<std::string>{"%forInc%", "%incSA%", "%incSB%", "%lesser%"}));
  EXPECT_EQ(odds.intCandidates.at("%toFromDiff%"), (std::vector<int>{5, 6, 7, 8, 9}));
  EXPECT_EQ(odds.intCandidates.at("%multOf%"), (std::vector<int>{2, 3, 4}));
  const ProgrammingExercise& decimals = findProgrammingExercise("decimals-simple", 3);
  EXPECT_EQ(decimals.intCandidates.at("%valB%"), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(keys(decimals.strCandidates), (std::vector<std::string>{"%typeA%", "%typeB%"}));
}

TEST(ProgrammingExerciseTables, GeneratedTextsKeepNoPlaceholder) {
  // Every placeholder of every template is either drawn or written by the
  // exercise's output function.
  const std::regex placeholder("%[A-Za-z][A-Za-z0-9]*%");
  int counter = 0;
  // This deterministic source gives every draw a different multiple of 7919, and the counter
  // carries on across all records and questions.
  const DrawSource draw = [&counter] { return counter++ * 7919; };
  for (const auto& [id, byLanguage] : programmingExercises())
    for (const auto& [language, record] : byLanguage)
      for (int question = 0; question < 20; ++question) {
        ProgrammingExerciseData data;
        record.fillExerciseData(&data, draw);
        // The output function completes the text, for example writing %res% or %typeC%, which have
        // no candidates.
        programmingScriptsOutputFunctions().at(id)(&data);
        EXPECT_FALSE(std::regex_search(data.text, placeholder)) << id << " " << language << ":\n" << data.text;
      }
}

}  // namespace
}  // namespace qm
