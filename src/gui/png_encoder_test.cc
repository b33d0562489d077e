/*
 * Checks both PNG encoders by decoding their output with a test decoder, which reports each pixel
 * packed as 0xRRGGBBAA. Surfaces of many pixel layouts must give the same true colours, and
 * surface alpha must survive. Palette images must carry all their entries, with a transparency
 * chunk only when one is needed. Bad input or a libpng refusal must give an error text and an
 * empty buffer.
 */
#include "gui/png_encoder.h"

#include <gtest/gtest.h>

#include "support/image_files.h"
#include "support/test_pictures.h"

namespace qm {
namespace {

using qmtest::decodePng;
using qmtest::fourColours;

// The same four-colour picture is built in each layout and must decode to identical colours. Only
// ARGB8888, ABGR8888 and RGBA8888 carry an alpha mask and expect colour type 6; the rest, INDEX8
// included, expect RGB.
TEST(PngEncoder, EveryPixelLayoutGivesTrueColours) {
  struct Case {
    Uint32 format;
    int colorType;
  } cases[] = {
      {SDL_PIXELFORMAT_RGB888, 2},   {SDL_PIXELFORMAT_BGR888, 2},   {SDL_PIXELFORMAT_ARGB8888, 6},
      {SDL_PIXELFORMAT_ABGR8888, 6}, {SDL_PIXELFORMAT_RGBA8888, 6}, {SDL_PIXELFORMAT_RGB24, 2},
      {SDL_PIXELFORMAT_BGR24, 2},    {SDL_PIXELFORMAT_RGB565, 2},   {SDL_PIXELFORMAT_INDEX8, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetPixelFormatName(c.format));
    SDL_Surface* s = fourColours(c.format);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(encodeSurfacePng(s, bytes, error)) << error;
    SDL_FreeSurface(s);
    auto png = decodePng(bytes);
    ASSERT_TRUE(png.valid) << png.error;
    EXPECT_EQ(png.colorType, c.colorType);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.width, 4u);
    EXPECT_EQ(png.height, 2u);
    // Row 1 must read red, green, blue and white from left to right, each fully opaque.
    EXPECT_EQ(png.pixel(0, 1), 0xFF0000FFu);
    EXPECT_EQ(png.pixel(1, 1), 0x00FF00FFu);
    EXPECT_EQ(png.pixel(2, 1), 0x0000FFFFu);
    EXPECT_EQ(png.pixel(3, 1), 0xFFFFFFFFu);
  }
}

TEST(PngEncoder, AlphaOfTheSurfaceIsKept) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  // SDL_MapRGBA packs through the surface's format, so the encoder must unpack by that same format
  // to get 10, 20, 30 and 128 back, which are 0A, 14, 1E and 80 in hex.
  static_cast<Uint32*>(s->pixels)[0] = SDL_MapRGBA(s->format, 10, 20, 30, 128);
  static_cast<Uint32*>(s->pixels)[1] = SDL_MapRGBA(s->format, 1, 2, 3, 0);
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(encodeSurfacePng(s, bytes, error)) << error;
  SDL_FreeSurface(s);
  auto png = decodePng(bytes);
  ASSERT_TRUE(png.valid) << png.error;
  EXPECT_EQ(png.colorType, 6);
  EXPECT_EQ(png.pixel(0, 0), 0x0A141E80u);
  // Only the alpha byte is compared for the fully transparent pixel; its colour bytes are not
  // checked.
  EXPECT_EQ(png.pixel(1, 0) & 0xFF, 0u);
}

