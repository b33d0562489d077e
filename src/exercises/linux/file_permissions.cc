/*
 * Writes the file-permission quiz as question-file text. For each question it draws three octal
 * digits and takes random walk steps from them until it has the asked number of distinct values.
 * It then draws which value is right and fills the templates chosen by the two flags: the right
 * value in one form in the question, every value in the other form in the options. Every random
 * number comes from the DrawSource in a fixed order, so a scripted source fixes the output.
 */
#include "exercises/linux/file_permissions.h"

#include <algorithm>
#include <bitset>
#include <vector>

#include "exercises/linux/permission_tables.h"
#include "util/text.h"

namespace qm {

namespace {

constexpr int kPermissionValues = 512;

struct Templates {
  const char* question;
  const char* option;
};

// hardQuestions wraps the value in a chmod command or a listing line. askMasks puts digits in the
// question's %n% and symbols in each option's %p%; without it the forms swap.
Templates templatesFor(bool hardQuestions, bool askMasks) {
  if (!hardQuestions) {
    return askMasks ? Templates{"[Q]Convert %n% to permissions:\n", "%p%"}
                    : Templates{"[Q]Convert %n% to numbers:\n", "%p%"};
  }
  if (askMasks) {
    return {"[Q]What permissions the following command create?\nchmod %n% main.cpp\n",
            "-%p%.  1 dovrin dovrin 12858 set  9 23:19  main.cpp"};
  }
  return {"[Q]What command creates these permissions?\n-%n%.  1 dovrin dovrin 12858 set  9 23:19  main.cpp\n",
          "chmod %p% main.cpp"};
}

// A value is owner * 64 + group * 8 + others.
std::string digitForm(int value) {
  return {static_cast<char>('0' + value / 64), static_cast<char>('0' + value / 8 % 8),
          static_cast<char>('0' + value % 8)};
}

std::string symbolicForm(int value) {
  const auto& triplets = permissionTriplets();
  return triplets.at(value / 64) + triplets.at(value / 8 % 8) + triplets.at(value % 8);
}

// One walk step: 1 to 3 distinct digits, each moved by -1 or +1, reflected at
// the ends so that a digit always changes and stays within 0 to 7.
void walkOneStep(int digits[3], const DrawSource& draw) {
  const int changes = draw() % 3 + 1;
  int positions[3];
  int collected = 0;
  while (collected < changes) {
    const int position = draw() % 3;
    if (std::find(positions, positions + collected, position) == positions + collected)
      positions[collected++] = position;
  }
  for (int i = 0; i < changes; ++i) {
    int& digit = digits[positions[i]];
    digit += (draw() % 2) * 2 - 1;
    // A digit stepping down from 0 becomes 1 and one stepping up from 7 becomes 6, so 0 7 0 with
    // steps -1 +1 -1 gives 1 6 1.
    if (digit < 0) digit = 1;
    if (digit > 7) digit = 6;
  }
}

}  // namespace

std::string createFilePermissions(int questionCount, int optionsPerQuestion, bool hardQuestions, bool askMasks,
                                  const DrawSource& draw) {
  const Templates templates = templatesFor(hardQuestions, askMasks);
  std::string text = "[S]Permissions...";
  // Clamped to 1 through 512, the number of distinct values, so every option asked for can be
  // distinct; 600 asks for all 512.
  const int cap = std::clamp(optionsPerQuestion, 1, kPermissionValues);

  std::vector<int> options;
  for (int question = 0; question < questionCount; ++question) {
    int digits[3];
    for (int& digit : digits) digit = draw() % 8;

    options.clear();
    std::bitset<kPermissionValues> listed;
    while (static_cast<int>(options.size()) < cap) {
      walkOneStep(digits, draw);
      const int value = digits[0] * 64 + digits[1] * 8 + digits[2];
      if (!listed[value]) {
        listed.set(value);
        options.push_back(value);
      }
    }
    // Drawn after the walk, so a script puts it last for each question.
    const int right = draw() % cap;

    std::string questionText = templates.question;
    replaceAll(questionText, "%n%", askMasks ? digitForm(options[right]) : symbolicForm(options[right]));
    text += "\n\n";
    text += questionText;
    for (int i = 0; i < cap; ++i) {
      std::string optionText = templates.option;
      replaceAll(optionText, "%p%", askMasks ? symbolicForm(options[i]) : digitForm(options[i]));
      text += i == right ? "[1]" : "[0]";
      text += optionText;
      if (i + 1 < cap) text += '\n';
    }
  }
  return text;
}

}  // namespace qm
