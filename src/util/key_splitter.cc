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

void KeySplitter::take(unsigned char byte, std::vector<KeySequence>& keys) {
  switch (state_) {
    case State::kNone:
      begin(byte, keys);
      return;
    case State::kEscape:
      if (byte == '[') {
        pending_.push_back(byte);
        state_ = State::kCsi;
      } else if (byte == 'O') {
        pending_.push_back(byte);
        state_ = State::kSs3;
      } else if (isPrintableAscii(byte)) {
        pending_.push_back(byte);
        complete(keys);
      } else if (utf8LeadLength(byte) > 1) {
        // Alt with a letter.
        pending_.push_back(byte);
        state_ = State::kLetter;
        letterLength_ = 1 + utf8LeadLength(byte);
      } else {
        complete(keys);
        begin(byte, keys);
      }
      return;
    case State::kCsi:
      if (byte == '[' && pending_.size() == 2) {
        pending_.push_back(byte);
        state_ = State::kConsoleFunction;
        return;
      }
      [[fallthrough]];
    case State::kSs3:
      if (isParameter(byte)) {
        pending_.push_back(byte);
      } else if (isFinal(byte)) {
        pending_.push_back(byte);
        complete(keys);
      } else {
        complete(keys);
        begin(byte, keys);
      }
      return;
    case State::kConsoleFunction:
      if (isFinal(byte)) {
        pending_.push_back(byte);
        complete(keys);
      } else {
        complete(keys);
        begin(byte, keys);
      }
      return;
    case State::kLetter:
      if (isUtf8Continuation(byte)) {
        pending_.push_back(byte);
        if (pending_.size() == letterLength_) complete(keys);
      } else {
        // Cut short: its bytes go as they are, and this byte begins anew.
        complete(keys);
        begin(byte, keys);
      }
      return;
  }
}

}  // namespace qm
