// ImageQuantizer: reduces an RGBA image to at most 256 colours with
// libimagequant (dithered remapping), for the 256-colour still and the shared
// palette of a GIF.
//
// The quantizer owns libimagequant's result, and with it the palette, until
// it is destroyed or quantizes again. One thread at a time.
#pragma once

#include <libimagequant.h>

#include <cstdint>
#include <string>

namespace qm {

class ImageQuantizer {
 public:
  ImageQuantizer() = default;
  ~ImageQuantizer();
  ImageQuantizer(const ImageQuantizer&) = delete;
  ImageQuantizer& operator=(const ImageQuantizer&) = delete;

  /// Quantizes width x height pixels of 4 bytes (red, green, blue, alpha) and
  /// writes one palette index per pixel into `indices`. False, with
  /// errorText() "The image quantization failed...", when libimagequant
  /// refuses the image.
  bool quantize(const uint8_t* rgba, uint8_t* indices, int width, int height);

  /// As quantize, for an image whose rows lie apart: rows[y] holds the width
  /// pixels of row y. Many frames are quantized together this way without
  /// copying them into one buffer.
  bool quantizeRows(const uint8_t* const* rows, uint8_t* indices, int width, int height);

  /// The palette of the last successful quantize (count and colours), or null.
  const liq_palette* palette() const { return palette_; }
  const std::string& errorText() const { return errorText_; }

 private:
  void release();

  liq_result* result_ = nullptr;
  const liq_palette* palette_ = nullptr;
  std::string errorText_;
};

}  // namespace qm
