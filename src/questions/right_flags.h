// Which of a question's options, taken in the order of the file, are right
// ones: one bit an option. Up to 64 options the bits live inside the value
// itself, so a question record pays no block of memory of its own for them;
// beyond that they take one block of the exact size. A plain value: copies
// are deep, and it is as safe across threads as a std::vector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace qm {

class RightFlags {
 public:
  RightFlags() = default;
  RightFlags(std::initializer_list<bool> flags);
  explicit RightFlags(const std::vector<bool>& flags);
  RightFlags(const RightFlags& other);
  RightFlags(RightFlags&& other) noexcept;
  RightFlags& operator=(const RightFlags& other);
  RightFlags& operator=(RightFlags&& other) noexcept;
  ~RightFlags();

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  /// Whether the option at `index` in the order of the file is a right one.
  /// REQUIRES: index < size().
  bool operator[](size_t index) const { return (words()[index / 64] >> (index % 64)) & 1; }

 private:
  static constexpr size_t kInlineFlags = 64;

  template <typename Flags>
  void assign(const Flags& flags);
  // Takes the flags of `other`, which is left empty. REQUIRES: nothing of
  // this value's own is on the heap.
  void take(RightFlags& other);
  bool onHeap() const { return size_ > kInlineFlags; }
  const uint64_t* words() const { return onHeap() ? heapWords_ : &inlineWord_; }

  uint32_t size_ = 0;
  union {
    uint64_t inlineWord_ = 0;
    uint64_t* heapWords_;
  };
};

}  // namespace qm
