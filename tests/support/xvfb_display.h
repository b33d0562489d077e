// A private X server for end-to-end tests of the graphical mode: Xvfb on a
// free display number that the server chooses, with a screen of the size the
// test asks for (1280 x 1024 unless told), with xdotool to find the program's window and to
// press real keys and buttons on it (SDL sees the keys in its keyboard
// state, as with a real keyboard). The screen's pixels are kept in a file, so
// a test can tell whether what is shown changed. The server is stopped when
// the object goes. Tests skip when Xvfb or xdotool is not installed. A server
// may also refuse every client that lacks its cookie, as the display of
// another user's session does.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/process.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"

namespace qmtest {

class XvfbDisplay {
 public:
  enum class Access {
    kOpen,        // every local client connects
    kCookieOnly,  // only clients that hold the server's cookie (xdotool here does)
  };
  explicit XvfbDisplay(Access access);
  explicit XvfbDisplay(int width = 1280, int height = 1024, Access access = Access::kOpen);
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  /// Stops the server, as when a display goes away under its programs.
  void stop();

  /// Empty when the display runs; otherwise why it could not be started.
  const std::string& missing() const { return missing_; }
  /// ":N"
  const std::string& name() const { return name_; }
  /// The screen's size.
  int width() const { return width_; }
  int height() const { return height_; }
  /// Points SDL in this process at this display through its X11 driver, with
  /// no renderer or framebuffer setting of the environment left over, until
  /// the display goes.
  void useForSdl();

  /// Runs xdotool with `args` on this display (10 s limit).
  RunResult xdotool(const std::vector<std::string>& args) const { return client("xdotool", args); }
  /// Runs the X client `program` (found on PATH) with `args` on this display
  /// (10 s limit).
  RunResult client(const std::string& program, const std::vector<std::string>& args) const;
  /// Gives the server's keyboard the layout setxkbmap makes of `layout`,
  /// `variant` and `option` (empty: none); whether it did. Set before the
  /// program starts, as a student's desktop has it.
  bool setKeyboardLayout(const std::string& layout, const std::string& variant = "",
                         const std::string& option = "") const;
  /// Waits (at most `seconds`) for a window titled `title`; its id, or empty.
  std::string findWindow(const std::string& title, int seconds = 90) const;
  /// The whole screen as the server keeps it (an XWD image); equal bytes
  /// mean an unchanged picture.
  std::string screen() const;
  /// The colour (0xRRGGBB) at `x`, `y` of the screen as the server keeps it;
  /// -1 when the screen cannot be read there.
  long pixel(int x, int y) const;
  /// The pixels of a rectangle of the screen, row by row, read without the
  /// rest of it; equal bytes mean that part is unchanged. Empty when the
  /// rectangle does not lie on the screen.
  std::string area(int x, int y, int width, int height) const;
  /// The same in a picture that screen() returned (to read many pixels of
  /// one picture).
  static long pixelIn(const std::string& image, int x, int y);
  /// The pixels of a rectangle of a picture that screen() returned, row by
  /// row; equal bytes mean that part of the screen is unchanged. Empty when
  /// the rectangle does not lie on the screen.
  static std::string areaIn(const std::string& image, int x, int y, int width, int height);

 private:
  // area(), telling the server's byte order through `bigEndian` when asked.
  std::string readArea(int x, int y, int width, int height, bool* bigEndian = nullptr) const;

  TempDir framebuffer_;
  std::string missing_;
  std::string name_;
  int width_;
  int height_;
  pid_t server_ = -1;
  std::string cookieFile_;  // the Xauthority file with the server's cookie; empty for an open server
  ScopedEnvironment sdlEnvironment_;
};

/// Whether a program is found on the PATH.
bool programOnPath(const std::string& program);

}  // namespace qmtest
