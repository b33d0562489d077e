/*
 * Reads image files into bytes and decodes them for inspection. decodePng walks the PNG chunk list
 * itself to record what libpng's simplified reader hides, then has libpng expand every pixel to
 * RGBA. decodeGif walks the GIF block stream with GifReader, decodes each image's LZW data with
 * decodeLzw, and paints every image onto one running canvas of palette indices, keeping a copy per
 * frame. Each decoder stops at the first problem and returns the file with `error` set and `valid`
 * false; fields filled before that point keep their values.
 */
#include "support/image_files.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace qmtest {

// A path that cannot be opened leaves the stream failed, so the iterators meet at once and the
// result is empty.
std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

// PNG stores chunk lengths and IHDR fields most significant byte first: bytes 00 00 00 0D give 13.
uint32_t bigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

uint32_t PngFile::pixel(uint32_t x, uint32_t y) const {
  // Rows follow one another at four bytes per pixel with no padding, so (x, y) starts at (y*width
  // + x)*4; nothing checks that x and y lie inside the image.
  const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

PngFile decodePng(const std::vector<uint8_t>& bytes) {
  PngFile file;
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 33 bytes are the 8-byte signature plus a whole IHDR chunk (4 length, 4 type, 13 data, 4 CRC),
  // the least a file can hold.
  if (bytes.size() < 33 || std::memcmp(bytes.data(), signature, 8) != 0) {
    file.error = "not a PNG";
    return file;
  }
  // The chunks, for what the simplified reader hides (colour type, PLTE, tRNS).
  for (size_t at = 8; at + 12 <= bytes.size();) {
    uint32_t length = bigEndian32(&bytes[at]);
    std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    if (at + 12 + length > bytes.size()) {
      file.error = "truncated chunk " + type;
      return file;
    }
    const uint8_t* data = &bytes[at + 8];
    if (type == "IHDR") {
      file.width = bigEndian32(data);
      file.height = bigEndian32(data + 4);
      file.bitDepth = data[8];
      file.colorType = data[9];
    } else if (type == "PLTE") {
      // PLTE holds three bytes per entry, so a 48-byte chunk gives 16 entries.
      file.paletteEntries = int(length / 3);
      file.palette.assign(data, data + length);
    } else if (type == "tRNS") {
      file.transparencyEntries = int(length);
    }
    at += 12 + length;
  }
  png_image image;
  // The simplified API wants a zeroed struct with only the version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    file.error = image.message;
    return file;
  }
  // Asking for RGBA makes libpng convert palette, grey and RGB images alike, so rgba holds four
  // bytes per pixel.
  image.format = PNG_FORMAT_RGBA;
  file.rgba.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 lets libpng use the packed stride, the layout pixel() assumes.
  if (!png_image_finish_read(&image, nullptr, file.rgba.data(), 0, nullptr)) {
    file.error = image.message;
    png_image_free(&image);
    return file;
  }
  file.valid = true;
  return file;
}

namespace {

// A cursor reading GIF's little-endian numbers; a read past the end yields -1 or an empty string
// instead of throwing, so callers check once after several reads. It keeps a reference, so the
// vector must outlive it.
class GifReader {
 public:
  explicit GifReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  bool has(size_t n) const { return at_ + n <= bytes_.size(); }
  int byte() { return has(1) ? bytes_[at_++] : -1; }
  int word() {
    int low = byte(), high = byte();
    return (low < 0 || high < 0) ? -1 : low | (high << 8);
  }
  std::string text(size_t n) {
    if (!has(n)) return {};
    std::string s(reinterpret_cast<const char*>(&bytes_[at_]), n);
    at_ += n;
    return s;
  }
  // Reads data sub-blocks up to the terminator; false when the file ends first.
  bool subBlocks(std::vector<uint8_t>& data, std::vector<int>* sizes) {
    while (true) {
      int n = byte();
      // Each size byte is followed by that many data bytes, which must all be present; a size of 0
      // is the terminator and is not recorded in `sizes`.
      if (n < 0 || !has(size_t(n))) return false;
      if (n == 0) return true;
      if (sizes) sizes->push_back(n);
      data.insert(data.end(), bytes_.begin() + long(at_), bytes_.begin() + long(at_ + size_t(n)));
      at_ += size_t(n);
    }
  }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
};

// Plain table-driven LZW decoding, deliberately unlike the encoder's trie.
bool decodeLzw(const std::vector<uint8_t>& data, int minimumCodeSize, GifImage& image,
               std::string& error) {
  // With minimum code size 2, codes 0-3 are colours, 4 is clear, 5 is end, and the first added
  // entry gets code 6.
  const int clear = 1 << minimumCodeSize, end = clear + 1;
  std::vector<std::vector<uint8_t>> table;
  auto reset = [&] {
    table.clear();
    for (int i = 0; i < clear; ++i) table.push_back({uint8_t(i)});
    table.push_back({});
    table.push_back({});
  };
  reset();
  // Codes start one bit wider than the minimum code size.
  int width = minimumCodeSize + 1;
  size_t bit = 0;
  int previous = -1;
  const size_t wanted = size_t(image.width) * size_t(image.height);
  while (true) {
    if (bit + size_t(width) > data.size() * 8) {
      error = "data ended without an end code";
      return false;
    }
    int code = 0;
    // Codes are packed least significant bit first, and one code may span two bytes.
    for (int i = 0; i < width; ++i, ++bit)
      if (data[bit / 8] & (1 << (bit % 8))) code |= 1 << i;
    image.maximumCodeWidth = std::max(image.maximumCodeWidth, width);
    if (code == clear) {
      ++image.clearCodes;
      reset();
      width = minimumCodeSize + 1;
      previous = -1;
      continue;
    }
    if (code == end) break;
    std::vector<uint8_t> entry;
    if (code < int(table.size())) {
      entry = table[size_t(code)];
      if (previous >= 0) {
        std::vector<uint8_t> added = table[size_t(previous)];
        added.push_back(entry[0]);
        table.push_back(added);
      }
    } else if (code == int(table.size()) && previous >= 0) {
      entry = table[size_t(previous)];
      entry.push_back(entry[0]);
      table.push_back(entry);
    } else {
      error = "code " + std::to_string(code) + " beyond the table";
      return false;
    }
    image.indices.insert(image.indices.end(), entry.begin(), entry.end());
    previous = code;
    // Once the table reaches 2^width entries the width grows, up to 12 bits: at width 3, an eighth
    // entry moves reading to 4 bits.
    if (int(table.size()) == (1 << width) && width < 12) ++width;
  }
  image.dataBits = bit;
  image.dataBytes = data.size();
  // Too few or too many decoded indices both fail.
  if (image.indices.size() != wanted) {
    error = "decoded " + std::to_string(image.indices.size()) + " pixels, wanted " +
            std::to_string(wanted);
    return false;
  }
  return true;
}

}  // namespace

