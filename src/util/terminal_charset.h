// The terminal's character set: the keys it sends read as UTF-8 letters, and
// the text written to it as the terminal shows it.
//
// The set is the codeset of the locale the environment names (LC_ALL,
// LC_CTYPE, LANG), as the terminal is set up to match it; but the keys tell
// better. Bytes that make a UTF-8 letter are that letter whatever the locale
// says (a UTF-8 client on a server set up for Latin-1), and under a UTF-8
// locale, and under C/POSIX (plain ASCII, which says nothing of the letters a
// terminal may send), any other byte is read as Latin-1, the 8-bit set an
// xterm sends under LANG=C or an older ssh client set to Latin-1. Under any
// other codeset (ISO-8859-1, KOI8-R, EUC-JP, ...) its letters are converted
// with iconv. A byte that is no letter of the set becomes U+FFFD, shown and
// kept as such, never dropped. Once keys came in one of these ways, what the
// program writes to the terminal follows the set they came in.
//
// terminalCharset() is decided once, from any thread. A KeyDecoder belongs to
// the one thread that reads the keys.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>
#include <vector>

#include "util/key_splitter.h"

namespace qm {

class TerminalCharset {
 public:
  /// The set named `codeset` (as nl_langinfo gives it); an unknown name is
  /// taken as ASCII.
  explicit TerminalCharset(const std::string& codeset);

  /// How the set's letters are made of bytes, for the key splitter.
  LetterBytes letterBytes() const { return letterBytes_; }
  /// Converted with iconv (not UTF-8, nor ASCII).
  bool converted() const { return converted_; }
  const std::string& codeset() const { return codeset_; }

 private:
  std::string codeset_;
  bool converted_ = false;
  LetterBytes letterBytes_ = LetterBytes::kUtf8;
};

/// The set of the locale the environment names, decided on the first call.
const TerminalCharset& terminalCharset();

/// Turns the letter keys of a KeySplitter into UTF-8 letters, one key each,
/// and pastes into UTF-8 text; other keys pass unchanged.
class KeyDecoder {
 public:
  explicit KeyDecoder(const TerminalCharset& charset);
  ~KeyDecoder();
  KeyDecoder(const KeyDecoder&) = delete;
  KeyDecoder& operator=(const KeyDecoder&) = delete;

  /// Takes the splitter's next key; the keys it completes go to `keys`.
  void take(KeySequence key, std::vector<KeySequence>& keys);
  /// True while the bytes of a letter of a multi-byte set wait for the rest.
  bool unfinished() const { return !held_.empty(); }
  /// The waiting bytes, which will get no rest, as U+FFFD.
  void finish(std::vector<KeySequence>& keys);

 private:
  // What `bytes` read as under the iconv set: the UTF-8 text of the whole
  // letters, how many bytes they took, and whether the rest is a letter cut
  // short (as opposed to no letter at all).
  std::string convert(std::string_view bytes, size_t& used, bool& cutShort);
  // UTF-8 letters where the bytes make them, each other byte a letter of a
  // one-byte set: Latin-1, or the locale's.
  std::string readUtf8OrOneByteSet(std::string_view bytes);
  std::string readConverted(std::string_view bytes);
  void emitLetters(const std::string& text, std::vector<KeySequence>& keys);

  const TerminalCharset& charset_;
  iconv_t toUtf8_ = reinterpret_cast<iconv_t>(-1);
  std::string held_;
};

/// Forgets the set the keys came in, as at start-up: what is written follows
/// the locale again until keys come in another set.
void forgetTheKeysSet();

/// Whether a letter whose first bytes came waits for the rest however long
/// they take: while the keys are taken to come in UTF-8 (the locale's, or
/// the set the keys came in). Otherwise a lead byte that nothing follows
/// soon is a letter of the one-byte set.
bool lettersWaitForTheirBytes();

/// `utf8` as the terminal shows it: in the set the keys came in, else in the
/// locale's; a letter the set lacks shows as "?". Main thread only.
std::string textForTerminal(std::string_view utf8);

}  // namespace qm
