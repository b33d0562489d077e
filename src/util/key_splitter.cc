#include "util/key_splitter.h"

#include <algorithm>
#include <string_view>

#include "util/utf8.h"

namespace qm {

namespace {
constexpr unsigned char kEscape = 27;
constexpr unsigned char kEightBitCsi = 0x9B;
constexpr int kEnter = 10;
constexpr int kCarriageReturn = 13;

bool isPrintableAscii(unsigned char byte) { return byte >= 0x20 && byte <= 0x7E; }
// ECMA-48 parameter and final bytes. The sequences keys send carry no
// intermediate bytes (0x20-0x2F), so a blank after ESC [ is a key of its own.
bool isParameter(unsigned char byte) { return byte >= 0x30 && byte <= 0x3F; }
bool isFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

bool endsWith(const KeySequence& codes, std::string_view tail) {
  return codes.size() >= tail.size() &&
         std::equal(tail.begin(), tail.end(), codes.end() - static_cast<std::ptrdiff_t>(tail.size()),
                    [](char byte, int code) { return static_cast<unsigned char>(byte) == code; });
}

bool sameCodes(const KeySequence& codes, std::string_view bytes) {
  return codes.size() == bytes.size() && endsWith(codes, bytes);
}

// What a keypad key sends in application mode (ESC O and this byte), as the
// key it stands for; 0 for other SS3 keys.
int keypadKey(int last) {
  if (last >= 'p' && last <= 'y') return '0' + (last - 'p');
  switch (last) {
    case 'M': return kEnter;
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    case 'X': return '=';
    default: return 0;
  }
}

// The pasted bytes with each line end (CR, LF or CR LF) made one 10.
KeySequence pasteKey(const KeySequence& pasted) {
  KeySequence key = {kPasteKey};
  for (size_t i = 1; i < pasted.size(); ++i) {
    if (pasted[i] == kCarriageReturn) {
      key.push_back(kEnter);
      if (i + 1 < pasted.size() && pasted[i + 1] == kEnter) ++i;
    } else {
      key.push_back(pasted[i]);
    }
  }
  return key;
}

// rxvt-unicode's mouse reports with decimal numbers: ESC [ b ; x ; y M.
bool isDecimalMouseReport(const KeySequence& key) {
  if (key.size() < 8 || key[0] != kEscape || key[1] != '[' || key.back() != 'M') return false;
  int separators = 0;
  for (size_t i = 2; i + 1 < key.size(); ++i) {
    if (key[i] == ';')
      ++separators;
    else if (key[i] < '0' || key[i] > '9')
      return false;
  }
  return separators == 2;
}
}  // namespace

KeyKind kindOf(const KeySequence& key) {
  if (key.empty()) return KeyKind::kPress;
  if (key[0] == kPasteKey) return KeyKind::kPaste;
  if (key[0] == kScreenLostKey) return KeyKind::kScreenLost;
  if (key[0] == kScreenResizedKey) return KeyKind::kScreenResized;
  if (key.size() == 3 && key[0] == kEscape && key[1] == '[' && (key[2] == 'I' || key[2] == 'O')) return KeyKind::kFocus;
  if (key.size() == 6 && key[0] == kEscape && key[1] == '[' && key[2] == 'M') return KeyKind::kMouse;
  // The SGR form: ESC [ < b ; x ; y M (pressed) or m (released).
  if (key.size() > 3 && key[0] == kEscape && key[1] == '[' && key[2] == '<' && (key.back() == 'M' || key.back() == 'm'))
    return KeyKind::kMouse;
  if (isDecimalMouseReport(key)) return KeyKind::kMouse;
  return KeyKind::kPress;
}

void KeySplitter::complete(std::vector<KeySequence>& keys) {
  if (state_ == State::kPaste) {
    keys.push_back(pasteKey(pending_));
  } else if (state_ == State::kSs3 && pending_.size() == 3 && keypadKey(pending_[2]) != 0) {
    keys.push_back({keypadKey(pending_[2])});
  } else {
    keys.push_back(std::move(pending_));
  }
  pending_.clear();
  state_ = State::kNone;
}

void KeySplitter::breakLetter(std::vector<KeySequence>& keys) {
  KeySequence bytes = std::move(pending_);
  pending_.clear();
  state_ = State::kNone;
  const size_t lead = bytes[0] == kEscape ? 1 : 0;
  keys.emplace_back(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(lead + 1));
  for (size_t i = lead + 1; i < bytes.size(); ++i) take(static_cast<unsigned char>(bytes[i]), keys);
}

void KeySplitter::finish(std::vector<KeySequence>& keys) {
  if (state_ == State::kLetter && letters_ == LetterBytes::kSingleBytes) breakLetter(keys);
  if (!pending_.empty()) complete(keys);
}

void KeySplitter::begin(unsigned char byte, std::vector<KeySequence>& keys) {
  const bool lineFeedOfCr = afterCr_ && byte == kEnter;
  afterCr_ = false;
  if (lineFeedOfCr) return;
  if (byte == kCarriageReturn) {
    afterCr_ = true;
    keys.push_back({kEnter});
    return;
  }
  pending_.push_back(byte);
  eightBitPaste_ = false;
  if (byte == kEscape) {
    state_ = State::kEscape;
  } else if (byte == kEightBitCsi && letters_ != LetterBytes::kMultiBytes) {
    // Read as ESC [ from here on.
    pending_ = {kEscape, '['};
    state_ = State::kCsi;
    eightBitPaste_ = true;
  } else if (letters_ != LetterBytes::kMultiBytes && utf8LeadLength(byte) > 1) {
    state_ = State::kLetter;
    wholeLength_ = utf8LeadLength(byte);
  } else {
    complete(keys);
  }
}

KeySplitter::Step KeySplitter::step(unsigned char byte) {
  switch (state_) {
    case State::kNone:
    case State::kPaste:
      break;
    case State::kEscape:
      if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::kCsi : State::kSs3;
        return Step::kGoesOn;
      }
      if (isPrintableAscii(byte)) return Step::kEnds;
      if (letters_ != LetterBytes::kMultiBytes && utf8LeadLength(byte) > 1) {  // Alt with a letter
        state_ = State::kLetter;
        wholeLength_ = 1 + utf8LeadLength(byte);
        return Step::kGoesOn;
      }
      if (letters_ == LetterBytes::kSingleBytes && byte >= 0xA0) return Step::kEnds;  // Alt with a letter
      break;
    case State::kCsi:
      if (byte == '[' && pending_.size() == 2) {
        state_ = State::kConsoleFunction;
        return Step::kGoesOn;
      }
      // rxvt-unicode ends its shifted keys so: ESC [ 3 $ for Shift+Delete.
      if (byte == '$' && pending_.size() > 2) return Step::kEnds;
      [[fallthrough]];
    case State::kSs3:
      if (isParameter(byte)) return Step::kGoesOn;
      [[fallthrough]];
    case State::kConsoleFunction:
      if (isFinal(byte)) return Step::kEnds;
      break;
    case State::kLetter:
      if (isUtf8Continuation(byte)) return pending_.size() + 1 == wholeLength_ ? Step::kEnds : Step::kGoesOn;
      break;
    case State::kMouse:
      // The button and the two positions, whatever their bytes.
      return pending_.size() + 1 == wholeLength_ ? Step::kEnds : Step::kGoesOn;
  }
  return Step::kBreaks;
}

