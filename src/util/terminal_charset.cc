#include "util/terminal_charset.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "util/utf8.h"

namespace qm {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

// The set the keys came in, once they told: the locale's (so far), UTF-8
// whatever the locale, or Latin-1 under a UTF-8 or ASCII locale. What is
// written to the terminal follows it.
enum class KeysSet { kLocale, kUtf8, kLatin1 };
std::atomic<KeysSet> keysSet{KeysSet::kLocale};

std::string normalisedName(const std::string& codeset) {
  std::string name;
  for (char c : codeset)
    if (c != '-' && c != '_') name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

bool isAsciiName(const std::string& name) {
  return name.empty() || name == "ANSIX3.41968" || name == "ASCII" || name == "USASCII" || name == "646";
}

// The codeset part of a locale name ("pt_PT.ISO-8859-1@euro" -> "ISO-8859-1").
std::string codesetOfName(const std::string& locale) {
  const size_t dot = locale.find('.');
  if (dot == std::string::npos) return {};
  return locale.substr(dot + 1, locale.find('@', dot) - dot - 1);
}

// The codeset of the locale the environment names; from the name alone when
// that locale is not installed here.
std::string environmentCodeset() {
  if (const locale_t named = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0))) {
    std::string codeset = nl_langinfo_l(CODESET, named);
    freelocale(named);
    return codeset;
  }
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return codesetOfName(value);
  }
  return {};
}

// Runs `cd` over `bytes` from its initial state; the output of the whole
// characters, and in `used` the bytes they took. iconv's errno is left for
// the caller when not all were taken.
std::string runIconv(iconv_t cd, std::string_view bytes, size_t& used) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out(bytes.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* outAt = out.data();
  size_t outLeft = out.size();
  errno = 0;
  iconv(cd, &in, &inLeft, &outAt, &outLeft);
  used = bytes.size() - inLeft;
  out.resize(out.size() - outLeft);
  return out;
}

void appendCodePoint(std::string& out, uint32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace

TerminalCharset::TerminalCharset(const std::string& codeset) : codeset_(codeset) {
  const std::string name = normalisedName(codeset);
  if (name == "UTF8" || isAsciiName(name)) return;
  const iconv_t probe = iconv_open("UTF-8", codeset.c_str());
  if (probe == kNoConversion) return;
  converted_ = true;
  // A set whose high bytes are letters on their own is a one-byte set; one
  // where some begin a letter of more bytes (Shift_JIS' half-width kana
  // beside its two-byte letters) is not.
  bool alone = false, begins = false;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const char high = static_cast<char>(byte);
    size_t used = 0;
    runIconv(probe, std::string_view(&high, 1), used);
    alone = alone || (byte >= 0xA0 && used == 1);
    begins = begins || (used == 0 && errno == EINVAL);
  }
  letterBytes_ = alone && !begins ? LetterBytes::kSingleBytes : LetterBytes::kMultiBytes;
  iconv_close(probe);
}

const TerminalCharset& terminalCharset() {
  static const TerminalCharset* charset = new TerminalCharset(environmentCodeset());
  return *charset;
}

KeyDecoder::KeyDecoder(const TerminalCharset& charset) : charset_(charset) {
  if (charset.converted()) toUtf8_ = iconv_open("UTF-8", charset.codeset().c_str());
}

KeyDecoder::~KeyDecoder() {
  if (toUtf8_ != kNoConversion) iconv_close(toUtf8_);
}

std::string KeyDecoder::convert(std::string_view bytes, size_t& used, bool& cutShort) {
  std::string text = runIconv(toUtf8_, bytes, used);
  cutShort = used < bytes.size() && errno == EINVAL;
  return text;
}

std::string KeyDecoder::readUtf8OrOneByteSet(std::string_view bytes) {
  std::string text;
  bool sawUtf8 = false, sawSet = false;
  for (size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    const size_t length = utf8LeadLength(byte);
    if (length > 1 && at + length <= bytes.size() &&
        firstMalformedUtf8(bytes.substr(at, length)) == std::string_view::npos) {
      text += bytes.substr(at, length);
      at += length;
      sawUtf8 = true;
      continue;
    }
    size_t used = 0;
    std::string letter;
    if (byte < 0x80)
      letter = static_cast<char>(byte);
    else if (charset_.converted())
      letter = runIconv(toUtf8_, bytes.substr(at, 1), used);
    else if (byte >= 0xA0)
      appendCodePoint(letter, byte);
    if (letter.empty()) {
      text += kReplacement;  // no letter of the set (under Latin-1, a C1 control)
    } else {
      text += letter;
      sawSet = sawSet || byte >= 0x80;
    }
    ++at;
  }
  if (sawSet)
    keysSet = charset_.converted() ? KeysSet::kLocale : KeysSet::kLatin1;
  else if (sawUtf8)
    keysSet = KeysSet::kUtf8;
  return text;
}

