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
        Split{"CsiWithParameters", "\033[1;5C\033[3~\033[200~x",
              {{kEsc, '[', '1', ';', '5', 'C'}, {kEsc, '[', '3', '~'}, {kEsc, '[', '2', '0', '0', '~'}, {'x'}}},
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
        Split{"LetterWaits", "\xe2\x82", {{0xE2, 0x82}}, true}),
    [](const ::testing::TestParamInfo<Split>& info) { return info.param.name; });

}  // namespace
}  // namespace qm
