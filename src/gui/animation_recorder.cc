// The recorder half of ScreenCapture: GIF animations of the capture area.
#include <cstdio>

#include "gui/capture_state.h"
#include "gui/gif_animation.h"
#include "gui/screen_capture.h"
#include "gui/window_loop.h"

namespace qm {

// Draws the outline while the chord is held or a recording runs, takes a frame when due, then acts
// on the chord only after it is released. Held calls set togglePending and return early, so one
// press and release toggles exactly once, however many frames the chord stays down.
void ScreenCapture::recordAnimation() {
  const bool held = isChordDown(hotKeys[kAnimatedGif]);
  if (recording || held) {
    // Just outside the capture area, so no frame ever shows it.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 192, 192, 255, 100);
    const SDL_Rect outline{captureX - 1, captureY - 1, captureWidth + 2, captureHeight + 2};
    SDL_RenderDrawRect(renderer, &outline);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
  }
  // frameCounter counts calls since the last frame, and a frame is taken on the call that brings
  // it up to frameInterval. With an interval of 2, calls 2, 4, 6 and so on take frames.
  if (recording && ++frameCounter >= frameInterval) {
    frameCounter = 0;
    takeFrame();
  }
  if (held) {
    togglePending = true;
    return;
  }
  // Reached only when the chord is not held. A pending toggle is consumed once here and flips the
  // recording on or off.
  if (!togglePending) return;
  togglePending = false;
  if (recording) stopRecording();
  else startRecording();
}

void ScreenCapture::takeFrame() {
  ScreenGrab grab;
  // A failed grab or a refused add leaves recordedFrameCount unchanged, so the count and the
  // "Saving frame" messages follow only the frames actually stored.
  if (!getScreenShotToSurface(grab, window, renderer, verbose)) return;
  if (!recordedFrames.add(grab.surface)) return;
  ++recordedFrameCount;
  if (verbose) pendingMessages.push_back("Saving frame #" + std::to_string(recordedFrameCount));
  if (recordedFrames.full()) {
    // Memory is finite: the recording ends here, as if the chord had stopped it.
    if (verbose)
      pendingMessages.push_back("The GIF animation reached its limit of " +
                                std::to_string(recordedFrames.count()) + " frames...");
    // When a release is pending in this same call, recordAnimation would otherwise go on to
    // startRecording right after this stop.
    togglePending = false;
    stopRecording();
  }
}

void ScreenCapture::startRecording() {
  recordedFrames.clear();
  if (verbose) pendingMessages.push_back("Started saving a GIF animation...");
  recording = true;
  recordedFrameCount = 0;
}

void ScreenCapture::stopRecording() {
  // The name comes from the clock's current second, so two recordings stopped within one second
  // get the same name; the tests show the second taking a "-2" name.
  std::string path = "ScreenAnimation_" + captureTimeStamp(clocks) + ".gif";
  std::string detail;
  const GifOutcome outcome =
      writeGifAnimation(recordedFrames.framePointers(), recordedFrames.width(), recordedFrames.height(),
                        static_cast<uint16_t>(gifDelay), path, detail, stillMode());
  // Frames are dropped whatever the outcome, so a failed write is not retried on the next stop.
  recordedFrames.clear();
  // Quantization failures are always queued, but write failures are queued and printed only when
  // verbose.
  if (outcome == GifOutcome::QuantizationFailed) loop_->captureErrors.push_back(detail);
  if (outcome == GifOutcome::WriteFailed && verbose) {
    const std::string line = writeFailure(path, detail);
    loop_->captureErrors.push_back(line);
    std::printf("%s\n", line.c_str());
  }
  if (verbose) {
    pendingMessages.push_back("Stopped saving a GIF animation...");
    pendingMessages.push_back(std::to_string(recordedFrameCount) + " frames saved...");
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%f seconds saved...",
                  static_cast<double>(static_cast<float>(recordedFrameCount) * msPerFrame / 1000));
    pendingMessages.push_back(seconds);
    auto& errors = loop_->captureErrors;
    // The loop's queued errors move into the messages and are cleared; when not verbose they stay
    // queued in the loop.
    pendingMessages.insert(pendingMessages.end(), errors.begin(), errors.end());
    errors.clear();
    if (outcome == GifOutcome::Written) pendingMessages.push_back("GIF saved at file: " + path + "...");
  }
  recording = false;
}

}  // namespace qm