std::string KeyDecoder::readConverted(std::string_view bytes) {
  std::string text;
  while (!bytes.empty()) {
    size_t used = 0;
    bool cutShort = false;
    text += convert(bytes, used, cutShort);
    bytes.remove_prefix(used);
    if (bytes.empty()) break;
    text += kReplacement;
    bytes.remove_prefix(cutShort ? bytes.size() : 1);
  }
  return text;
}

void KeyDecoder::emitLetters(const std::string& text, std::vector<KeySequence>& keys) {
  for (size_t at = 0; at < text.size();) {
    const size_t length = utf8CharLength(text, at);
    KeySequence letter;
    for (size_t i = at; i < at + length; ++i) letter.push_back(static_cast<unsigned char>(text[i]));
    keys.push_back(std::move(letter));
    at += length;
  }
}

void KeyDecoder::finish(std::vector<KeySequence>& keys) {
  if (held_.empty()) return;
  held_.clear();
  emitLetters(std::string(kReplacement), keys);
}

void KeyDecoder::take(KeySequence key, std::vector<KeySequence>& keys) {
  if (!held_.empty()) {
    // A byte that may end the held letter (the second byte of a Shift-JIS or
    // GB18030 letter can be an ASCII one).
    if (key.size() == 1 && key[0] >= 0x20 && key[0] <= 0xFF) {
      held_ += static_cast<char>(key[0]);
      size_t used = 0;
      bool cutShort = false;
      const std::string text = convert(held_, used, cutShort);
      if (used == held_.size()) {
        held_.clear();
        emitLetters(text, keys);
        return;
      }
      if (cutShort && used == 0) return;
      held_.pop_back();
    }
    finish(keys);
  }

  // Escape sequences and the keys no keyboard sends pass as they are.
  if (key.empty() || key[0] < 0x80 || (key[0] > 0xFF && key[0] != kPasteKey)) {
    keys.push_back(std::move(key));
    return;
  }
  const bool multiBytes = charset_.letterBytes() == LetterBytes::kMultiBytes;
  const bool paste = key[0] == kPasteKey;
  std::string bytes;
  for (size_t i = paste ? 1 : 0; i < key.size(); ++i) bytes += static_cast<char>(key[i]);
  if (paste) {
    KeySequence pasted = {kPasteKey};
    for (char byte : multiBytes ? readConverted(bytes) : readUtf8OrOneByteSet(bytes))
      pasted.push_back(static_cast<unsigned char>(byte));
    keys.push_back(std::move(pasted));
    return;
  }
  if (!multiBytes) return emitLetters(readUtf8OrOneByteSet(bytes), keys);

  size_t used = 0;
  bool cutShort = false;
  const std::string text = convert(bytes, used, cutShort);
  if (used == bytes.size()) return emitLetters(text, keys);
  if (cutShort && used == 0) {
    held_ = bytes;
    return;
  }
  emitLetters(readConverted(bytes), keys);
}

void forgetTheKeysSet() { keysSet = KeysSet::kLocale; }

bool lettersWaitForTheirBytes() {
  const KeysSet set = keysSet;
  return set == KeysSet::kUtf8 || (set == KeysSet::kLocale && !terminalCharset().converted());
}

std::string textForTerminal(std::string_view utf8) {
  const KeysSet set = keysSet;
  const TerminalCharset& charset = terminalCharset();
  if (set == KeysSet::kUtf8 || (set == KeysSet::kLocale && !charset.converted())) return std::string(utf8);
  std::string shown;
  if (set == KeysSet::kLatin1) {
    for (size_t at = 0; at < utf8.size();) {
      const uint32_t codePoint = decodeUtf8(utf8, at);
      shown += codePoint < 0x100 ? static_cast<char>(codePoint) : '?';
    }
    return shown;
  }
  static const iconv_t fromUtf8 = iconv_open(charset.codeset().c_str(), "UTF-8");
  if (fromUtf8 == kNoConversion) return std::string(utf8);
  while (!utf8.empty()) {
    size_t used = 0;
    shown += runIconv(fromUtf8, utf8, used);
    utf8.remove_prefix(used);
    if (utf8.empty()) break;
    shown += '?';
    utf8.remove_prefix(std::max<size_t>(1, utf8CharLength(utf8, 0)));
  }
  return shown;
}

}  // namespace qm
