// Free-hand drawing over a screen with the mouse.
//
// A FreeHandCanvas gathers the pixels painted while the left button is held
// (optionally only while Left Ctrl is held, optionally joined into
// continuous strokes) and draws them all every frame in the renderer's
// current draw colour. It never forgets a point; a screen that wants an
// empty canvas makes a new one. Its update also keeps the MouseState's
// window-leave flags. Main thread only.
#pragma once

#include <SDL.h>

#include <map>
#include <vector>

#include "gui/gui_window.h"
#include "gui/vector2d.h"

namespace qm {

class FreeHandCanvas {
 public:
  FreeHandCanvas(int brushSize, bool lineMode, bool ctrlRequired);

  /// Adds the pixels of a brush square of side size with its top-left corner
  /// at (x, y) (a single pixel below size 2), skipping those already painted.
  void addBrushPoint(int size, int x, int y);
  /// Once per frame, after MouseState::update: window leave and re-entry,
  /// painting, and drawing of every point (step, then draw).
  void update(GuiWindow* window);
  /// The update without the drawing, for a screen that draws apart from its
  /// frame's state.
  void step(GuiWindow* window);
  /// Draws every point painted so far in the renderer's draw colour.
  void draw(SDL_Renderer* renderer) const;

  std::vector<SDL_Point> strokePoints;
  std::map<int, std::map<int, bool>> pointSet;
  bool wasDrawing = false;
  Vector2D currentPosition;
  Vector2D lastPosition;
  bool lineMode = false;
  int brushSize = 1;
  int lineKey = SDL_SCANCODE_LSHIFT;
  int drawKey = SDL_SCANCODE_LCTRL;
  bool ctrlRequired = false;
};

}  // namespace qm
