#include "util/accents.h"

#include <utf8proc.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <utility>

#include "util/utf8.h"

namespace qm {

namespace {

struct Folding {
  std::unordered_map<std::string, std::string> map;
  // Two-byte keys indexed by their bytes, for the single-pass fold.
  std::array<char, 65536> twoByte{};
  // The first two bytes of every combining mark in UTF-8, so that the search
  // for marks asks Unicode's tables only where one may start. Noted on the
  // first search that meets a byte that may start one (few texts have any).
  std::array<bool, 65536> markStart{};
  std::once_flag markStartsNoted;
};

Folding& folding() {
  // Never destroyed: it may still be read by a thread while the process ends.
  static Folding* instance = new Folding;
  return *instance;
}

constexpr const char* kLetters[][2] = {
    {"á", "a"}, {"à", "a"}, {"ã", "a"}, {"â", "a"}, {"ä", "a"}, {"ª", "a"},
    {"é", "e"}, {"è", "e"}, {"ê", "e"}, {"ẽ", "e"}, {"ë", "e"},
    {"í", "i"}, {"ì", "i"}, {"î", "i"}, {"ĩ", "i"}, {"ï", "i"},
    {"ó", "o"}, {"ò", "o"}, {"ô", "o"}, {"õ", "o"}, {"ö", "o"}, {"º", "o"},
    {"ú", "u"}, {"ù", "u"}, {"û", "u"}, {"ũ", "u"}, {"ü", "u"},
    {"ç", "c"},
    {"Á", "A"}, {"À", "A"}, {"Â", "A"}, {"Ã", "A"}, {"Ä", "A"},
    {"É", "E"}, {"È", "E"}, {"Ê", "E"}, {"Ẽ", "E"}, {"Ë", "E"},
    {"Í", "I"}, {"Ì", "I"}, {"Î", "I"}, {"Ĩ", "I"}, {"Ï", "I"},
    {"Ó", "O"}, {"Ò", "O"}, {"Ô", "O"}, {"Õ", "O"}, {"Ö", "O"},
    {"Ú", "U"}, {"Ù", "U"}, {"Û", "U"}, {"Ũ", "U"}, {"Ü", "U"},
    {"Ç", "C"},
};

// The only three-byte letters of the table: ẽ (E1 BA BD) and Ẽ (E1 BA BC).
constexpr unsigned char kThreeByteLead0 = 0xE1, kThreeByteLead1 = 0xBA;

// Whether `code` is a combining mark: a character of a non-zero combining
// class (the accents of U+0300 to U+036F, the phonetic marks of U+1DC0 to
// U+1DFF, those of every script) or of the mark categories (such as U+0F73,
// which Unicode takes apart into marks). Every one lies at U+0300 or above,
// so a byte below 0xCC starts none.
bool isCombiningMark(utf8proc_int32_t code) {
  const utf8proc_property_t* property = utf8proc_get_property(code);
  return property->combining_class != 0 || property->category == UTF8PROC_CATEGORY_MN ||
         property->category == UTF8PROC_CATEGORY_MC || property->category == UTF8PROC_CATEGORY_ME;
}

// Notes the first two bytes of the marks in Unicode's tables: those below
// U+20000 and the variation selectors of U+E0100 to U+E01EF (no other plane
// holds any).
void noteMarkStarts(std::array<bool, 65536>& starts) {
  const auto note = [&](utf8proc_int32_t code) {
    if (!isCombiningMark(code)) return;
    utf8proc_uint8_t bytes[4];
    utf8proc_encode_char(code, bytes);
    starts[bytes[0] << 8 | bytes[1]] = true;
  };
  for (utf8proc_int32_t code = 0x300; code < 0x20000; ++code) note(code);
  for (utf8proc_int32_t code = 0xE0100; code < 0xE01F0; ++code) note(code);
}

// The length of the combining mark that starts at `at`, or 0 when none does.
size_t combiningMarkLength(std::string_view text, size_t at) {
  if (at + 1 >= text.size() || static_cast<uint8_t>(text[at]) < 0xCC) return 0;
  Folding& f = folding();
  std::call_once(f.markStartsNoted, [&f] { noteMarkStarts(f.markStart); });
  if (!f.markStart[static_cast<uint8_t>(text[at]) << 8 | static_cast<uint8_t>(text[at + 1])]) return 0;
  utf8proc_int32_t code = 0;
  const utf8proc_ssize_t length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                                                   static_cast<utf8proc_ssize_t>(text.size() - at), &code);
  return length > 0 && isCombiningMark(code) ? static_cast<size_t>(length) : 0;
}

// Eight bytes at a time, each word tested at once for a byte of 0xCC or
// above (its low seven bits plus 0x34 carry into its top bit, which must be
// set too), then those bytes one by one.
bool holdsCombiningMark(std::string_view text) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kAdd = 0x3434343434343434ull, kTop = 0x8080808080808080ull;
  size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    if ((((word & kLow7) + kAdd) & word & kTop) == 0) continue;
    for (size_t i = at; i < at + 8; ++i)
      if (combiningMarkLength(text, i) > 0) return true;
  }
  for (; at < text.size(); ++at)
    if (combiningMarkLength(text, at) > 0) return true;
  return false;
}