GifFile decodeGif(const std::vector<uint8_t>& bytes) {
  GifFile file;
  GifReader in(bytes);
  file.signature = in.text(6);
  if (file.signature != "GIF89a" && file.signature != "GIF87a") {
    file.error = "not a GIF";
    return file;
  }
  file.width = in.word();
  file.height = in.word();
  file.packed = in.byte();
  file.background = in.byte();
  file.aspect = in.byte();
  // aspect is read last, so -1 there means the descriptor ran out anywhere in it.
  if (file.aspect < 0) {
    file.error = "truncated screen descriptor";
    return file;
  }
  if (file.packed & 0x80) {
    // The low three bits n give 2^(n+1) entries of three bytes: n = 7 gives 768 bytes.
    size_t n = size_t(3) << ((file.packed & 7) + 1);
    std::string table = in.text(n);
    if (table.size() != n) {
      file.error = "truncated colour table";
      return file;
    }
    file.globalPalette.assign(table.begin(), table.end());
  }
  // Starts all zero and persists across images; no disposal is applied, so each image is drawn
  // over the last.
  std::vector<uint8_t> canvas(size_t(file.width) * size_t(file.height), 0);
  // A graphic control extension applies to the next image only, so its fields wait here until a
  // descriptor takes them.
  GifImage pending;
  while (true) {
    int introducer = in.byte();
    if (introducer == 0x3B) {
      file.trailer = true;
      break;
    }
    if (introducer == 0x21) {
      int label = in.byte();
      std::vector<uint8_t> data;
      std::vector<int> sizes;
      if (label == 0xF9) {
        int size = in.byte();
        int packed = in.byte();
        int delay = in.word();
        in.byte();  // transparent index
        if (size != 4 || delay < 0 || in.byte() != 0) {
          file.error = "bad graphic control extension";
          return file;
        }
        pending.hasControlExtension = true;
        // Disposal occupies bits 2 to 4 of the packed byte.
        pending.disposal = (packed >> 2) & 7;
        pending.delay = delay;
        continue;
      }
      if (!in.subBlocks(data, &sizes)) {
        file.error = "truncated extension";
        return file;
      }
      if (label == 0xFF && data.size() >= 14 &&
          std::string(data.begin(), data.begin() + 11) == "NETSCAPE2.0" && data[11] == 1) {
        file.loops = true;
        file.loopCount = data[12] | (data[13] << 8);
      }
      continue;
    }
    if (introducer != 0x2C) {
      file.error = introducer < 0 ? "no trailer" : "unknown block " + std::to_string(introducer);
      return file;
    }
    GifImage image = pending;
    pending = GifImage{};
    image.left = in.word();
    image.top = in.word();
    image.width = in.word();
    image.height = in.word();
    int packed = in.byte();
    image.minimumCodeSize = in.byte();
    // A nonzero packed byte (local colour table or interlacing) is refused, as is a code size
    // outside 2 to 8.
    if (image.minimumCodeSize < 2 || image.minimumCodeSize > 8 || packed != 0) {
      file.error = "unexpected image descriptor";
      return file;
    }
    std::vector<uint8_t> data;
    if (!in.subBlocks(data, &image.subBlockSizes)) {
      file.error = "truncated image data";
      return file;
    }
    if (!decodeLzw(data, image.minimumCodeSize, image, file.error)) return file;
    // The image must lie within the logical screen before it is painted.
    if (image.left + image.width > file.width || image.top + image.height > file.height) {
      file.error = "image outside the screen";
      return file;
    }
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        canvas[size_t(image.top + y) * size_t(file.width) + size_t(image.left + x)] =
            image.indices[size_t(y) * size_t(image.width) + size_t(x)];
    file.frames.push_back(canvas);
    file.images.push_back(std::move(image));
  }
  file.valid = true;
  return file;
}

}  // namespace qmtest
