/*
 * Checks ImageManager::load against real files written to a temporary folder, with a GuiHarness
 * supplying the window and renderer. Each test writes its pictures, loads them through the
 * process-wide manager, and then checks the texture, the source rectangle, the error text and,
 * where it matters, what load printed on standard output. The image cache is shared by the whole
 * process, so the checks on its size depend on what it holds when a test starts.
 */
#include "gui/image_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "support/gui_harness.h"
#include "support/temp_dir.h"
#include "support/test_pictures.h"

namespace qm {
namespace {

using qmtest::GuiHarness;

/// A 4x2 PNG: the left half opaque green, the right half fully transparent.
std::string writeHalfGreenPicture(const qmtest::TempDir& dir, const std::string& name) {
  // Columns 0 and 1 are opaque green and columns 2 and 3 have alpha 0, so in the 4x2 picture pixel
  // (3, 1) is fully transparent.
  return qmtest::writePicture(dir.file(name), 4, 2,
                              [](int x, int) { return x < 2 ? SDL_Color{0, 255, 0, 255} : SDL_Color{0, 0, 0, 0}; });
}

// Returns everything the action printed; the flush moves output that printf left buffered in
// stdout into the capture before the capture is read.
std::string captured(const std::function<void()>& action) {
  testing::internal::CaptureStdout();
  action();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

TEST(ImageManagerTest, NothingHappensForAnEmptyPathOrAFilledSlot) {
  GuiHarness gui;
  qmtest::TempDir dir;
  const std::string path = writeHalfGreenPicture(dir, "a.png");
  SDL_Texture* texture = nullptr;
  SDL_Rect source{9, 9, 9, 9};
  std::string error = "kept";
  // An empty path returns before anything is printed or the texture slot is touched.
  EXPECT_EQ(captured([&] { getImageManager()->load(&gui.window(), "", &texture, &source, error); }), "");
  EXPECT_EQ(texture, nullptr);

  SDL_Texture* filled = SDL_CreateTexture(gui.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  SDL_Texture* slot = filled;
  // A slot that already holds a texture is left alone even for a readable picture. Nothing is
  // read, so source.x stays 9, the error keeps its text and no cache entry is made.
  EXPECT_EQ(captured([&] { getImageManager()->load(&gui.window(), path, &slot, &source, error); }), "");
  EXPECT_EQ(slot, filled);
  EXPECT_EQ(source.x, 9);
  EXPECT_EQ(error, "kept");
  EXPECT_TRUE(imageCache().empty());
  SDL_DestroyTexture(filled);
}

TEST(ImageManagerTest, APictureIsReadFromDiskOnce) {
  GuiHarness gui;
  qmtest::TempDir dir;
  const std::string path = writeHalfGreenPicture(dir, "once.png");
  for (int round = 0; round < 2; ++round) {
    SDL_Texture* texture = nullptr;
    SDL_Rect source{};
    std::string error;
    getImageManager()->load(&gui.window(), path, &texture, &source, error);
    ASSERT_NE(texture, nullptr) << round;
    EXPECT_EQ(source.w, 4);
    EXPECT_EQ(source.h, 2);
    EXPECT_TRUE(error.empty());
    SDL_DestroyTexture(texture);
    // With the file gone, the second round can only succeed from the surface cached under this
    // path, and the cache then holds one entry, not one per load.
    std::remove(path.c_str());  // the second round must come from the cache
  }
  EXPECT_EQ(imageCache().size(), 1u);
}

TEST(ImageManagerTest, PicturesKeepTheirTransparency) {
  GuiHarness gui;
  qmtest::TempDir dir;
  const std::string path = writeHalfGreenPicture(dir, "alpha.png");
  SDL_Texture* texture = nullptr;
  SDL_Rect source{};
  std::string error;
  getImageManager()->load(&gui.window(), path, &texture, &source, error);
  ASSERT_NE(texture, nullptr);
  // On a red background, target pixel (10, 10) falls in the opaque green half and (13, 11) in the
  // transparent half, where blending must let the red show through.
  gui.clear(255, 0, 0);
  const SDL_Rect target{10, 10, 4, 2};
  SDL_RenderCopy(gui.renderer(), texture, &source, &target);
  const SDL_Color opaque = gui.pixel(10, 10);
  const SDL_Color clear = gui.pixel(13, 11);
  EXPECT_EQ((std::vector<int>{opaque.r, opaque.g}), (std::vector<int>{0, 255}));
  EXPECT_EQ((std::vector<int>{clear.r, clear.g}), (std::vector<int>{255, 0}));  // the red background shows
  SDL_DestroyTexture(texture);
}

TEST(ImageManagerTest, AMissingPictureIsReportedOnEveryCall) {
  GuiHarness gui;
  // A failed read is never cached, so the second round reads the disk again and must print and
  // report the same reason.
  for (int round = 0; round < 2; ++round) {
    SDL_Texture* texture = nullptr;
    SDL_Rect source{};
    std::string error;
    const std::string printed =
        captured([&] { getImageManager()->load(&gui.window(), "/nonexistent/q.png", &texture, &source, error); });
    EXPECT_EQ(printed, "Error loading the image /nonexistent/q.png! Error: No such file or directory\n");
    EXPECT_EQ(error, "(Failed to read the image /nonexistent/q.png from disk: No such file or directory...)\n");
    EXPECT_EQ(texture, nullptr);
  }
}

// What the teacher can act on, in the terminal and in the window: the
// system's reason, or that the file is no picture.
TEST(ImageManagerTest, AFolderOrAFileThatIsNoPictureFailsQuietlyForTheScreen) {
  GuiHarness gui;
  qmtest::TempDir dir;
  // The folder fails as not being a regular file. The text file and the empty file both end as "it
  // isn't a picture", the reason that decoding gives.
  const struct {
    std::string path, why;
  } cases[] = {
      {dir.path(), "it isn't a regular file"},
      {dir.write("fake.png", "not a picture"), "it isn't a picture"},
      {dir.write("empty.png", ""), "it isn't a picture"},
  };
  for (const auto& c : cases) {
    SDL_Texture* texture = nullptr;
    SDL_Rect source{};
    std::string error;
    const std::string printed =
        captured([&] { getImageManager()->load(&gui.window(), c.path, &texture, &source, error); });
    EXPECT_EQ(texture, nullptr) << c.path;
    // The printed line and the error text must carry the same reason.
    EXPECT_EQ(printed, "Error loading the image " + c.path + "! Error: " + c.why + "\n");
    EXPECT_EQ(error, "(Failed to read the image " + c.path + " from disk: " + c.why + "...)\n");
  }
}

// The path is opened as the question file writes it, accents and all; a
// control character in it is shown escaped.
TEST(ImageManagerTest, APathIsOpenedAsWrittenAndShownWithoutControlCharacters) {
  GuiHarness gui;
  qmtest::TempDir dir;
  // The folder name has non-ASCII letters; load must find the picture through the path exactly as
  // given.
  ASSERT_EQ(::mkdir(dir.file("Práticas º").c_str(), 0700), 0);
  const std::string picture = dir.file("Práticas º/estrela.png");
  qmtest::writePicture(picture, 4, 3, SDL_Color{0, 0, 255, 255});
  SDL_Texture* texture = nullptr;
  SDL_Rect source{};
  std::string error;
  const std::string printed =
      captured([&] { getImageManager()->load(&gui.window(), picture, &texture, &source, error); });
  EXPECT_NE(texture, nullptr) << printed;
  EXPECT_EQ(error, "");
  EXPECT_EQ((std::vector<int>{source.w, source.h}), (std::vector<int>{4, 3}));
  if (texture != nullptr) SDL_DestroyTexture(texture);

  texture = nullptr;
  // The ESC and BEL bytes in this path must appear in the error as the escapes \033 and \007, not
  // as raw bytes; the file does not exist, so the reason is the system's.
  captured([&] { getImageManager()->load(&gui.window(), "gone\033]0;x\a.png", &texture, &source, error); });
  EXPECT_EQ(error, "(Failed to read the image gone\\033]0;x\\007.png from disk: No such file or directory...)\n");
}

}  // namespace
}  // namespace qm
