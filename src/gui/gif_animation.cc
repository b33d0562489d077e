/*
 * Quantizes all frames together to one palette, encodes them as one GIF in memory, then writes the
 * bytes to a new file. The frames are stacked as the rows of one tall image, so the quantizer sees
 * every colour at once. Its index output comes frame after frame and is copied, one frame at a
 * time, into the GifWriter's current frame. Refused sizes and quantizer errors return
 * QuantizationFailed; encoder or file errors return WriteFailed, with detail set either way.
 */
#include "gui/gif_animation.h"

#include <climits>
#include <cstring>

#include "gui/gif_writer.h"
#include "gui/image_quantizer.h"
#include "util/new_file.h"

namespace qm {

GifOutcome writeGifAnimation(const std::vector<const uint8_t*>& frames, int width, int height,
                             uint16_t delay, std::string& path, std::string& detail, mode_t mode) {
  // All frames as one tall image, so they share one palette.
  std::vector<const uint8_t*> rows;
  // The tall image has height x frames rows, and that count is passed to quantizeRows as an int,
  // so the product must fit: 100 frames of 1080 rows is 108000 rows.
  const bool sizeOk = width > 0 && height > 0 && !frames.empty() &&
                      static_cast<long long>(height) * static_cast<long long>(frames.size()) <= INT_MAX;
  if (sizeOk) {
    rows.reserve(static_cast<size_t>(height) * frames.size());
    for (const uint8_t* frame : frames)
      for (int y = 0; y < height; ++y) rows.push_back(frame + static_cast<size_t>(y) * static_cast<size_t>(width) * 4);
  }
  // Zero when the sizes were refused, so indices stays empty and nothing is allocated for them.
  const size_t framePixels = sizeOk ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
  std::vector<uint8_t> indices(framePixels * frames.size());
  ImageQuantizer quantizer;
  if (!sizeOk || !quantizer.quantizeRows(rows.data(), indices.data(), width, static_cast<int>(rows.size()))) {
    detail = sizeOk ? quantizer.errorText() : "The image quantization failed...";
    return GifOutcome::QuantizationFailed;
  }
  // Empties the row pointers, which nothing reads after quantization.
  rows = {};
  uint8_t palette[768] = {};
  const liq_palette* colours = quantizer.palette();
  // At most 256 entries are copied; entries past the quantizer's count stay zero.
  for (unsigned i = 0; i < colours->count && i < 256; ++i) {
    palette[3 * i] = colours->entries[i].r;
    palette[3 * i + 1] = colours->entries[i].g;
    palette[3 * i + 2] = colours->entries[i].b;
  }
  GifWriter writer;
  bool ok = writer.openInMemory(width, height, palette);
  for (size_t i = 0; ok && i < frames.size(); ++i) {
    std::memcpy(writer.currentFrame(), indices.data() + i * framePixels, framePixels);
    ok = writer.addImage(delay);
  }
  if (ok) ok = writer.close();
  if (!ok) {
    detail = writer.errorText();
    return GifOutcome::WriteFailed;
  }
  const std::vector<uint8_t>& bytes = writer.bytes();
  const NewFile file =
      writeNewFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), mode);
  // path takes the name writeNewFile reports even when the write failed, so the caller sees which
  // name was tried.
  path = file.name;
  if (!file.written) {
    detail = std::strerror(file.error);
    return GifOutcome::WriteFailed;
  }
  return GifOutcome::Written;
}

}  // namespace qm
