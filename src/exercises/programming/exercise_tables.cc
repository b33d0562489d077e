/*
 * Builds, stores and looks up the programming-exercise tables: a map from language names to ids,
 * one output function per exercise id, and one record per exercise id and language id. All three
 * live in a single function-local static Tables that the accessors share.
 * initProgrammingExerciseTables fills it once by running each builder for every language id, and
 * later calls return at once because the languages map is no longer empty. The builders put
 * together a template with lines() and attach candidate lists, and the loop and precedence
 * builders share the variation helpers. The find functions only read the tables, answering nullopt
 * or a static empty record when nothing matches.
 */
#include "exercises/programming/exercise_tables.h"

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "exercises/programming/exercise_outputs.h"
#include "util/text.h"

namespace qm {

namespace {

// Each table is filled only by initProgrammingExerciseTables. The exercise and output-function
// tables use the same exercise ids as keys.
struct Tables {
  std::unordered_map<std::string, int> languages;
  std::map<std::string, ExerciseOutputFunction> outputFunctions;
  std::unordered_map<std::string, std::unordered_map<int, ProgrammingExercise>> exercises;
};

// The static is constructed on first use, so the accessors may run before initialization and then
// see empty tables.
Tables& tables() {
  static Tables instance;
  return instance;
}

using Texts = std::vector<std::string>;
using Ints = std::vector<int>;

// This is the first template line of most exercises. decimals-simple puts it third, after its two
// hint lines.
const char* const kPrompt = "Escreve, o resultado do código abaixo...";

// A template: every line, the last one included, ends with a line feed.
std::string lines(std::initializer_list<std::string_view> textLines) {
  std::string text;
  for (std::string_view line : textLines) {
    text += line;
    text += '\n';
  }
  return text;
}

// Every strCandidates key costs one draw whatever its list holds, so lists of identical texts keep
// the key's draw while fixing what is shown.
const Texts kEmptyOrIncrement = {"", "++"};
const Texts kTwoEmpty = {"", ""};
const Texts kNoneIncrementOrDecrement = {"", "++", "--"};
const Ints kOneToEight = {1, 2, 3, 4, 5, 6, 7, 8};

// The variations of the loop header: prefix and postfix increment of `from`
// and "<" against "<=". C# keeps the plain header (two empty candidates
// each); Python draws them without showing them.
void addLoopVariations(ProgrammingExercise& record, int language) {
  auto& s = record.strCandidates;
  // There is a single candidate, so the loop always steps with i++, but it still consumes a draw.
  s["%forInc%"] = {"++"};
  switch (language) {
    case kLanguageC:
    case kLanguageCpp:
    case kLanguageJava:
      s["%incSA%"] = kEmptyOrIncrement;
      s["%incSB%"] = kEmptyOrIncrement;
      s["%lesser%"] = {"", "="};
      // The key is %incSB%. When both sides draw "++", an odd pair draw empties the prefix and an
      // even one empties the postfix, so the header never shows both.
      record.exclusivePairs = {{"%incSB%", "%incSA%"}};
      break;
    case kLanguageCSharp:
      s["%incSA%"] = kTwoEmpty;
      s["%incSB%"] = kTwoEmpty;
      s["%lesser%"] = kTwoEmpty;
      break;
    case kLanguagePython:
      s["%incSA%"] = kTwoEmpty;
      // The Python template contains no %incSB%. Its "--" stays in strValues only, where the
      // output function can read it.
      s["%incSB%"] = {"--", "--"};
      s["%lesser%"] = kTwoEmpty;
      break;
  }
  // Copies run before sums, so %toVal% = %fromVal% + %toFromDiff%. For example, from 2 and
  // difference 3 give to 5. The {0} candidate of %toVal% is drawn and then overwritten.
  record.intCopies = {{"%toVal%", "%fromVal%"}};
  record.intSums = {{"%toVal%", {"%toFromDiff%"}}};
}

// The loop's printed value, one line per language of the C family.
const char* const kLoopPrint[4] = {
    "printf(\"%d\",i+%addVal%);",
    "std::cout<<(i+%addVal%);",
    "System.out.print(i+%addVal%);",
    "Console.Write(i+%addVal%);",
};

ProgrammingExercise forLoopsSimple(int language) {
  ProgrammingExercise record;
  if (language == kLanguagePython) {
    record.codeTemplate = lines({kPrompt, "start=%fromVal%", "end=%toVal%", "for i in range(start,end):",
                                 "    print(i+%addVal%,end=\"\")"});
  } else {
    // kLoopPrint is indexed by language id 0 to 3 and is reached only for the C family, never for
    // Python.
    record.codeTemplate = lines({kPrompt, "int from=%fromVal%,to=%toVal%;",
                                 "for(int i=%incSB%from%incSA%;i<%lesser%to;i%forInc%){",
                                 "    " + std::string(kLoopPrint[language]), "}"});
  }
  // from is 1 to 5 and the difference is 2 to 6, so to runs from 3 to 11 and always lies above
  // from.
  record.intCandidates = {
      {"%addVal%", {1, 2, 3, 4}}, {"%fromVal%", {1, 2, 3, 4, 5}}, {"%toFromDiff%", {2, 3, 4, 5, 6}}, {"%toVal%", {0}}};
  addLoopVariations(record, language);
  return record;
}

ProgrammingExercise forLoopsOdds(int language) {
  ProgrammingExercise record;
  // "%%multOf%": the remainder operator of the shown program, then the divisor.
  if (language == kLanguagePython) {
    record.codeTemplate = lines({kPrompt, "start=%fromVal%", "end=%toVal%", "for i in range(start,end):",
                                 "    if (i+%multAdd%)%%multOf%==0:", "        print(i+%addVal%,end=\"\")"});
  } else {
    record.codeTemplate = lines({kPrompt, "int from=%fromVal%,to=%toVal%;",
                                 "for(int i=%incSB%from%incSA%;i<%lesser%to;i%forInc%){",
                                 "    if((i+%multAdd%)%%multOf%==0){", "        " + std::string(kLoopPrint[language]),
                                 "    }", "}"});
  }
  // For example, multAdd 2 and multOf 4 turn the test into (i+2)%4==0. The larger differences of 5
  // to 9 let the loop cover several multiples.
  record.intCandidates = {{"%addVal%", {1, 2, 3, 4}},      {"%fromVal%", {1, 2, 3, 4, 5}},
                          {"%multAdd%", {1, 2, 3, 4}},     {"%multOf%", {2, 3, 4}},
                          {"%toFromDiff%", {5, 6, 7, 8, 9}}, {"%toVal%", {0}}};
  addLoopVariations(record, language);
  return record;
}

// Prefix and postfix operators around the named operands ("a" gives "%aSB%"
// and "%aSA%"); Python shows none and draws only the empty text.
void addOperatorVariations(ProgrammingExercise& record, int language, std::initializer_list<const char*> operands) {
  // The Python list holds one empty text. The keys still exist, so the output function finds every
  // operand's values.
  const Texts& candidates = language == kLanguagePython ? Texts{""} : kNoneIncrementOrDecrement;
  for (const char* operand : operands) {
    const std::string before = std::string("%") + operand + "SB%";
    const std::string after = std::string("%") + operand + "SA%";
    record.strCandidates[before] = candidates;
    record.strCandidates[after] = candidates;
    // The prefix placeholder is the key, so an odd pair draw clears the prefix operator and an
    // even draw clears the postfix one.
    record.exclusivePairs[before] = after;
  }
}

// kSum is indexed by language id 0 to 3. Python's template shows no operators even though its keys
// are drawn.
ProgrammingExercise precedenceSimple(int language) {
  static const char* const kSum[4] = {
      "printf(\"%d\\n\",%aSB%a%aSA% + %bSB%b%bSA% + %cSB%c%cSA%);",
      "std::cout<<(%aSB%a%aSA% + %bSB%b%bSA% + %cSB%c%cSA%)<<std::endl;",
      "System.out.println(%aSB%a%aSA% + %bSB%b%bSA% + %cSB%c%cSA%);",
      "Console.WriteLine(%aSB%a%aSA% + %bSB%b%bSA% + %cSB%c%cSA%);",
  };
  ProgrammingExercise record;
  if (language == kLanguagePython)
    record.codeTemplate = lines({kPrompt, "a=%valA%", "b=%valB%", "c=%valC%", "print(a + b + c);"});
  else
    record.codeTemplate = lines({kPrompt, "int a=%valA%,b=%valB%,c=%valC%;", kSum[language]});
  record.intCandidates = {{"%valA%", kOneToEight}, {"%valB%", kOneToEight}, {"%valC%", kOneToEight}};
  addOperatorVariations(record, language, {"a", "b", "c"});
  return record;
}

ProgrammingExercise precedenceMedium(int language) {
  // Row [language] holds three statements: the sum, then the operands twice joined by "-". Each
  // statement has its own a and b operator placeholders.
  static const char* const kStatements[4][3] = {
      {"printf(\"%d\\n\",%a1SB%a%a1SA% + %b1SB%b%b1SA%);",
       "printf(\"%d-%d\\n\",%a2SB%a%a2SA%,%b2SB%b%b2SA%);",
       "printf(\"%d-%d\\n\",%a3SB%a%a3SA%,%b3SB%b%b3SA%);"},
      {"std::cout<<(%a1SB%a%a1SA%)+(%b1SB%b%b1SA%)<<std::endl;",
       "std::cout<<(%a2SB%a%a2SA%)<<\"-\"<<(%b2SB%b%b2SA%)<<std::endl;",
       "std::cout<<(%a3SB%a%a3SA%)<<\"-\"<<(%b3SB%b%b3SA%)<<std::endl;"},
      {"System.out.println((%a1SB%a%a1SA%)+(%b1SB%b%b1SA%));",
       "System.out.println((%a2SB%a%a2SA%)+\"-\"+(%b2SB%b%b2SA%));",
       "System.out.println((%a3SB%a%a3SA%)+\"-\"+(%b3SB%b%b3SA%));"},
      {"Console.WriteLine((%a1SB%a%a1SA%)+(%b1SB%b%b1SA%));",
       "Console.WriteLine((%a2SB%a%a2SA%)+\"-\"+(%b2SB%b%b2SA%));",
       "Console.WriteLine((%a3SB%a%a3SA%)+\"-\"+(%b3SB%b%b3SA%));"},
  };
  ProgrammingExercise record;
  if (language == kLanguagePython) {
    // Numbers are joined to text through str(): a + "-" would not run.
    record.codeTemplate = lines({kPrompt, "a,b=%valA%,%valB%", "print(a+b)", "print(str(a)+\"-\"+str(b))",
                                 "print(str(a)+\"-\"+str(b))"});
  } else {
    const auto& statements = kStatements[language];
    record.codeTemplate = lines({kPrompt, "int a=%valA%,b=%valB%;", statements[0], statements[1], statements[2]});
  }
  record.intCandidates = {{"%valA%", kOneToEight}, {"%valB%", kOneToEight}};
  // Six operands give twelve text placeholders and six exclusive pairs.
  addOperatorVariations(record, language, {"a1", "a2", "a3", "b1", "b2", "b3"});
  return record;
}

ProgrammingExercise decimalsSimple(int language) {
  ProgrammingExercise record;
  // %res% has no candidates, so it stays in the text for the output function to fill.
  const char* const hint[] = {"Sabendo que...", "%valA%/%valB%=%res%...", kPrompt};
  switch (language) {
    case kLanguagePython:
      // %typeC% has no candidates either and is left for the output function.
      record.codeTemplate = lines({hint[0], hint[1], hint[2], "import sys", "a=%typeA%(%valA%);", "b=%typeB%(%valB%);",
                                   "c=%typeC%(a/b);", "sys.stdout.write(\"%0.6f\\n\" % c)"});
      break;
    // C++ gets its own case for its iostream precision lines. That is why kPrint keeps an empty
    // entry at index 1.
    case kLanguageCpp:
      record.codeTemplate =
          lines({hint[0], hint[1], hint[2], "%typeA% a=%valA%;", "%typeB% b=%valB%;", "float c=a/b;",
                 "std::cout<<std::fixed<<std::setprecision(6);", "std::cout<<c<<std::endl;"});
      break;
    default: {
      static const char* const kPrint[4] = {"printf(\"%0.6f\\n\",c);", "",
                                            "System.out.printf(\"%.6f\\n\",c);",
                                            "Console.WriteLine(c.ToString(\"0.000000\"));"};
      record.codeTemplate = lines({hint[0], hint[1], hint[2], "%typeA% a=%valA%;", "%typeB% b=%valB%;",
                                   "float c=a/b;", kPrint[language]});
    }
  }
  // valB starts at 2, so the divisor is never zero or one.
  record.intCandidates = {{"%valA%", {1, 2, 3, 4}}, {"%valB%", {2, 3, 4, 5, 6, 7, 8, 9}}};
  // When both types draw int, the C-family division a/b is integer division, which truncates
  // before the value reaches the float c.
  record.strCandidates = {{"%typeA%", {"int", "float"}}, {"%typeB%", {"int", "float"}}};
  return record;
}

}  // namespace

// Returns a reference to the shared table, which stays empty until initProgrammingExerciseTables
// runs.
const std::unordered_map<std::string, int>& programmingLanguages() { return tables().languages; }

const std::unordered_map<std::string, std::unordered_map<int, ProgrammingExercise>>& programmingExercises() {
  return tables().exercises;
}

const std::map<std::string, ExerciseOutputFunction>& programmingScriptsOutputFunctions() {
  return tables().outputFunctions;
}

void initProgrammingExerciseTables() {
  Tables& t = tables();
  // The languages map is filled first, so a non-empty map means all three tables are already
  // built.
  if (!t.languages.empty()) return;
  t.languages = {{"c", kLanguageC},          {"cpp", kLanguageCpp},       {"c++", kLanguageCpp},
                 {"cSharp", kLanguageCSharp}, {"java", kLanguageJava},     {"python", kLanguagePython},
                 {"py", kLanguagePython}};

  t.outputFunctions = {{"for-loops-simple", forLoopsSimpleOutput},
                       {"for-loops-odds", forLoopsOddsOutput},
                       {"precedence-simple", precedenceSimpleOutput},
                       {"precedence-medium", precedenceMediumOutput},
                       {"decimals-simple", decimalsSimpleOutput}};

  const std::pair<const char*, ProgrammingExercise (*)(int)> builders[] = {
      {"for-loops-simple", forLoopsSimple},   {"for-loops-odds", forLoopsOdds},
      {"precedence-simple", precedenceSimple}, {"precedence-medium", precedenceMedium},
      {"decimals-simple", decimalsSimple}};
  // Runs over the contiguous language ids 0 to 4, giving 5 exercises × 5 languages = 25 records.
  for (const auto& [id, build] : builders)
    for (int language = kLanguageC; language <= kLanguagePython; ++language)
      t.exercises[id][language] = build(language);
}

std::optional<int> findProgrammingLanguage(std::string_view name) {
  // Keys are lowercased as well, so "CPP", "Py" and "csharp" are all found, even though the table
  // itself is case-sensitive.
  const std::string lower = toLower(name);
  // "c#" and "cs" are not table keys and are matched here first.
  if (lower == "c#" || lower == "cs") return kLanguageCSharp;
  for (const auto& [known, id] : programmingLanguages())
    if (toLower(known) == lower) return id;
  return std::nullopt;
}

// find is used at both levels instead of operator[], so an unknown id or language never inserts
// anything. The static empty record is returned by reference and lives until the process ends.
const ProgrammingExercise& findProgrammingExercise(const std::string& exerciseId, int languageId) {
  static const ProgrammingExercise kNoExercise;
  const auto& exercises = tables().exercises;
  auto exercise = exercises.find(exerciseId);
  if (exercise == exercises.end()) return kNoExercise;
  auto record = exercise->second.find(languageId);
  return record == exercise->second.end() ? kNoExercise : record->second;
}

}  // namespace qm
