#include "exercises/programming/exercise_outputs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "util/text.h"

namespace qm {

namespace {

void write(ProgrammingExerciseData* data, const std::string& placeholder, const std::string& value) {
  replaceAllIfNotEmpty(data->text, placeholder, value);
}

void write(ProgrammingExerciseData* data, const std::string& placeholder, int64_t value) {
  write(data, placeholder, std::to_string(value));
}

// Only exactly "++" and exactly "--" are operators.
int64_t step(const std::string& op) {
  if (op == "++") return 1;
  if (op == "--") return -1;
  return 0;
}

// The loop of both loop exercises; `multOf` 0 prints every value. Bounds are
// 64-bit so that no drawn value can overflow them.
std::string loopOutput(ProgrammingExerciseData* data, bool filtered) {
  auto& ints = data->intValues;
  auto& strs = data->strValues;
  const int64_t from = ints["%fromVal%"];
  const int64_t to = from + ints["%toFromDiff%"];
  write(data, "%toVal%", to);
  write(data, "%forInc%", strs["%forInc%"]);

  // int i=++from starts one higher; int i=from++ does not.
  const int64_t start = strs["%incSB%"] == "++" ? from + 1 : from;
  const int64_t bound = strs["%lesser%"] == "=" ? to + 1 : to;
  const int64_t add = ints["%addVal%"];
  const int64_t multAdd = filtered ? ints["%multAdd%"] : 0;
  const int64_t multOf = filtered ? ints["%multOf%"] : 0;

  std::string output;
  for (int64_t i = start; i < bound; ++i)
    if (!filtered || (multOf != 0 && (i + multAdd) % multOf == 0)) output += std::to_string(i + add);
  return output;
}

std::string printfText(const char* format, double value) {
  char buffer[400];  // the largest double in fixed notation has 309 digits
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// The real quotient with six decimals: the fraction rounded to millionths,
// halves away from zero. A fraction that rounds up to a whole unit carries
// into the integer part, and a negative quotient keeps its sign in front.
std::string sixDecimals(double q) {
  if (!std::isfinite(q) || std::fabs(q) >= 9e15) return printfText("%.6f", q);
  const double magnitude = std::fabs(q);
  int64_t whole = static_cast<int64_t>(magnitude);
  int64_t millionths = std::llround((magnitude - static_cast<double>(whole)) * 1000000.0);
  if (millionths >= 1000000) {
    whole += 1;
    millionths -= 1000000;
  }
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%s%lld.%06lld", q < 0 ? "-" : "", static_cast<long long>(whole),
                static_cast<long long>(millionths));
  return buffer;
}

}  // namespace

std::string forLoopsSimpleOutput(ProgrammingExerciseData* data) { return loopOutput(data, false); }

std::string forLoopsOddsOutput(ProgrammingExerciseData* data) { return loopOutput(data, true); }

std::string precedenceSimpleOutput(ProgrammingExerciseData* data) {
  auto& ints = data->intValues;
  auto& strs = data->strValues;
  int64_t a = ints["%valA%"], b = ints["%valB%"], c = ints["%valC%"];
  write(data, "%valA%", a);
  write(data, "%valB%", b);
  write(data, "%valC%", c);
  // Each variable occurs once in the printed sum, so only prefixes count.
  a += step(strs["%aSB%"]);
  b += step(strs["%bSB%"]);
  c += step(strs["%cSB%"]);
  return std::to_string(a + b + c);
}

std::string precedenceMediumOutput(ProgrammingExerciseData* data) {
  auto& ints = data->intValues;
  auto& strs = data->strValues;
  int64_t a = ints["%valA%"], b = ints["%valB%"];
  write(data, "%valA%", a);
  write(data, "%valB%", b);
  write(data, "%valC%", ints["%valC%"]);

  std::string output;
  for (int statement = 1; statement <= 3; ++statement) {
    const std::string n = std::to_string(statement);
    a += step(strs["%a" + n + "SB%"]);
    b += step(strs["%b" + n + "SB%"]);
    output += statement == 1 ? std::to_string(a + b) : std::to_string(a) + "-" + std::to_string(b);
    output += '\n';
    a += step(strs["%a" + n + "SA%"]);
    b += step(strs["%b" + n + "SA%"]);
  }

  write(data, "%valA%", ints["%valA%"]);
  write(data, "%valB%", ints["%valB%"]);
  for (const char* operand : {"a1", "b1", "a2", "b2", "a3", "b3"}) {
    const std::string before = std::string("%") + operand + "SB%";
    const std::string after = std::string("%") + operand + "SA%";
    write(data, before, strs[before]);
    write(data, after, strs[after]);
  }
  return output;
}

std::string decimalsSimpleOutput(ProgrammingExerciseData* data) {
  auto& ints = data->intValues;
  auto& strs = data->strValues;
  const bool real = strs["%typeA%"] == "float" || strs["%typeB%"] == "float";
  write(data, "%formatSpec%", real ? "%0.6f" : "%d");
  const int32_t a = ints["%valA%"], b = ints["%valB%"];
  write(data, "%valA%", a);
  write(data, "%valB%", b);
  const float shown = static_cast<float>(a) / static_cast<float>(b);
  write(data, "%res%", printfText("%f", shown));
  write(data, "%typeA%", strs["%typeA%"]);
  write(data, "%typeB%", strs["%typeB%"]);
  write(data, "%typeC%", real ? "float" : "int");

  if (!real) {
    // A zero divisor has no integer quotient; its float quotient is shown.
    if (b == 0) return printfText("%f", shown) + "\n";
    return printfText("%f", static_cast<double>(static_cast<int64_t>(a) / b)) + "\n";
  }
  return sixDecimals(static_cast<double>(a) / static_cast<double>(b)) + "\n";
}

}  // namespace qm