// Six indices, 3 by 2, are encoded against four palettes. The all-opaque palettes expect -1, which
// goes with no transparency chunk. The other counts end at the last entry that is not opaque:
// entry 1 at alpha 40 gives 2, and entry 3 at alpha 0 gives 4.
TEST(PngEncoder, PaletteImageHasItsEntriesAndTransparencyOnlyWhenNeeded) {
  const uint8_t indices[6] = {0, 1, 2, 2, 1, 0};
  struct Case {
    std::vector<PaletteColor> palette;
    int transparencyEntries;
  } cases[] = {
      {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}, -1},
      {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 255}}, -1},
      {{{255, 0, 0, 255}, {0, 255, 0, 40}, {0, 0, 255, 255}, {9, 9, 9, 255}}, 2},
      {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 0}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.palette.size());
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(encodePalettePng(indices, 3, 2, c.palette.data(), int(c.palette.size()), bytes, error))
        << error;
    auto png = decodePng(bytes);
    ASSERT_TRUE(png.valid) << png.error;
    EXPECT_EQ(png.colorType, 3);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.paletteEntries, int(c.palette.size()));
    EXPECT_EQ(png.transparencyEntries, c.transparencyEntries);
    for (int i = 0; i < 6; ++i) {
      const PaletteColor& p = c.palette[indices[i]];
      // Index i sits at column i % 3 and row i / 3 of the 3-wide image.
      EXPECT_EQ(png.pixel(uint32_t(i % 3), uint32_t(i / 3)),
                (uint32_t(p.r) << 24) | (uint32_t(p.g) << 16) | (uint32_t(p.b) << 8) | p.a);
    }
  }
}

TEST(PngEncoder, AFullPaletteOf256Entries) {
  std::vector<PaletteColor> palette(256);
  std::vector<uint8_t> indices(256);
  for (int i = 0; i < 256; ++i) {
    palette[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 255};
    indices[size_t(i)] = uint8_t(i);
  }
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(encodePalettePng(indices.data(), 16, 16, palette.data(), 256, bytes, error)) << error;
  auto png = decodePng(bytes);
  ASSERT_TRUE(png.valid) << png.error;
  EXPECT_EQ(png.paletteEntries, 256);
  // Pixel (15, 15) holds index 255: red 255, green 0, blue 255 / 2 = 127 and alpha 255, which
  // packs to 0xFF007FFF.
  EXPECT_EQ(png.pixel(15, 15), 0xFF007FFFu);
}

// Each bad input must fail, leave a text and empty the buffer. In the last case, index 2 is not
// below the count of 2.
TEST(PngEncoder, BadInputGivesAnErrorText) {
  PaletteColor two[2] = {{0, 0, 0, 255}, {255, 255, 255, 255}};
  std::vector<PaletteColor> many(257);
  const uint8_t ok[4] = {0, 1, 1, 0}, beyond[4] = {0, 1, 2, 0};
  struct Case {
    const char* what;
    const uint8_t* indices;
    int width, height;
    const PaletteColor* palette;
    int count;
  } cases[] = {
      {"no pixels", ok, 0, 2, two, 2},
      {"negative height", ok, 2, -1, two, 2},
      {"empty palette", ok, 2, 2, two, 0},
      {"palette too long", ok, 2, 2, many.data(), 257},
      {"index beyond the palette", beyond, 2, 2, two, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The buffer starts with one byte, so the check sees the encoder empty it rather than merely
    // leave it empty.
    std::vector<uint8_t> bytes{1};
    std::string error;
    EXPECT_FALSE(encodePalettePng(c.indices, c.width, c.height, c.palette, c.count, bytes, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(bytes.empty());
  }
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_FALSE(encodeSurfacePng(nullptr, bytes, error));
  EXPECT_FALSE(error.empty());
}

TEST(PngEncoder, LibpngRefusalIsCaughtAndQuoted) {
  // Wider than libpng's default limit of a million columns: libpng itself
  // refuses, and its text comes back instead of a crash or a partial image.
  const int width = 1000001;
  // A single row of index 0 is enough, since the width alone is what libpng refuses.
  std::vector<uint8_t> indices(size_t(width), 0);
  PaletteColor one[1] = {{1, 2, 3, 255}};
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_FALSE(encodePalettePng(indices.data(), width, 1, one, 1, bytes, error));
  // libpng's own text names the header chunk it would not write.
  EXPECT_NE(error.find("IHDR"), std::string::npos) << error;
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace qm