// The composed form Unicode gives a letter and its combining accents, or
// nothing when the group is not UTF-8.
bool compose(std::string_view group, std::string& composed) {
  utf8proc_uint8_t* mapped = nullptr;
  const auto options = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE);
  const utf8proc_ssize_t length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(group.data()),
                                               static_cast<utf8proc_ssize_t>(group.size()), &mapped, options);
  if (length >= 0) composed.assign(reinterpret_cast<const char*>(mapped), static_cast<size_t>(length));
  std::free(mapped);
  return length >= 0;
}

// A letter and its combining accents as folding leaves them: composed, and
// where the composed letter is one of the table's and accents are still left
// after it, the plain letter composed with them again ("ê" and a macron have
// no letter of their own; "e" and the macron give "ē"), until no table letter
// leads. Folding the result once more then changes nothing, so a text folded
// twice reads as the text folded once.
bool foldGroup(std::string_view group, std::string& folded) {
  if (!compose(group, folded)) return false;
  const auto& table = folding().map;
  while (true) {
    const size_t lead = utf8CharLength(folded, 0);
    if (lead >= folded.size()) return true;
    const auto plain = table.find(folded.substr(0, lead));
    if (plain == table.end()) return true;
    std::string again;
    if (!compose(plain->second + folded.substr(lead), again)) return true;
    folded = std::move(again);
  }
}

// Each character followed by combining marks becomes, with the whole run of
// them, the form foldGroup gives it ("a" and U+0303 become "ã"), so that the
// table folds it as it folds the letter typed composed. A run is taken whole,
// whatever its marks: Unicode reorders the marks of a run by their classes,
// so a run cut in two would be ordered one way now and another way when the
// text is folded again. Everything else, and a group that is not UTF-8,
// stays byte for byte.
void composeAccentedLetters(std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t copied = 0;
  for (size_t at = 0; at < text.size();) {
    if (at == 0 || combiningMarkLength(text, at) == 0) {
      at += utf8CharLength(text, at);
      continue;
    }
    const size_t base = utf8PreviousStart(text, at);
    size_t end = at;
    while (const size_t mark = combiningMarkLength(text, end)) end += mark;
    std::string folded;
    if (foldGroup(std::string_view(text).substr(base, end - base), folded)) {
      out.append(text, copied, base - copied);
      out += folded;
      copied = end;
    }
    at = end;
  }
  if (copied == 0) return;
  out.append(text, copied);
  text = std::move(out);
}

}  // namespace

const std::unordered_map<std::string, std::string>& accentFoldingMap() { return folding().map; }

void initAccentFoldingMap() {
  Folding& f = folding();
  if (!f.map.empty()) return;
  for (const auto& [letter, plain] : kLetters) {
    f.map.emplace(letter, plain);
    std::string key = letter;
    if (key.size() == 2)
      f.twoByte[static_cast<uint8_t>(key[0]) << 8 | static_cast<uint8_t>(key[1])] = plain[0];
  }
}

void stripAccents(std::string& text) {
  const Folding& f = folding();
  if (text.empty() || f.map.empty()) return;
  if (holdsCombiningMark(text)) composeAccentedLetters(text);
  // The table's replacement letters are ASCII and no key can be formed by the
  // bytes around a replaced letter, so one left-to-right pass gives the same
  // text as replacing each letter of the table in turn.
  size_t out = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const auto b0 = static_cast<uint8_t>(text[i]);
    if (b0 >= 0xC2 && i + 1 < n) {
      const auto b1 = static_cast<uint8_t>(text[i + 1]);
      if (char plain = f.twoByte[b0 << 8 | b1]) {
        text[out++] = plain;
        i += 2;
        continue;
      }
      if (b0 == kThreeByteLead0 && b1 == kThreeByteLead1 && i + 2 < n) {
        const auto b2 = static_cast<uint8_t>(text[i + 2]);
        if (b2 == 0xBC || b2 == 0xBD) {
          text[out++] = b2 == 0xBD ? 'e' : 'E';
          i += 3;
          continue;
        }
      }
    }
    text[out++] = text[i++];
  }
  text.resize(out);
}

}  // namespace qm
