/*
 * Builds, copies and moves the flag sets of RightFlags: size_ decides through onHeap() whether the
 * union holds the flags inline or points to wordsFor(size_) heap words, so every member sets size_
 * before it touches the union.
 */
#include "questions/right_flags.h"

#include <algorithm>
#include <utility>

namespace qm {

namespace {

// Words of 64 bits needed, rounded up: 64 flags take 1 word, 65 take 2.
size_t wordsFor(size_t flags) { return (flags + 63) / 64; }

}  // namespace

template <typename Flags>
void RightFlags::assign(const Flags& flags) {
  size_ = static_cast<uint32_t>(flags.size());
  uint64_t* words = &inlineWord_;
  if (onHeap()) {
    // The trailing () zeroes the words, so only the right flags need setting.
    heapWords_ = new uint64_t[wordsFor(size_)]();
    words = heapWords_;
  } else {
    inlineWord_ = 0;
  }
  size_t index = 0;
  for (const bool right : flags) {
    if (right) words[index / 64] |= uint64_t{1} << (index % 64);
    ++index;
  }
}

RightFlags::RightFlags(std::initializer_list<bool> flags) { assign(flags); }

RightFlags::RightFlags(const std::vector<bool>& flags) { assign(flags); }

RightFlags::RightFlags(const RightFlags& other) : size_(other.size_) {
  if (!onHeap()) {
    inlineWord_ = other.inlineWord_;
    return;
  }
  heapWords_ = new uint64_t[wordsFor(size_)];
  std::copy_n(other.heapWords_, wordsFor(size_), heapWords_);
}

RightFlags::RightFlags(RightFlags&& other) noexcept { take(other); }

RightFlags& RightFlags::operator=(const RightFlags& other) {
  if (this != &other) *this = RightFlags(other);
  return *this;
}

RightFlags& RightFlags::operator=(RightFlags&& other) noexcept {
  if (this == &other) return *this;
  if (onHeap()) delete[] heapWords_;
  take(other);
  return *this;
}

void RightFlags::take(RightFlags& other) {
  size_ = std::exchange(other.size_, 0);
  if (onHeap())
    heapWords_ = other.heapWords_;
  else
    inlineWord_ = other.inlineWord_;
  // Also clears the pointer, so the emptied value's destructor frees nothing.
  other.inlineWord_ = 0;
}

RightFlags::~RightFlags() {
  if (onHeap()) delete[] heapWords_;
}

}  // namespace qm
