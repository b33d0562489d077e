/*
 * Encodes palette-index frames as a looping GIF89a, written either to a file descriptor or
 * collected in memory. open writes the header, palette and looping block. Each addImage finds the
 * rectangle that changed since the previous frame, LZW-codes it into 255-byte sub-blocks and swaps
 * the two frame buffers; close writes the trailer. All bytes pass through put into output_, which
 * flush empties to the file or to memory_. The first failure is kept in errorText_, and failed_
 * stops all later output, so later calls only report false.
 */
#include "gui/gif_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qm {

namespace {

constexpr uint32_t kClearCode = 256;  // 1 << depth, with depth 8
constexpr uint32_t kEndCode = 257;
constexpr uint32_t kFirstFreeCode = 258;
constexpr uint32_t kMaxCodes = 4096;
constexpr int kStartWidth = 9;
// output_ is flushed once it holds at least this many bytes (64 KiB).
constexpr size_t kOutputBufferSize = 1 << 16;

}  // namespace

GifWriter::~GifWriter() {
  if (fileDescriptor_ >= 0) ::close(fileDescriptor_);
}

void GifWriter::fail(const std::string& what) {
  // Only the first failure's text is kept; later failures leave it unchanged.
  if (!failed_) errorText_ = what;
  failed_ = true;
}

void GifWriter::flush() {
  if (inMemory_) {
    // After a failure the bytes are dropped, so memory_ never holds data written past the failure.
    if (!failed_) memory_.insert(memory_.end(), output_.begin(), output_.end());
    output_.clear();
    return;
  }
  size_t done = 0;
  // A short write resumes at done and EINTR retries; a return of 0 counts as EIO so the loop
  // cannot spin.
  while (!failed_ && done < output_.size()) {
    ssize_t n = ::write(fileDescriptor_, output_.data() + done, output_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail(std::strerror(n < 0 ? errno : EIO));
    else done += static_cast<size_t>(n);
  }
  output_.clear();
}

void GifWriter::put(const uint8_t* bytes, size_t count) {
  if (failed_) return;
  output_.insert(output_.end(), bytes, bytes + count);
  // Flushing only at the threshold batches small puts into few write calls.
  if (output_.size() >= kOutputBufferSize) flush();
}

void GifWriter::putWord(uint16_t word) {
  // Low byte first, as GIF stores words: 640 goes out as 0x80, 0x02.
  const uint8_t bytes[2] = {uint8_t(word & 0xFF), uint8_t(word >> 8)};
  put(bytes, 2);
}

bool GifWriter::openInMemory(int width, int height, const uint8_t* palette) {
  inMemory_ = true;
  memory_.clear();
  return open("", width, height, palette);
}

bool GifWriter::open(const std::string& path, int width, int height, const uint8_t* palette, mode_t mode) {
  if (width < 1 || height < 1 || width > 65535 || height > 65535) {
    fail("a GIF image must be 1 to 65535 pixels wide and high, not " + std::to_string(width) +
         "x" + std::to_string(height));
    return false;
  }
  width_ = static_cast<uint16_t>(width);
  height_ = static_cast<uint16_t>(height);
  depth_ = 8;
  bitOffset_ = 0;
  bitBuffer_ = 0;
  frameCount_ = 0;
  const size_t pixels = size_t(width_) * height_;
  // Both frame buffers start at zero, so the first current frame is all index 0 until the caller
  // fills it.
  frames_.assign(2 * pixels, 0);
  currentFrame_ = frames_.data();
  previousFrame_ = frames_.data() + pixels;
  // The trie tables are sized for 4096 codes and never cleared; encodePixels tells live entries
  // from stale ones.
  children_.resize(size_t(kMaxCodes) * 256);
  parent_.resize(kMaxCodes);
  lastIndex_.resize(kMaxCodes);
  // Room for the threshold plus one put that crosses it, such as the 768-byte palette.
  output_.reserve(kOutputBufferSize + 2048);

  if (!inMemory_) {
    fileDescriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    // O_CREAT's mode does not change a file already at the path, so a mode other than 0666 is also
    // set with fchmod.
    if (fileDescriptor_ < 0 || (mode != 0666 && ::fchmod(fileDescriptor_, mode) != 0)) {
      fail(std::strerror(errno));
      return false;
    }
  }
  path_ = path;
  static const uint8_t header[6] = {'G', 'I', 'F', '8', '9', 'a'};
  put(header, 6);
  putWord(width_);
  putWord(height_);
  // Global colour table of 2^(7+1) entries, colour resolution 8 bits.
  const uint8_t screen[3] = {0xF7, 0x00, 0x00};
  put(screen, 3);
  put(palette, 768);
  static const uint8_t looping[19] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                      'E',  '2',  '.',  '0', 0x03, 0x01, 0x00, 0x00, 0x00};
  put(looping, sizeof looping);
  // Flushing here makes an unwritable file fail at open rather than at the first image.
  flush();
  return !failed_;
}

