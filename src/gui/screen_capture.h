// ScreenCapture: saves what a graphical screen shows. Chords of the left Ctrl
// key with P, U, Y or O write a still of the window (PNG, 256-colour PNG, GIF,
// BMP) to the working folder when the chord is released; left Ctrl + I starts
// and stops a GIF recording (the recorder half lives in
// animation_recorder.cc).
//
// The window's loop keeps one for each kind of question screen, made the
// first time it runs and kept while the window lives. It never owns the renderer or the window. Diagnostics
// wait in pendingMessages until the screen takes them with flushMessages; a
// failed write is always said, never reported as saved. Main thread only: it
// reads the keyboard state and reads back the renderer inside a frame.
#pragma once

#include <SDL.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gui/recorded_frames.h"
#include "gui/screen_grab.h"
#include "util/clock.h"

namespace qm {

struct WindowLoop;

class ScreenCapture {
 public:
  /// Kinds of capture; their names are the texts of kindNames.
  enum Kind : int32_t { kPng = 0, kPng256 = 1, kGif = 2, kAnimatedGif = 3, kBmp = 4 };

  /// Reads the keys of the window `loop` runs, which outlives it. Its files
  /// are stamped with the local time that the wall clock of `clocks` reads
  /// when each is written.
  ScreenCapture(WindowLoop& loop, SDL_Renderer* renderer, SDL_Window* window, int32_t callsPerSecond,
                int32_t screenWidth, int32_t screenHeight, int32_t captureWidth, int32_t captureHeight,
                int32_t framesPerSecond, bool verbose, Clocks clocks);
  ScreenCapture(const ScreenCapture&) = delete;
  ScreenCapture& operator=(const ScreenCapture&) = delete;

  /// The per-frame watch of one still kind: notes the chord of `kind` (left
  /// Ctrl + the key that stands for the letter `key` in shortcuts, see
  /// InputState::keyOfLetter) while it is held and writes the still once, in
  /// the call that first sees it released.
  void exportScreenshot(int32_t kind, int32_t key);

  /// The per-frame animation step: outline, frame taking, and start or stop
  /// when the chord left Ctrl + I, seen held, is released.
  void recordAnimation();

  /// Whether the next exportScreenshot or recordAnimation calls would read
  /// the window: a recording runs, or a chord seen held is no longer down.
  /// Left Ctrl held alone reads nothing.
  bool readsNext() const;

  /// Appends pendingMessages to `messages` and empties pendingMessages.
  void flushMessages(std::vector<std::string>& messages);

  std::unordered_map<int32_t, std::string> kindNames;
  int32_t screenWidth = 640, screenHeight = 480;
  int32_t captureWidth = 640, captureHeight = 480;
  SDL_Renderer* renderer = nullptr;
  SDL_Window* window = nullptr;
  int32_t modifierScancode = SDL_SCANCODE_LCTRL;  // the left one only
  /// Kind -> the letter of its chord (an SDL keycode, 'a' to 'z').
  std::unordered_map<int32_t, int32_t> hotKeys;

  // The recorder.
  RecordedFrames recordedFrames;
  bool recording = false;
  int32_t recordedFrameCount = 0;
  bool togglePending = false;
  int32_t frameCounter = 0;
  float msPerFrame = 0;
  float gifDelay = 0;  // hundredths of a second
  int32_t captureX = 0, captureY = 0;
  int32_t frameInterval = 1;

  std::unordered_map<int32_t, bool> chordHeld;
  bool verbose = false;
  /// Stills are readable by their owner only (0600), as reports are: an
  /// exam's captures show its questions to no other student of a shared
  /// folder. Otherwise they take the usual mode (0666 less the umask).
  /// Either way a capture is a new file, made as reports are: never written
  /// through a link, onto a FIFO or a device, or over any file at its name,
  /// which gives way to the next free one ("-2" before the extension).
  bool ownerOnly = false;
  std::vector<std::string> pendingMessages;
  /// What the file names' stamps are read from.
  Clocks clocks;

 private:
  /// Writes the still of `kind` from `grab` to a new file at `name` or the
  /// next free name, which `name` receives; false when nothing (or not all
  /// of it) was written. Failure lines go to the loop's captureErrors.
  bool writeStill(int32_t kind, ScreenGrab& grab, std::string& name);
  bool writePng(ScreenGrab& grab, std::string& name);
  bool writePng256(std::string& name);
  bool writeGifStill(ScreenGrab& grab, std::string& name);
  bool writeBmp(ScreenGrab& grab, std::string& name);
  /// Writes the encoded still as a new file (util/new_file.h); false, with
  /// its line reported, when that fails.
  bool writeFile(std::string& name, std::string_view bytes);
  /// The mode a still is created with (see ownerOnly).
  mode_t stillMode() const { return ownerOnly ? 0600 : 0666; }
  /// Notes a failure in the loop's captureErrors and on standard output,
  /// when verbose.
  void reportFailure(const std::string& line);
  /// "Unable to write to <name> (<why>)...": the line of a failed write,
  /// `why` being the system's reason (left out when empty).
  static std::string writeFailure(const std::string& name, const std::string& why);

  /// Whether left Ctrl and the key of the letter `key` are both down,
  /// or were pressed in this frame (never while the keyboard state is not
  /// known yet).
  bool isChordDown(int32_t key) const;

  void takeFrame();
  void startRecording();
  void stopRecording();

  WindowLoop* loop_;
};

}  // namespace qm
