#include "support/question_bank.h"

#include <array>
#include <string_view>

namespace qmtest {

namespace {

// splitmix64: small, fast and the same everywhere.
class Draw {
 public:
  explicit Draw(uint32_t seed) : state_(0x9E3779B97F4A7C15ull * (uint64_t{seed} + 1)) {}

  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  size_t below(size_t n) { return static_cast<size_t>(next() % n); }
  bool percent(size_t p) { return below(100) < p; }
  template <size_t N>
  std::string_view pick(const std::array<std::string_view, N>& from) {
    return from[below(N)];
  }

 private:
  uint64_t state_;
};

// Plain words, accented ones (two- and three-byte letters, letters that stay,
// the ordinal indicators) and a few that the export or the scanner must treat
// with care.
constexpr std::array<std::string_view, 32> kWords = {
    "interface", "router",   "address",  "mask",      "ls",       "-la",     "/srv/data", "10.0.0.1",
    "ação",      "coração",  "máscara",  "endereço",  "Ébano",    "ÚLTIMO",  "ẽxtra",     "Ẽste",
    "ñandú",     "1º",       "2ª",       "\"quoted\"", "don't",   "a;b",     "x]y",       "[x]",
    "[]",        "[||]",     "übung",    "Ãgua",      "Ç",        "se\tp",   "42",        "ação!"};

// Texts of "[P]": numbers, a number with words after it, and texts that are no number.
constexpr std::array<std::string_view, 12> kPoints = {"0.5",  "12.5 points", "",   "abc", "-3", "1e1",
                                                      ".5",   "+2",          "0",  "7",   "2.25", " 3 "};

// Bracketed words that look like tags once their letter is folded.
constexpr std::array<std::string_view, 4> kFoldedTags = {"[É]", "[Á]", "[Í]", "[Ê]"};

class BankWriter {
 public:
  explicit BankWriter(const QuestionBankShape& shape) : shape_(shape), draw_(shape.seed) {}

  std::string write() {
    if (shape_.configBlock) out_ += "[CONFIG]retryOff=1;note=a=b;;shuffleOptionsOff=0[/CONFIG]";
    out_ += "Questions generated for a test" + lineEnd();
    // Before the first question these are lost.
    out_ += "[S]Lost section" + lineEnd() + "[A]Lost author" + lineEnd();
    for (int n = 1; out_.size() < shape_.bytes; ++n) question(n);
    return std::move(out_);
  }

 private:
  std::string lineEnd() {
    const size_t p = draw_.below(100);
    return p < 70 ? "\n" : p < 95 ? "\r\n" : "\r";
  }

  std::string blanks() {
    static constexpr std::array<std::string_view, 5> kBlanks = {"", "", " ", "\t", "  "};
    return std::string(draw_.pick(kBlanks));
  }

  // `count` words; with `oneAlternative` none of them separates alternatives.
  std::string words(size_t count, bool oneAlternative = false) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
      if (i > 0) text += ' ';
      const std::string_view word = draw_.pick(kWords);
      text += oneAlternative && word == "[||]" ? "||" : word;
    }
    return text;
  }

  // Some lines of words, with an odd word now and then.
  std::string lines(size_t most) {
    std::string text = blanks();
    const size_t count = 1 + draw_.below(most);
    for (size_t i = 0; i < count; ++i) {
      if (i > 0) text += lineEnd();
      text += words(1 + draw_.below(8));
      if (draw_.percent(2)) text += " see [ this";  // a "[" left open swallows the next tag
      if (draw_.percent(2)) text += std::string(" ") + std::string(draw_.pick(kFoldedTags)) + " after";
    }
    return text + blanks() + lineEnd();
  }

  void tag(std::string_view name, const std::string& text) {
    out_ += name;
    out_ += text;
  }

  std::string alternative(const std::string& word) { return blanks() + word + blanks(); }

  std::string writtenLines() {
    std::string text = draw_.percent(10) ? lineEnd() : "";  // an empty first line
    const size_t count = 1 + draw_.below(4);
    for (size_t i = 0; i < count; ++i) {
      if (i > 0) {
        // A lone CR does not end an answer line: it joins two lines' alternatives.
        const std::string end = lineEnd();
        text += shape_.sameAlternatives && end == "\r" ? "\n" : end;
      }
      if (draw_.percent(8)) continue;  // a line without alternatives
      const size_t alternatives = 1 + draw_.below(3);
      const std::string same = words(1 + draw_.below(3), true);
      for (size_t a = 0; a < alternatives; ++a) {
        if (a > 0) text += "[||]";
        text += alternative(shape_.sameAlternatives ? same : words(1 + draw_.below(3)));
      }
      if (draw_.percent(5)) text += "[||]";  // an empty alternative
    }
    return text + lineEnd();
  }

  void choiceOptions() {
    const size_t right = 1 + draw_.below(2), wrong = draw_.below(6);
    std::string firstRight;
    for (size_t i = 0; i < right; ++i) {
      // Line breaks inside an option are dropped.
      std::string option = words(1 + draw_.below(5));
      if (draw_.percent(10)) option += lineEnd() + words(2);
      if (firstRight.empty()) firstRight = option;
      tag("[1]", blanks() + option + blanks() + lineEnd());
    }
    for (size_t i = 0; i < wrong; ++i) {
      // Now and then a wrong option reads like a right one.
      const std::string option = draw_.percent(3) ? firstRight : words(1 + draw_.below(5));
      tag("[0]", blanks() + option + lineEnd());
    }
  }

  void question(int n) {
    const size_t kind = draw_.below(100);
    if (kind < 2) {
      tag("[Q]", lineEnd());  // a question without text
    } else {
      tag("[Q]", "Question " + std::to_string(n) + ": " + lines(3));
    }
    if (kind < 55) {
      choiceOptions();
    } else if (kind < 92) {
      tag("[W]", draw_.percent(3) ? blanks() + lineEnd() : writtenLines());
      if (draw_.percent(10)) tag("[W]", writtenLines());
    }  // else: no option at all
    // The other tags, each now and then, in a varying order.
    const size_t first = draw_.below(9);
    for (size_t i = 0; i < 9; ++i) {
      switch ((first + i) % 9) {
        case 0:
          if (draw_.percent(60)) tag("[I]", lines(2));
          break;
        case 1:
          if (draw_.percent(50)) tag("[P]", std::string(draw_.pick(kPoints)) + lineEnd());
          break;
        case 2:
          if (draw_.percent(10)) tag("[L]", "https://example.org/q" + std::to_string(n) + lineEnd());
          break;
        case 3:
          if (draw_.percent(10)) tag("[T]", lines(2));
          break;
        case 4:
          if (draw_.percent(10)) tag("[D]", lines(3));  // its line breaks are dropped
          break;
        case 5:
          if (draw_.percent(10))
            tag("[F]", draw_.percent(30) ? lineEnd() : "images/q" + std::to_string(n) + ".png" + lineEnd());
          break;
        case 6:
          if (draw_.percent(4)) tag("[S]", "Part " + std::to_string(n) + lineEnd());
          break;
        case 7:
          if (draw_.percent(2)) tag("[A]", words(2) + lineEnd());
          break;
        default:
          if (draw_.percent(2)) tag("[E]", "ignored " + lineEnd());  // does not end the file
          break;
      }
    }
  }

  const QuestionBankShape& shape_;
  Draw draw_;
  std::string out_;
};

}  // namespace

std::string generateQuestionBank(const QuestionBankShape& shape) { return BankWriter(shape).write(); }

}  // namespace qmtest
