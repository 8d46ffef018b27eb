// The selection tool's geometry as pure functions of plain values: the
// frame and its nine handles in pixels, which handles show, what a press on
// a handle starts, and the transform a drag makes. The tool holds state and
// draws; everything here is computed and tested by tables.
#pragma once

#include "model/geometry.h"
#include "model/transform.h"
#include "model/viewport.h"

namespace zel {

// What a press on the selection starts.
enum DragMode { kDragBand = 0, kDragMove = 1, kDragCopyMove = 2, kDragRotate = 3, kDragScale = 4 };

// Which handles the selection allows; narrowed as text and pictures join it.
struct HandleRules {
  bool rotate = true;
  bool corners = true;
  bool edges = true;
  bool freeScaling = true;
};

// The selection's bounds in mm/10.
struct SelectionFrame {
  float left = 0, top = 0, right = 0, bottom = 0;
  PointF centre() const { return {(left + right) * 0.5f, (top + bottom) * 0.5f}; }
};

// Handles in index order: 0 top-left, 1 top-middle, 2 top-right,
// 3 right-middle, 4 bottom-right, 5 bottom-middle, 6 bottom-left,
// 7 left-middle, 8 centre.
inline constexpr int kHandleCount = 9;
inline constexpr int kCentreHandle = 8;
inline constexpr double kPi = 3.14159265358979323846;

// The frame in pixels: inflated by one pixel and widened to at least 9
// pixels each way.
IntRect PixelFrame(const Viewport& vp, const SelectionFrame& frame);
// The nine handles on the pixel frame inflated by 4 pixels.
void HandlePoints(const IntRect& pixelFrame, IntPoint out[kHandleCount]);
bool HandleVisible(const HandleRules& rules, int handle);
// What a press on handle i starts: band (nothing) when the rules forbid it.
DragMode HandleDragMode(const HandleRules& rules, int handle);
// The first handle within pickDistance of p, -1 for none.
int HandleAt(const IntPoint handles[kHandleCount], IntPoint p, float pickDistance);

// The drag's inputs: the press and the current point in mm/10, the frame,
// the handle grabbed, the modifier that constrains a move, the rules and
// the view's scale (for the smallest size of text).
struct DragInput {
  DragMode mode = kDragBand;
  PointF down;
  PointF current;
  SelectionFrame frame;
  int grabbed = -1;
  bool shift = false;
  HandleRules rules;
  float scale = 1.0f;
};

// The signed angle at `at` turning from the direction of a to that of b,
// reduced into [-pi, pi]; 0 when two of the three points are the same point.
// Rotation drags and the Bezier tool's cusp test both measure with it.
double TurnAngle(PointF a, PointF at, PointF b);

// Move and copy-move translate by current - down (Shift keeps the larger
// axis); rotate turns about the frame's centre; scale scales about the
// anchor opposite the grabbed handle. Band gives the identity.
Transform DragTransform(const DragInput& in);

}  // namespace zel