GifWriter::Rectangle GifWriter::changedRectangle() const {
  // The first image has nothing to compare with and covers the whole screen.
  if (frameCount_ == 0) return {0, 0, width_, height_};
  int left = width_, right = -1, top = -1, bottom = -1;
  for (int y = 0; y < height_; ++y) {
    const uint8_t* now = currentFrame_ + size_t(y) * width_;
    const uint8_t* before = previousFrame_ + size_t(y) * width_;
    // A row that differs has at least one differing byte, so both scans below stop inside the row.
    if (std::memcmp(now, before, width_) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    int x = 0;
    while (now[x] == before[x]) ++x;
    if (x < left) left = x;
    x = width_ - 1;
    while (now[x] == before[x]) --x;
    if (x > right) right = x;
  }
  // Nothing changed: a 1 x 1 image at (0, 0) still counts as an image with its delay and repeats
  // the pixel already there.
  if (top < 0) return {0, 0, 1, 1};
  return {left, top, right - left + 1, bottom - top + 1};
}

bool GifWriter::addImage(uint16_t delay) {
  // Covers a file writer that was never opened or is already closed.
  if (fileDescriptor_ < 0 && !inMemory_) fail("the GIF file is not open");
  if (failed_) return false;
  if (delay != 0) {
    // Disposal 1 (leave in place), no user input, no transparent colour.
    const uint8_t control[4] = {0x21, 0xF9, 0x04, 0x04};
    put(control, 4);
    putWord(delay);
    const uint8_t end[2] = {0x00, 0x00};
    put(end, 2);
  }
  // With changes only at (3, 2) and (7, 5), the rectangle has left 3, top 2, width 5 and height 4.
  const Rectangle area = changedRectangle();
  putByte(0x2C);
  putWord(uint16_t(area.left));
  putWord(uint16_t(area.top));
  putWord(uint16_t(area.width));
  putWord(uint16_t(area.height));
  putByte(0x00);  // no local colour table, not interlaced
  putByte(uint8_t(depth_));
  encodePixels(area);
  ++frameCount_;
  // The frame just written becomes the base for the next comparison, and the caller gets the
  // buffer from two images back to overwrite.
  std::swap(currentFrame_, previousFrame_);
  return !failed_;
}

void GifWriter::emitCode(uint32_t code, int width) {
  // bitOffset_ counts bits in the current sub-block, and bitBuffer_ holds the under 8 bits of its
  // unfinished byte, so the code is ORed in above them.
  int byte = bitOffset_ / 8;
  const int bit = bitOffset_ % 8;
  bitBuffer_ |= code << bit;
  for (int pending = bit + width; pending >= 8; pending -= 8) {
    block_[byte++] = uint8_t(bitBuffer_ & 0xFF);
    // A full sub-block goes out with its length byte. At bitOffset_ 2036, a 9-bit code finishes
    // byte 254, sends the block and leaves 5 bits pending, with bitOffset_ at 5.
    if (byte == 255) {
      putByte(0xFF);
      put(block_, 255);
      byte = 0;
    }
    bitBuffer_ >>= 8;
  }
  // 2040 is 255 x 8, the bits in one sub-block.
  bitOffset_ = (bitOffset_ + width) % 2040;
}

void GifWriter::endPixelData() {
  int count = bitOffset_ / 8;
  // A partly filled last byte is padded with zero bits.
  if (bitOffset_ % 8 != 0) block_[count++] = uint8_t(bitBuffer_ & 0xFF);
  // Data that ended exactly on a sub-block boundary adds no empty sub-block before the zero
  // terminator.
  if (count != 0) {
    putByte(uint8_t(count));
    put(block_, size_t(count));
  }
  putByte(0x00);
  bitOffset_ = 0;
  bitBuffer_ = 0;
}

void GifWriter::encodePixels(const Rectangle& area) {
  // Each image starts with a fresh table and a clear code 9 bits wide.
  uint32_t nextCode = kFirstFreeCode;
  int codeWidth = kStartWidth;
  emitCode(kClearCode, codeWidth);
  // node: the code of the string matched so far; the root's children are the
  // single-index codes, so the first pixel simply becomes the node.
  int32_t node = -1;
  for (int y = 0; y < area.height; ++y) {
    const uint8_t* row = currentFrame_ + size_t(area.top + y) * width_ + size_t(area.left);
    for (int x = 0; x < area.width; ++x) {
      const uint8_t p = row[x];
      if (node < 0) {
        node = p;
        continue;
      }
      const uint16_t child = children_[size_t(node) * 256 + p];
      // An entry counts only if it was issued since the last clear and its recorded parent and
      // last index match. Anything else is stale, left from an earlier table or image.
      if (child >= kFirstFreeCode && child < nextCode && parent_[child] == node &&
          lastIndex_[child] == p) {
        node = child;
        continue;
      }
      // The longest match ends here: its code goes out, and the match plus p becomes the next new
      // code.
      emitCode(uint32_t(node), codeWidth);
      if (nextCode < kMaxCodes) {
        // When the code about to be added is 1 << codeWidth (512 at 9 bits), later codes are one
        // bit wider; the code just emitted kept the old width.
        if (nextCode == (1u << codeWidth)) ++codeWidth;
        children_[size_t(node) * 256 + p] = uint16_t(nextCode);
        parent_[nextCode] = uint16_t(node);
        lastIndex_[nextCode] = p;
        ++nextCode;
      } else {
        // Table full: a clear code at the full width, then a fresh table.
        emitCode(kClearCode, codeWidth);
        nextCode = kFirstFreeCode;
        codeWidth = kStartWidth;
      }
      // The pixel that broke the match starts the next string.
      node = p;
    }
  }
  // The area is at least 1 x 1, so node holds a code here.
  emitCode(uint32_t(node), codeWidth);
  // Reading that last code gives a decoder one more table entry; when that
  // entry fills the current width, it reads the end code one bit wider.
  if (nextCode < kMaxCodes && nextCode == (1u << codeWidth)) ++codeWidth;
  emitCode(kEndCode, codeWidth);
  endPixelData();
}

bool GifWriter::close() {
  // A writer whose open failed has no descriptor and reports false here as well.
  if (fileDescriptor_ < 0 && !inMemory_) {
    fail("the GIF file is not open");
    return false;
  }
  putByte(0x3B);
  flush();
  // An in-memory writer has no descriptor to close.
  if (inMemory_) return !failed_;
  // close can report a delayed write error, so its result counts toward success.
  if (::close(fileDescriptor_) != 0) fail(std::strerror(errno));
  fileDescriptor_ = -1;
  return !failed_;
}

}  // namespace qm
