/*
 * Runs ImageQuantizer on small generated images. A four-colour image must map back to its exact
 * colours, a many-coloured one must fit in at most 256 entries, and refused input must give the
 * failure text and drop the earlier palette.
 */
#include "gui/image_quantizer.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace qm {
namespace {

TEST(ImageQuantizer, FewColoursComeBackExactly) {
  const uint8_t colours[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {20, 30, 40, 255}};
  const int width = 16, height = 8;
  std::vector<uint8_t> rgba;
  // Pixel i takes colour (i / 3) % 4, so runs of three pixels cycle through the four colours; each
  // pixel's palette entry is then expected to equal its colour exactly.
  for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), colours[(i / 3) % 4], colours[(i / 3) % 4] + 4);
  // 0xEE marks every entry as not yet written before quantize fills the buffer.
  std::vector<uint8_t> indices(size_t(width * height), 0xEE);
  ImageQuantizer quantizer;
  ASSERT_TRUE(quantizer.quantize(rgba.data(), indices.data(), width, height)) << quantizer.errorText();
  const liq_palette* palette = quantizer.palette();
  ASSERT_NE(palette, nullptr);
  EXPECT_GE(palette->count, 4u);
  EXPECT_LE(palette->count, 256u);
  for (int i = 0; i < width * height; ++i) {
    ASSERT_LT(indices[size_t(i)], palette->count);
    const liq_color& c = palette->entries[indices[size_t(i)]];
    const uint8_t* want = colours[(i / 3) % 4];
    EXPECT_EQ(std::vector<int>({c.r, c.g, c.b, c.a}), std::vector<int>({want[0], want[1], want[2], want[3]}))
        << "pixel " << i;
  }
}

TEST(ImageQuantizer, ManyColoursBecomeAtMost256) {
  const int width = 128, height = 128;
  std::vector<uint8_t> rgba;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) rgba.insert(rgba.end(), {uint8_t(2 * x), uint8_t(2 * y), uint8_t(x ^ y), 255});
  std::vector<uint8_t> indices(size_t(width * height));
  ImageQuantizer quantizer;
  ASSERT_TRUE(quantizer.quantize(rgba.data(), indices.data(), width, height));
  ASSERT_NE(quantizer.palette(), nullptr);
  EXPECT_LE(quantizer.palette()->count, 256u);
  EXPECT_GT(std::set<uint8_t>(indices.begin(), indices.end()).size(), 64u);
  // A second image replaces the first result.
  ASSERT_TRUE(quantizer.quantize(rgba.data(), indices.data(), width, height / 2));
  EXPECT_NE(quantizer.palette(), nullptr);
}

TEST(ImageQuantizer, RefusedImageGivesTheFailureText) {
  std::vector<uint8_t> rgba(16, 255), indices(4);
  struct Case {
    const char* what;
    const uint8_t* pixels;
    int width, height;
  } cases[] = {{"no rows", rgba.data(), 2, 0}, {"negative width", rgba.data(), -2, 2}, {"no pixels", nullptr, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ImageQuantizer quantizer;
    // A successful 2x2 quantize first leaves a palette in place. Height 0, negative width and null
    // pixels each leave quantize's row table empty, so the call that follows is refused.
    ASSERT_TRUE(quantizer.quantize(rgba.data(), indices.data(), 2, 2));
    EXPECT_FALSE(quantizer.quantize(c.pixels, indices.data(), c.width, c.height));
    EXPECT_EQ(quantizer.errorText(), "The image quantization failed...");
    EXPECT_EQ(quantizer.palette(), nullptr);  // the earlier palette is not offered as this one's
  }
}

}  // namespace
}  // namespace qm
