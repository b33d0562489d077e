/*
 * Collects the pixels painted by mouse drags and draws them. Each frame step first keeps
 * MouseState's leave and re-entry flags: a drag that leaves the window is released. It then paints
 * at the rounded pointer position, or, in line mode, along a straight run back to lastPosition so
 * that fast moves leave no gaps. pointSet and strokePoints grow together, so no pixel is added
 * twice. draw replays the whole list every frame.
 */
#include "gui/free_hand_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gui/input_state.h"
#include "gui/mouse_state.h"

namespace qm {

FreeHandCanvas::FreeHandCanvas(int brushSize, bool lineMode, bool ctrlRequired)
    : lineMode(lineMode), brushSize(brushSize), ctrlRequired(ctrlRequired) {}

void FreeHandCanvas::addBrushPoint(int size, int x, int y) {
  const auto add = [this](int px, int py) {
    // Indexing the map adds a false entry for a pixel it has not seen, so each pixel is tested and
    // marked in one lookup.
    bool& painted = pointSet[px][py];
    if (painted) return;
    painted = true;
    strokePoints.push_back(SDL_Point{px, py});
  };
  // Sizes 1, 0 and negative all paint the single pixel (x, y).
  if (size < 2) {
    add(x, y);
    return;
  }
  // The square covers x to x + size - 1 and y to y + size - 1, so size 3 at (5, 5) ends at (7, 7).
  for (int row = y; row < y + size; ++row) {
    for (int column = x; column < x + size; ++column) add(column, row);
  }
}

void FreeHandCanvas::update(GuiWindow* window) {
  step(window);
  draw(window->renderer);
}

void FreeHandCanvas::draw(SDL_Renderer* renderer) const {
  if (!strokePoints.empty()) SDL_RenderDrawPoints(renderer, strokePoints.data(), static_cast<int>(strokePoints.size()));
}

void FreeHandCanvas::step(GuiWindow* window) {
  MouseState* mouse = &window->loop->mouse;
  const Vector2D& pointer = *mouse->position;
  const float px = pointer.getX();
  const float py = pointer.getY();
  // A position the window has not been told is no sign that the pointer
  // left: it counts as inside until an event says where the pointer is.
  const bool inside = !window->loop->input.pointerPositionKnown ||
                      (0.0f < px && px < static_cast<float>(window->width - 1) && 0.0f < py &&
                       py < static_cast<float>(window->height - 1));

  // The strict bounds make the outermost row and column count as outside: on a 640-wide window, x
  // 0 and x 639 are out and x 638 is in.
  if (!mouse->outsideWindow && !inside) {
    mouse->outsideWindow = mouse->leftWindow = true;
    if (mouse->verbose) std::puts("Exited the window area...");
  } else if (mouse->outsideWindow && inside) {
    mouse->outsideWindow = mouse->leftWindow = false;
    // Bit 1 is the left button: re-entering with it down takes the drag up again.
    if ((window->loop->input.mouseButtons & 1) != 0) {
      mouse->leftHeld = true;
      mouse->leftReleased = false;
      if (mouse->verbose) std::puts("Reentered the window with the left mouse button down...");
    } else if (mouse->verbose) {
      std::puts("Reentered the window with the left mouse button up...");
    }
  }
  // Stays set for every frame the pointer is outside, so the buttons stay released until it comes
  // back.
  if (mouse->leftWindow) {
    // A drag that leaves the window ends there.
    mouse->leftHeld = mouse->middleHeld = mouse->rightHeld = false;
    mouse->leftReleased = mouse->middleReleased = mouse->rightReleased = true;
  }

  currentPosition = Vector2D(px, py);
  // lastPosition is only updated while the button is held, so a stroke started with the line key
  // joins back to where the previous stroke ended.
  if (!mouse->leftHeld) {
    wasDrawing = false;
    return;
  }

  const int x = static_cast<int>(std::lround(px));
  const int y = static_cast<int>(std::lround(py));
  // Compares whole pixels, so holding the pointer still paints once and not every frame.
  const bool samePlace = x == static_cast<int>(std::lround(lastPosition.getX())) &&
                         y == static_cast<int>(std::lround(lastPosition.getY()));
  const uint8_t* keys = window->loop->input.keyboardState;
  // With Ctrl required and Ctrl up, nothing is painted, but wasDrawing and lastPosition still
  // follow the pointer below.
  if (!samePlace && !(ctrlRequired && !isKeyDown(keys, drawKey))) {
    if (!lineMode) {
      addBrushPoint(brushSize, x, y);
    } else if (wasDrawing || isKeyDown(keys, lineKey)) {
      // From here back to the last point, both ends included.
      const float u = lastPosition.getX() - px;
      const float v = lastPosition.getY() - py;
      // One step per pixel along the longer axis. From (20, 14) back to (10, 10), u is -10 and v
      // is -4, so there are 10 steps, 11 points, and the y step is -0.4.
      const int steps = static_cast<int>(std::ceil(std::max(std::fabs(u), std::fabs(v))));
      float lx = px;
      float ly = py;
      const float stepX = steps > 0 ? u / static_cast<float>(steps) : 0.0f;
      const float stepY = steps > 0 ? v / static_cast<float>(steps) : 0.0f;
      // Walks from the current point back to lastPosition; the end that is already painted is
      // skipped by addBrushPoint.
      for (int i = 0; i <= steps; ++i) {
        addBrushPoint(brushSize, static_cast<int>(std::lround(lx)), static_cast<int>(std::lround(ly)));
        lx += stepX;
        ly += stepY;
      }
    } else {
      addBrushPoint(brushSize, x, y);
    }
  }
  wasDrawing = true;
  lastPosition = currentPosition;
}

}  // namespace qm
