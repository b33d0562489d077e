/*
 * Encodes an SDL surface, or a grid of palette indices, into PNG bytes in memory with libpng. Both
 * public functions check their input, set up one row pointer per image row and hand the rows to
 * encode, which runs encodeRows over a PngSink. libpng writes the file through onPngWrite into the
 * sink's growing buffer. Any libpng error lands in onPngError, which copies its message into the
 * sink and jumps back to the setjmp in encodeRows. encode then copies the bytes out or reports the
 * message, and frees the buffer either way.
 */
#include "gui/png_encoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qm {

namespace {

// What libpng writes into and reports through. Plain C memory only: libpng's
// errors leave by longjmp, which must not skip any C++ destructor.
struct PngSink {
  unsigned char* data;
  size_t size;
  size_t capacity;
  // Holds libpng's error message, cut to fit.
  char error[200];
};

void onPngError(png_structp png, png_const_charp message) {
  PngSink* sink = static_cast<PngSink*>(png_get_error_ptr(png));
  // The message is copied before the jump, since nothing after png_longjmp runs here.
  std::snprintf(sink->error, sizeof sink->error, "%s", message);
  png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

void onPngWrite(png_structp png, png_bytep bytes, png_size_t length) {
  PngSink* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  // Written as a subtraction so that size + length cannot overflow; size never exceeds capacity.
  if (length > sink->capacity - sink->size) {
    // Starts at 64 KiB and doubles until the chunk fits: 100000 bytes into an empty sink gives
    // 131072.
    size_t capacity = sink->capacity ? sink->capacity : 65536;
    while (length > capacity - sink->size) capacity *= 2;
    void* grown = std::realloc(sink->data, capacity);
    // png_error goes through onPngError and does not return; the old buffer stays in the sink for
    // encode to free.
    if (!grown) png_error(png, "out of memory");
    sink->data = static_cast<unsigned char*>(grown);
    sink->capacity = capacity;
  }
  std::memcpy(sink->data + sink->size, bytes, length);
  sink->size += length;
}

void onPngFlush(png_structp) {}

// Runs libpng over prepared rows. A C function in all but name: it owns no C++
// object, so libpng may longjmp back into it from anywhere. Returns 1 on
// success; on failure sink->error holds the reason.
int encodeRows(PngSink* sink, png_uint_32 width, png_uint_32 height, int colorType,
               png_bytepp rows, const png_color* palette, int paletteCount,
               const png_byte* alphas, int alphaCount) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, onPngError, onPngWarning);
  if (!png) {
    std::snprintf(sink->error, sizeof sink->error, "cannot start the PNG encoder");
    return 0;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(sink->error, sizeof sink->error, "cannot start the PNG encoder");
    return 0;
  }
  // Every later libpng error jumps back here, with its message already in the sink.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return 0;
  }
  png_set_write_fn(png, sink, onPngWrite, onPngFlush);
  png_set_IHDR(png, info, width, height, 8, colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (palette) png_set_PLTE(png, info, palette, paletteCount);
  // tRNS is written only when some palette entry is not opaque.
  if (alphaCount > 0) png_set_tRNS(png, info, alphas, alphaCount, nullptr);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return 1;
}

struct Palette {
  png_color colors[256];
  png_byte alphas[256];
  int count = 0;
  int alphaCount = 0;  // up to and including the last entry that is not opaque
};

bool encode(std::vector<png_bytep>& rows, png_uint_32 width, int colorType, const Palette* palette,
            std::vector<uint8_t>& png, std::string& errorText) {
  PngSink sink{nullptr, 0, 0, {0}};
  int ok = encodeRows(&sink, width, static_cast<png_uint_32>(rows.size()), colorType, rows.data(),
                      palette ? palette->colors : nullptr, palette ? palette->count : 0,
                      palette ? palette->alphas : nullptr, palette ? palette->alphaCount : 0);
  png.clear();
  if (ok) png.assign(sink.data, sink.data + sink.size);
  else errorText = sink.error;
  // Freed on both paths, because after a failure the sink may still hold part of the file.
  std::free(sink.data);
  return ok != 0;
}

}  // namespace

bool encodeSurfacePng(SDL_Surface* surface, std::vector<uint8_t>& png, std::string& errorText) {
  png.clear();
  if (!surface || surface->w <= 0 || surface->h <= 0) {
    errorText = "the image is empty";
    return false;
  }
  // A surface with an alpha mask becomes RGBA and one without becomes RGB, so alpha is written
  // only when the source has it.
  const bool hasAlpha = surface->format->Amask != 0;
  // SDL's conversion reads every pixel through the surface's format and lays
  // the channels out in PNG byte order.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(
      surface, hasAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0);
  if (!rgb) {
    errorText = SDL_GetError();
    return false;
  }
  std::vector<png_bytep> rows(static_cast<size_t>(rgb->h));
  // Rows step by the converted surface's pitch, which may be wider than the pixels themselves.
  for (int y = 0; y < rgb->h; ++y)
    rows[static_cast<size_t>(y)] = static_cast<png_bytep>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch;
  bool ok = encode(rows, static_cast<png_uint_32>(rgb->w),
                   hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, nullptr, png, errorText);
  SDL_FreeSurface(rgb);
  return ok;
}

bool encodePalettePng(const uint8_t* indices, int width, int height, const PaletteColor* palette,
                      int count, std::vector<uint8_t>& png, std::string& errorText) {
  png.clear();
  if (!indices || width <= 0 || height <= 0) {
    errorText = "the image is empty";
    return false;
  }
  if (!palette || count < 1 || count > 256) {
    errorText = "a palette needs 1 to 256 colours, not " + std::to_string(count);
    return false;
  }
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Each index must name an entry: with 4 colours, a pixel of 4 or more is refused before libpng
  // sees it.
  for (size_t i = 0; i < pixels; ++i)
    if (indices[i] >= count) {
      errorText = "a pixel names palette entry " + std::to_string(indices[i]) +
                  " of a palette of " + std::to_string(count) + " colours";
      return false;
    }
  Palette table;
  table.count = count;
  // alphaCount ends one past the last entry that is not opaque: alphas 255, 128, 255 give 2, and
  // an all-opaque palette gives 0 and no tRNS.
  for (int i = 0; i < count; ++i) {
    table.colors[i] = {palette[i].r, palette[i].g, palette[i].b};
    table.alphas[i] = palette[i].a;
    if (palette[i].a != 255) table.alphaCount = i + 1;
  }
  // One byte per pixel, so row y starts y * width bytes into indices.
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (size_t y = 0; y < rows.size(); ++y)
    rows[y] = const_cast<png_bytep>(indices + y * static_cast<size_t>(width));  // libpng only reads them
  return encode(rows, static_cast<png_uint_32>(width), PNG_COLOR_TYPE_PALETTE, &table, png, errorText);
}

}  // namespace qm