void KeySplitter::takePasted(unsigned char byte, std::vector<KeySequence>& keys) {
  pending_.push_back(byte);
  const std::string_view endMark = eightBitPaste_ ? std::string_view("\x9B" "201~") : std::string_view("\033[201~");
  if (!endsWith(pending_, endMark)) return;
  pending_.resize(pending_.size() - endMark.size());
  complete(keys);
}

void KeySplitter::take(unsigned char byte, std::vector<KeySequence>& keys) {
  if (state_ == State::kPaste) return takePasted(byte, keys);
  if (state_ == State::kNone) return begin(byte, keys);
  switch (step(byte)) {
    case Step::kGoesOn:
      pending_.push_back(byte);
      return;
    case Step::kEnds:
      pending_.push_back(byte);
      if (state_ == State::kCsi && sameCodes(pending_, "\033[M")) {
        state_ = State::kMouse;
        wholeLength_ = 6;
        return;
      }
      if (state_ == State::kCsi && sameCodes(pending_, "\033[200~")) {
        state_ = State::kPaste;
        pending_ = {kPasteKey};
        return;
      }
      complete(keys);
      return;
    case Step::kBreaks:
      // Under a one-byte set the lead byte of a UTF-8 letter cut short is a
      // letter of the set, and so are the bytes after it.
      if (state_ == State::kLetter && letters_ == LetterBytes::kSingleBytes) {
        breakLetter(keys);
        return take(byte, keys);
      }
      // The key ends as it stands (a letter cut short keeps the bytes it
      // had), and this byte begins the next.
      complete(keys);
      begin(byte, keys);
      return;
  }
}

}  // namespace qm
