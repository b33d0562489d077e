/*
 * Implements the stills half of ScreenCapture. The constructor works out the centred capture area
 * and the frame timing from the sizes and rates it is given. exportScreenshot, called every frame
 * per kind, notes a chord in chordHeld while it is down. When that chord is released it grabs the
 * window, and writeStill sends the grab to the encoder of its kind; writeFile then saves the bytes
 * as a new file. Failure lines collect in the loop's captureErrors. When verbose, exportScreenshot
 * moves them into pendingMessages ahead of the "saved" line, and flushMessages hands them to the
 * screen.
 */
#include "gui/screen_capture.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "gui/capture_state.h"
#include "gui/gif_animation.h"
#include "gui/image_quantizer.h"
#include "gui/png_encoder.h"
#include "gui/window_loop.h"
#include "util/new_file.h"

namespace qm {

namespace {

// Halves are floored, not truncated. 800 - 640 = 160 gives 80, but 640 - 641 = -1 gives
// floor(-0.5) = -1, where integer division would give 0.
SDL_Rect centredArea(int32_t screenWidth, int32_t screenHeight, int32_t captureWidth, int32_t captureHeight) {
  return SDL_Rect{static_cast<int>(std::floor((screenWidth - captureWidth) / 2.0)),
                  static_cast<int>(std::floor((screenHeight - captureHeight) / 2.0)), captureWidth,
                  captureHeight};
}

// The stills of one export share one stamp. PNG256 always ends in ".png". The other kinds take
// their extension by position from screenshotExtensions (the tests expect .png, .gif and .bmp).
// kAnimatedGif and unknown kinds get an empty name.
std::string stillFileName(int32_t kind, const Clocks& clocks) {
  const std::string stamp = captureTimeStamp(clocks);
  switch (kind) {
    case ScreenCapture::kPng: return "ScreenShot_" + stamp + "." + screenshotExtensions().at(0);
    case ScreenCapture::kPng256: return "ScreenShot_i256_" + stamp + ".png";
    case ScreenCapture::kGif: return "ScreenShot_" + stamp + "." + screenshotExtensions().at(2);
    case ScreenCapture::kBmp: return "ScreenShot_" + stamp + "." + screenshotExtensions().at(3);
    default: return {};
  }
}

// The BMP file of `surface`, made in memory, so that it is written the way of
// the other kinds, which tells why a write failed.
bool encodeBmp(SDL_Surface* surface, std::string& bmp) {
  // Headers, a palette and rows of at most 4 bytes a pixel, padded.
  const size_t bound =
      14 + 124 + 1024 + static_cast<size_t>(surface->h) * (static_cast<size_t>(surface->w) * 4 + 4);
  // SDL_RWFromMem writes into fixed memory that cannot grow, so the buffer is sized to the bound
  // first. For 640x480: 14 + 124 + 1024 + 480 * (640*4 + 4) = 1,231,882 bytes.
  bmp.assign(bound, '\0');
  SDL_RWops* memory = SDL_RWFromMem(bmp.data(), static_cast<int>(bound));
  if (!memory) return false;
  const bool saved = SDL_SaveBMP_RW(surface, memory, 0) == 0;
  // The stream's position after saving is the number of bytes written. The buffer is trimmed to it
  // at the next steps, and a position of 0 or less counts as failure.
  const Sint64 size = SDL_RWtell(memory);
  SDL_RWclose(memory);
  if (!saved || size <= 0) return false;
  bmp.resize(static_cast<size_t>(size));
  return true;
}

}  // namespace

std::string ScreenCapture::writeFailure(const std::string& name, const std::string& why) {
  // For example "Unable to write to ScreenShot_<stamp>.png (Permission denied)...", or no
  // parenthesis when `why` is empty.
  return "Unable to write to " + name + (why.empty() ? "" : " (" + why + ")") + "...";
}

ScreenCapture::ScreenCapture(WindowLoop& loop, SDL_Renderer* renderer, SDL_Window* window, int32_t callsPerSecond,
                             int32_t screenWidth, int32_t screenHeight, int32_t captureWidth,
                             int32_t captureHeight, int32_t framesPerSecond, bool verbose, Clocks clocks)
    : kindNames{{kPng, "PNG"}, {kPng256, "PNG256"}, {kGif, "GIF"}, {kAnimatedGif, "AGIF"}, {kBmp, "BMP"}},
      screenWidth(screenWidth),
      screenHeight(screenHeight),
      captureWidth(captureWidth),
      captureHeight(captureHeight),
      renderer(renderer),
      window(window),
      hotKeys{{kPng, SDLK_p}, {kPng256, SDLK_u}, {kGif, SDLK_y}, {kAnimatedGif, SDLK_i}, {kBmp, SDLK_o}},
      recordedFrames(centredArea(screenWidth, screenHeight, captureWidth, captureHeight), framesPerSecond),
      chordHeld{{kPng, false}, {kPng256, false}, {kGif, false}, {kAnimatedGif, false}, {kBmp, false}},
      verbose(verbose),
      clocks(std::move(clocks)),
      loop_(&loop) {
  // The same centred area was handed to recordedFrames above; here its corner is kept in captureX
  // and captureY.
  const SDL_Rect area = centredArea(screenWidth, screenHeight, captureWidth, captureHeight);
  captureX = area.x;
  captureY = area.y;
  // A rate of 0, or more frames than calls, would divide by zero or never
  // take a frame: at least one frame per second and per call.
  const int32_t fps = framesPerSecond > 0 ? framesPerSecond : 1;
  // 1000 / fps is integer division before the conversion: at 30 fps msPerFrame is 33, not 33.3,
  // and gifDelay is 3.3. frameInterval is 1000 / 30 = 33 calls per frame. At 10 calls a second and
  // 1000 fps it would be 0, so it becomes 1.
  msPerFrame = static_cast<float>(1000 / fps);
  gifDelay = msPerFrame / 10;
  frameInterval = callsPerSecond / fps > 0 ? callsPerSecond / fps : 1;
}

bool ScreenCapture::isChordDown(int32_t key) const {
  const InputState* input = &loop_->input;
  if (input->keyboardState == nullptr) return false;
  // Both keys must be down or just pressed. keyOfLetter turns the letter into the key to test, and
  // the modifier is the left Ctrl scancode only.
  return input->keyDownOrPressed(modifierScancode) && input->keyDownOrPressed(input->keyOfLetter(static_cast<char>(key)));
}

bool ScreenCapture::readsNext() const {
  if (recording) return true;
  // A held still chord that is no longer down means the next exportScreenshot writes. A kind with
  // no hot key counts as released too. kAnimatedGif's entry is skipped here; only `recording`
  // speaks for the animation.
  for (const auto& [kind, held] : chordHeld) {
    if (!held || kind == kAnimatedGif) continue;
    const auto key = hotKeys.find(kind);
    if (key == hotKeys.end() || !isChordDown(key->second)) return true;
  }
  return false;
}

void ScreenCapture::flushMessages(std::vector<std::string>& messages) {
  // Messages keep their order and go after what `messages` already holds, so a second flush with
  // nothing pending adds nothing.
  messages.insert(messages.end(), pendingMessages.begin(), pendingMessages.end());
  pendingMessages.clear();
}

void ScreenCapture::reportFailure(const std::string& line) {
  // A silent object neither records nor prints the line. When verbose, exportScreenshot later
  // moves the line from captureErrors into pendingMessages.
  if (!verbose) return;
  loop_->captureErrors.push_back(line);
  std::printf("%s\n", line.c_str());
}

void ScreenCapture::exportScreenshot(int32_t kind, int32_t key) {
  bool& held = chordHeld[kind];
  if (isChordDown(key)) {
    // While the chord stays down, only the first frame that sees it queues the "Exporting" line
    // and sets held. Later frames return here.
    if (held) return;
    if (verbose) pendingMessages.push_back("Exporting a " + kindNames[kind] + " screenshot image...");
    held = true;
    return;
  }
  // Not down and never seen held: nothing to write.
  if (!held) return;

  std::string name = stillFileName(kind, clocks);
  ScreenGrab grab;
  const bool grabbed = getScreenShotToSurface(grab, window, renderer, verbose);
  // A failed grab skips writing, and no file is made. held is still cleared below, so the next
  // chord tries again.
  const bool written = grabbed && writeStill(kind, grab, name);
  // The grab is released before the messages are built. writePng256 ignores it and takes a grab of
  // its own.
  grab.release();
  if (verbose) {
    auto& errors = loop_->captureErrors;
    // Lines left in captureErrors by any writer, or by an earlier silent object sharing the loop,
    // are moved in order ahead of the "saved" line. A silent object leaves them where they are.
    pendingMessages.insert(pendingMessages.end(), errors.begin(), errors.end());
    errors.clear();
    if (written)
      pendingMessages.push_back(kindNames[kind] + " Screenshot saved to: \"" + name + "\"...");
  }
  // Cleared whether or not the still was written, so a failure does not leave the kind stuck as
  // held.
  chordHeld[kind] = false;
}

bool ScreenCapture::writeStill(int32_t kind, ScreenGrab& grab, std::string& name) {
  switch (kind) {
    case kPng: return writePng(grab, name);
    case kPng256: return writePng256(name);
    case kGif: return writeGifStill(grab, name);
    case kBmp: return writeBmp(grab, name);
    // kAnimatedGif and unknown kinds write nothing here.
    default: return false;
  }
}

bool ScreenCapture::writePng(ScreenGrab& grab, std::string& name) {
  std::vector<uint8_t> png;
  std::string error;
  // An encoding failure is reported here with the encoder's text. A write failure is reported
  // inside writeFile.
  if (!encodeSurfacePng(grab.surface, png, error)) {
    reportFailure("Can't encode the image " + name + " (" + error + ")");
    return false;
  }
  return writeFile(name, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

// Takes a fresh grab of the window rather than the caller's, and reads its size from that grab. A
// failed grab or a failed quantization pushes its line to captureErrors even when silent.
bool ScreenCapture::writePng256(std::string& name) {
  ScreenGrab grab;
  if (!getScreenShotToSurface(grab, window, renderer, verbose)) {
    loop_->captureErrors.push_back("Failed trying to put the screenshot to array...");
    return false;
  }
  // The grab's own size: the window may have changed since this object was made.
  const int width = grab.surface->w, height = grab.surface->h;
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  surfaceToRgba(grab.surface, rgba.data(), width, height);
  grab.release();
  // One byte per pixel, since the quantizer's palette has at most 256 entries.
  std::vector<uint8_t> indices(static_cast<size_t>(width) * static_cast<size_t>(height));
  ImageQuantizer quantizer;
  if (!quantizer.quantize(rgba.data(), indices.data(), width, height)) {
    loop_->captureErrors.push_back(quantizer.errorText());
    return false;
  }
  const liq_palette* colours = quantizer.palette();
  std::vector<PaletteColor> palette;
  // The quantizer's palette is copied entry by entry, alpha included, into the encoder's colour
  // type.
  for (unsigned i = 0; i < colours->count; ++i)
    palette.push_back({colours->entries[i].r, colours->entries[i].g, colours->entries[i].b, colours->entries[i].a});
  std::vector<uint8_t> png;
  std::string error;
  if (!encodePalettePng(indices.data(), width, height, palette.data(), static_cast<int>(palette.size()), png, error)) {
    reportFailure("Can't encode the image " + name + " (" + error + ")");
    return false;
  }
  if (!writeFile(name, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) return false;
  // Only PNG256 adds this line. The tests expect it just before the "saved" line.
  if (verbose) loop_->captureErrors.push_back("File " + name + " written...");
  return true;
}

bool ScreenCapture::writeGifStill(ScreenGrab& grab, std::string& name) {
  const int width = grab.surface->w, height = grab.surface->h;
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  surfaceToRgba(grab.surface, rgba.data(), width, height);
  std::string detail;
  // The still is written as a one-frame animation with delay 0. A quantization failure's detail
  // goes to captureErrors as it is; a write failure goes through writeFailure and reportFailure.
  switch (writeGifAnimation({rgba.data()}, width, height, 0, name, detail, stillMode())) {
    case GifOutcome::Written: return true;
    case GifOutcome::QuantizationFailed: loop_->captureErrors.push_back(detail); return false;
    case GifOutcome::WriteFailed: reportFailure(writeFailure(name, detail)); return false;
  }
  // Reached only for an outcome value outside the three cases above.
  return false;
}

bool ScreenCapture::writeBmp(ScreenGrab& grab, std::string& name) {
  std::string bmp;
  if (!encodeBmp(grab.surface, bmp)) {
    // The reason comes from SDL's last error, set by the failed save.
    reportFailure("Can't encode the image " + name + " (" + SDL_GetError() + ")");
    return false;
  }
  return writeFile(name, bmp);
}

bool ScreenCapture::writeFile(std::string& name, std::string_view bytes) {
  const NewFile file = writeNewFile(name, bytes, stillMode());
  // writeNewFile may choose the next free name ("-2" before the extension). `name` takes it before
  // any report, so both the failure line and the caller's "saved" line name the file actually
  // used.
  name = file.name;
  if (file.written) return true;
  // The system error becomes the reason, for example "No such file or directory" when the working
  // folder has been removed.
  reportFailure(writeFailure(name, std::strerror(file.error)));
  return false;
}

}  // namespace qm
