#include "util/key_splitter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace qm {
namespace {

struct Split {
  std::string name;
  std::string bytes;
  std::vector<KeySequence> keys;  // what the bytes make, the unfinished key last
  bool unfinished = false;        // the last key was still waiting for more
};

void PrintTo(const Split& split, std::ostream* out) { *out << split.name; }

const int kEsc = 27;

class KeySplitterTable : public ::testing::TestWithParam<Split> {};

// Under a one-byte set (Latin-1) a high byte is a letter alone; under a set
// of several bytes a letter (joined later) and never an 8-bit CSI.
TEST(KeySplitter, LettersOfOtherSets) {
  struct Case {
    LetterBytes letters;
    std::string bytes;
    std::vector<KeySequence> keys;
  };
  const Case cases[] = {
      {LetterBytes::kSingleBytes, "S\xe3o\033\xe9\x9b" "D", {{'S'}, {0xE3}, {'o'}, {kEsc, 0xE9}, {kEsc, '[', 'D'}}},
      {LetterBytes::kMultiBytes, "\xa4\xa2\x9b" "D", {{0xA4}, {0xA2}, {0x9B}, {'D'}}},
      // Whatever the locale says, the bytes of a UTF-8 letter are one key
      // (a UTF-8 client on a server set up for Latin-1), its continuation
      // bytes taken with it even where they stand for controls alone.
      {LetterBytes::kSingleBytes, "S\xc3\xa3o\xc5\x9b", {{'S'}, {0xC3, 0xA3}, {'o'}, {0xC5, 0x9B}}},
      {LetterBytes::kSingleBytes, "\033\xc3\xa3", {{kEsc, 0xC3, 0xA3}}},
      // A lead byte that nothing goes on is a Latin-1 letter, and the bytes
      // after it what they are in that set.
      {LetterBytes::kSingleBytes, "\xe9\xa9" "a\xc3", {{0xE9}, {0xA9}, {'a'}, {0xC3}}},
  };
  for (const Case& c : cases) {
    KeySplitter splitter(c.letters);
    std::vector<KeySequence> keys;
    for (char byte : c.bytes) splitter.take(static_cast<unsigned char>(byte), keys);
    splitter.finish(keys);
    EXPECT_EQ(keys, c.keys) << c.bytes;
  }
}

TEST(KeySplitter, KindsOfKeys) {
  struct Case {
    KeySequence key;
    KeyKind kind;
  };
  const Case cases[] = {
      {{'1'}, KeyKind::kPress},
      {{kEsc, '[', 'A'}, KeyKind::kPress},
      {{kEsc, '[', '1', ';', '5', 'M'}, KeyKind::kPress},
      {{kPasteKey, 'a'}, KeyKind::kPaste},
      {{kScreenLostKey}, KeyKind::kScreenLost},
      {{kEsc, '[', 'M', ' ', '!', '!'}, KeyKind::kMouse},
      {{kEsc, '[', '<', '0', ';', '3', ';', '4', 'm'}, KeyKind::kMouse},
      {{kEsc, '[', '3', '2', ';', '3', ';', '4', 'M'}, KeyKind::kMouse},
      // Focus reports, left on by an earlier program as mouse reports may be.
      {{kEsc, '[', 'I'}, KeyKind::kFocus},
      {{kEsc, '[', 'O'}, KeyKind::kFocus},
      {{kEsc, 'O', 'I'}, KeyKind::kPress},
      {{kScreenResizedKey}, KeyKind::kScreenResized},
  };
  for (const Case& c : cases) EXPECT_EQ(kindOf(c.key), c.kind) << ::testing::PrintToString(c.key);
}

TEST_P(KeySplitterTable, SplitsBytesIntoKeys) {
  const Split& split = GetParam();
  KeySplitter splitter;
  std::vector<KeySequence> keys;
  for (char byte : split.bytes) splitter.take(static_cast<unsigned char>(byte), keys);
  EXPECT_EQ(splitter.unfinished(), split.unfinished);
  splitter.finish(keys);
  EXPECT_FALSE(splitter.unfinished());
  EXPECT_EQ(keys, split.keys);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeySplitterTable,
    ::testing::Values(
        Split{"DigitAndSpace", "1 ", {{'1'}, {' '}}},
        Split{"TextAroundLeftArrowAndEnter",
              "ab\033[Dcd\n",
              {{'a'}, {'b'}, {kEsc, '[', 'D'}, {'c'}, {'d'}, {10}}},
        Split{"ControlBytesAlone", "\x7f\x08\t\x03", {{127}, {8}, {9}, {3}}},
        Split{"Utf8Letters", "S\xc3\xa3o\xe2\x82\xac\xf0\x9f\x98\x80",
              {{'S'}, {0xC3, 0xA3}, {'o'}, {0xE2, 0x82, 0xAC}, {0xF0, 0x9F, 0x98, 0x80}}},
        Split{"CsiWithParameters", "\033[1;5C\033[3~\033[20~x",
              {{kEsc, '[', '1', ';', '5', 'C'}, {kEsc, '[', '3', '~'}, {kEsc, '[', '2', '0', '~'}, {'x'}}},
        Split{"Ss3", "\033OP\033OA1", {{kEsc, 'O', 'P'}, {kEsc, 'O', 'A'}, {'1'}}},
        Split{"LinuxConsoleFunctionKey", "\033[[A2", {{kEsc, '[', '[', 'A'}, {'2'}}},
        Split{"AltWithAKey", "\033a\033\xc3\xa9z", {{kEsc, 'a'}, {kEsc, 0xC3, 0xA9}, {'z'}}},
        // An Escape before Enter, Backspace or another Escape is alone: the
        // Enter and the Backspace count.
        Split{"EscapeBeforeAControlKey", "\033\n\033\x7f\033\033[B",
              {{kEsc}, {10}, {kEsc}, {127}, {kEsc}, {kEsc, '[', 'B'}}},
        // A byte that cannot go on ends the sequence as it stands.
        Split{"SequenceCutShort", "\033[1\n\033[\xc3\xa7", {{kEsc, '[', '1'}, {10}, {kEsc, '['}, {0xC3, 0xA7}}},
        Split{"IntermediateByteEndsTheSequence", "\033[ a", {{kEsc, '['}, {' '}, {'a'}}},
        Split{"LetterCutShort", "\xc3" "a\xe2\x82\n", {{0xC3}, {'a'}, {0xE2, 0x82}, {10}}},
        Split{"StrayBytesAlone", "\x80\xbf\xff", {{0x80}, {0xBF}, {0xFF}}},
        // Still waiting for the rest when the bytes stop.
        Split{"LoneEscapeWaits", "4\033", {{'4'}, {kEsc}}, true},
        Split{"CsiIntroducerWaits", "\033[", {{kEsc, '['}}, true},
        Split{"CsiParametersWait", "\033[1;5", {{kEsc, '[', '1', ';', '5'}}, true},
        Split{"Ss3Waits", "\033O", {{kEsc, 'O'}}, true},
        Split{"LetterWaits", "\xe2\x82", {{0xE2, 0x82}}, true},
        // Enter is one key whatever the terminal sends for it.
        Split{"EnterAsCrLfCrAndLf", "a\r\nb\rc\nd\r\r\n\n",
              {{'a'}, {10}, {'b'}, {10}, {'c'}, {10}, {'d'}, {10}, {10}, {10}}},
        Split{"EscapeBeforeCrLf", "\033\r\n", {{kEsc}, {10}}},
        // rxvt-unicode's shifted keys end with `$`.
        Split{"RxvtShiftedKeys", "\033[3$\033[7$\033[23$a$",
              {{kEsc, '[', '3', '$'}, {kEsc, '[', '7', '$'}, {kEsc, '[', '2', '3', '$'}, {'a'}, {'$'}}},
        Split{"DollarWithoutParameters", "\033[$", {{kEsc, '['}, {'$'}}},
        // The keypad in application mode sends its digits, signs and Enter
        // as SS3 sequences.
        Split{"KeypadInApplicationMode", "\033Op\033Oq\033Oy\033OM\033On\033Ok\033OP",
              {{'0'}, {'1'}, {'9'}, {10}, {'.'}, {'+'}, {kEsc, 'O', 'P'}}},
        Split{"EightBitCsi", "\x9b" "A\x9b" "3~", {{kEsc, '[', 'A'}, {kEsc, '[', '3', '~'}}},
        Split{"EightBitCsiInsideALetter", "\xc4\x9b", {{0xC4, 0x9B}}},
        // A mouse report: ESC [ M and three bytes of any value.
        Split{"MouseReport", "\033[M !!\033[M#\xff\x80x", {{kEsc, '[', 'M', ' ', '!', '!'}, {kEsc, '[', 'M', '#', 0xFF, 0x80}, {'x'}}},
        Split{"MouseReportWaits", "\033[M ", {{kEsc, '[', 'M', ' '}}, true},
        // A paste is one key, its line ends made 10 each; it waits for its end
        // mark however long that takes, and is handed on as it stands when
        // the input ends first.
        Split{"Paste", "\033[200~a\r\rb\r\nc\n\033[A\033[201~x",
              {{kPasteKey, 'a', 10, 10, 'b', 10, 'c', 10, kEsc, '[', 'A'}, {'x'}}},
        Split{"PasteWithEightBitMarks", "\x9b" "200~a\x9b" "201~", {{kPasteKey, 'a'}}},
        Split{"PasteWithoutItsEnd", "\033[200~ab", {{kPasteKey, 'a', 'b'}}},
        Split{"EmptyPaste", "\033[200~\033[201~1", {{kPasteKey}, {'1'}}}),
    [](const ::testing::TestParamInfo<Split>& info) { return info.param.name; });

}  // namespace
}  // namespace qm
