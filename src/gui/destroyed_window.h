// A window that another program destroys (`xdotool windowclose`, a tool
// that closes windows by force): the X server then answers SDL's next
// request about it with an error, on which Xlib's own handler prints a
// report and ends the process. The run ends here as it ends when its display
// goes away: one line on standard error that says what happened, status 1,
// no final report and no upload, and the temporary report as the last
// question left it. Every other X error keeps Xlib's handling. The handler
// runs on the thread whose request failed (the main thread, which alone
// uses SDL).
#pragma once

namespace qm {

/// The line the run ends with.
inline constexpr const char* kWindowDestroyedLine = "The window was closed by another program: the run ends here.";

/// Installs the handler, once (later calls do nothing). Called before SDL
/// starts its video, so that the handler SDL puts in front of Xlib's while
/// its video runs hands the errors on to this one.
void endRunWhenWindowDestroyed();

}  // namespace qm
