/*
 * Wraps libimagequant. Each call builds attributes and an image over the caller's rows, quantizes
 * into a result the object keeps, remaps with full dithering into the caller's index buffer, and
 * keeps a pointer to that result's palette. quantize only builds row pointers into one contiguous
 * buffer. release runs before every attempt and after any failure, so palette() never shows an
 * earlier image's colours.
 */
#include "gui/image_quantizer.h"

#include <vector>

namespace qm {

ImageQuantizer::~ImageQuantizer() { release(); }

void ImageQuantizer::release() {
  if (result_) liq_result_destroy(result_);
  result_ = nullptr;
  // palette_ points into result_, so it is cleared together with it.
  palette_ = nullptr;
}

bool ImageQuantizer::quantize(const uint8_t* rgba, uint8_t* indices, int width, int height) {
  std::vector<const uint8_t*> rows;
  if (rgba && width > 0 && height > 0) {
    rows.resize(static_cast<size_t>(height));
    // Row y starts y * width * 4 bytes in; for width 16, row 2 starts at byte 128.
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = rgba + y * static_cast<size_t>(width) * 4;
  }
  return quantizeRows(rows.empty() ? nullptr : rows.data(), indices, width, height);
}

bool ImageQuantizer::quantizeRows(const uint8_t* const* rows, uint8_t* indices, int width, int height) {
  release();
  errorText_.clear();
  liq_attr* attributes = liq_attr_create();
  // libimagequant only reads the rows, though its signature does not say so.
  liq_image* image = (attributes && rows && indices && width > 0 && height > 0)
                         ? liq_image_create_rgba_rows(attributes, const_cast<void* const*>(reinterpret_cast<const void* const*>(rows)),
                                                      width, height, 0)
                         : nullptr;
  bool ok = image && liq_image_quantize(image, attributes, &result_) == LIQ_OK;
  if (ok) {
    liq_set_dithering_level(result_, 1.0f);
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
    // One index byte per pixel: 16 x 8 pixels need 128 bytes in indices.
    ok = liq_write_remapped_image(result_, image, indices, size) == LIQ_OK;
    if (ok) palette_ = liq_get_palette(result_);
  }
  if (image) liq_image_destroy(image);
  if (attributes) liq_attr_destroy(attributes);
  if (!ok) {
    release();
    errorText_ = "The image quantization failed...";
  }
  return ok;
}

}  // namespace qm
