#include "util/key_splitter.h"

#include "util/utf8.h"

namespace qm {

namespace {
constexpr unsigned char kEscape = 27;

bool isPrintableAscii(unsigned char byte) { return byte >= 0x20 && byte <= 0x7E; }
// ECMA-48 parameter and final bytes. The sequences keys send carry no
// intermediate bytes (0x20-0x2F), so a blank after ESC [ is a key of its own.
bool isParameter(unsigned char byte) { return byte >= 0x30 && byte <= 0x3F; }
bool isFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }
}  // namespace

void KeySplitter::complete(std::vector<KeySequence>& keys) {
  keys.push_back(std::move(pending_));
  pending_.clear();
  state_ = State::kNone;
}

void KeySplitter::finish(std::vector<KeySequence>& keys) {
  if (!pending_.empty()) complete(keys);
}

void KeySplitter::begin(unsigned char byte, std::vector<KeySequence>& keys) {
  pending_.push_back(byte);
  if (byte == kEscape) {
    state_ = State::kEscape;
  } else if (utf8LeadLength(byte) > 1) {
    state_ = State::kLetter;
    letterLength_ = utf8LeadLength(byte);
  } else {
    complete(keys);
  }
}

KeySplitter::Step KeySplitter::step(unsigned char byte) {
  switch (state_) {
    case State::kNone:
      break;
    case State::kEscape:
      if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::kCsi : State::kSs3;
        return Step::kGoesOn;
      }
      if (isPrintableAscii(byte)) return Step::kEnds;
      if (utf8LeadLength(byte) > 1) {  // Alt with a letter
        state_ = State::kLetter;
        letterLength_ = 1 + utf8LeadLength(byte);
        return Step::kGoesOn;
      }
      break;
    case State::kCsi:
      if (byte == '[' && pending_.size() == 2) {
        state_ = State::kConsoleFunction;
        return Step::kGoesOn;
      }
      [[fallthrough]];
    case State::kSs3:
      if (isParameter(byte)) return Step::kGoesOn;
      [[fallthrough]];
    case State::kConsoleFunction:
      if (isFinal(byte)) return Step::kEnds;
      break;
    case State::kLetter:
      if (isUtf8Continuation(byte)) return pending_.size() + 1 == letterLength_ ? Step::kEnds : Step::kGoesOn;
      break;
  }
  return Step::kBreaks;
}

void KeySplitter::take(unsigned char byte, std::vector<KeySequence>& keys) {
  if (state_ == State::kNone) return begin(byte, keys);
  switch (step(byte)) {
    case Step::kGoesOn:
      pending_.push_back(byte);
      return;
    case Step::kEnds:
      pending_.push_back(byte);
      complete(keys);
      return;
    case Step::kBreaks:
      // The key ends as it stands (a letter cut short keeps the bytes it
      // had), and this byte begins the next.
      complete(keys);
      begin(byte, keys);
      return;
  }
}

}  // namespace qm
