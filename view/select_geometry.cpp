/*
 * Computes the selection tool's geometry from its arguments alone: it maps the frame from mm/10 to
 * a padded pixel rectangle, places the nine handles around it, decides for each handle whether it
 * shows and what a press on it starts, and turns a drag into a Transform. DragTransform picks a
 * move, rotate or scale helper by mode. Each helper builds translate, operate, translate back,
 * where the operation added last acts first. Nothing here keeps state between calls.
 */
#include "view/select_geometry.h"

#include <algorithm>
#include <cmath>

namespace zel {

namespace {

constexpr float kTiny = 1e-8f;

// Keeps a denominator at least kTiny from zero and keeps its sign, so a press exactly on the
// anchor gives a huge but finite factor instead of infinity or NaN; Guard(0) gives +1e-8.
float Guard(float denominator) {
  if (std::abs(denominator) < kTiny) return denominator < 0 ? -kTiny : kTiny;
  return denominator;
}

// Returns 0 for 0, so a corner dragged exactly level with the anchor on one axis gets a factor of
// 0 on that axis.
float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

bool IsCorner(int handle) { return handle == 0 || handle == 2 || handle == 4 || handle == 6; }

Transform MoveTransform(const DragInput& in) {
  float dx = in.current.x - in.down.x;
  float dy = in.current.y - in.down.y;
  if (in.shift) {
    // With Shift the larger displacement wins; on a tie the horizontal one is kept.
    if (std::abs(dx) >= std::abs(dy)) {
      dy = 0;
    } else {
      dx = 0;
    }
  }
  Transform t;
  t.Translate(-dx, -dy);  // Translate moves points by minus its argument
  return t;
}

Transform RotateTransform(const DragInput& in) {
  const PointF c = in.frame.centre();
  // The angle is measured at the centre from the press point to the current point, so a press on
  // the centre itself turns nothing.
  const double a = TurnAngle(in.down, c, in.current);
  // The operation added last acts first: to the centre, turn, back.
  Transform t;
  t.Translate(-c.x, -c.y);
  t.Rotate(float(a));
  t.Translate(c.x, c.y);
  return t;
}

// Scaling by handle: the anchor opposite the handle, as a side of the frame
// on each axis (-1 left/top, 0 centre, 1 right/bottom), and on which side of
// the anchor the handle lies on each axis (0: that axis keeps its size).
struct ScaleHandle {
  int anchorX, anchorY;
  int sideX, sideY;
};
// Indexed by handle number. Row 0 (top-left) anchors at the right and bottom sides, and row 3
// (right-middle) anchors on the left side and keeps the height.
constexpr ScaleHandle kScaleHandles[8] = {
    {1, 1, -1, -1}, {0, 1, 0, -1}, {-1, 1, 1, -1}, {-1, 0, 1, 0},
    {-1, -1, 1, 1}, {0, -1, 0, 1}, {1, -1, -1, 1}, {1, 0, -1, 0},
};

float Side(int side, float low, float centre, float high) { return side < 0 ? low : (side > 0 ? high : centre); }

Transform ScaleTransform(const DragInput& in) {
  // A grabbed value outside 0..7, including the centre handle 8, scales nothing.
  if (in.grabbed < 0 || in.grabbed >= 8) return Transform();
  const ScaleHandle& h = kScaleHandles[in.grabbed];
  const SelectionFrame& r = in.frame;
  const PointF d = in.down, u = in.current, c = r.centre();
  // f is the fixed anchor. For handle 3 with left 0 and right 100, f.x is 0; a press at x 100
  // dragged to 150 gives sx = 150 / 100 = 1.5.
  const PointF f{Side(h.anchorX, r.left, c.x, r.right), Side(h.anchorY, r.top, c.y, r.bottom)};
  float sx = 1.0f, sy = 1.0f;
  if (h.sideX != 0 && h.sideY != 0) {
    // A corner scales both axes by the change of its distance to the anchor,
    // turning an axis over when the stylus crosses the anchor on it.
    const float k = std::hypot(u.x - f.x, u.y - f.y) / Guard(std::hypot(d.x - f.x, d.y - f.y));
    sx = k * Sign((u.x - f.x) * float(h.sideX));
    sy = k * Sign((u.y - f.y) * float(h.sideY));
  } else if (h.sideX != 0) {
    sx = (u.x - f.x) / Guard(d.x - f.x);
  } else {
    sy = (u.y - f.y) / Guard(d.y - f.y);
  }
  if (!in.rules.freeScaling) {
    // Text and pictures neither mirror nor shrink to nothing.
    if (sx < 0.1f && (r.right - r.left) * sx * in.scale < 4.0f) sx = 0.1f;
    if (sy < 0.1f && (r.bottom - r.top) * sy * in.scale < 4.0f) sy = 0.1f;
    // Corner drags then use one factor on both axes, which keeps the aspect ratio.
    if (IsCorner(in.grabbed)) sx = sy = std::max(sx, sy);
  }
  Transform t;
  t.Translate(-f.x, -f.y);
  t.Scale(sx, sy);
  t.Translate(f.x, f.y);
  return t;
}

}  // namespace

double TurnAngle(PointF a, PointF at, PointF b) {
  if (PointsEqual(a, at) || PointsEqual(b, at) || PointsEqual(a, b)) return 0.0;
  const double from = NormalizeAngle(std::atan2(double(a.y) - at.y, double(a.x) - at.x));
  const double to = NormalizeAngle(std::atan2(double(b.y) - at.y, double(b.x) - at.x));
  double turn = to - from;
  // The two directions are normalised first, so their difference can exceed pi; for example, a raw
  // difference of 6.0 becomes 6.0 - 2pi ≈ -0.283.
  if (std::abs(turn) > kPi) turn -= 2.0 * kPi * (turn > 0 ? 1.0 : -1.0);
  return turn;
}

// Example: a zero-width frame is 2 pixels after inflating. d = (9 - 2) / 2 = 3, which moves left
// out by 3 and right out by 4, giving 9. A width of 3 gives d = 3 and ends at 10.
IntRect PixelFrame(const Viewport& vp, const SelectionFrame& frame) {
  IntRect f = Normalized(IntRect{vp.toScreenX(frame.left), vp.toScreenY(frame.top), vp.toScreenX(frame.right),
                                 vp.toScreenY(frame.bottom)});
  f.left -= 1, f.top -= 1, f.right += 1, f.bottom += 1;
  if (f.right - f.left < 9) {
    const int d = (9 - (f.right - f.left)) / 2;
    f.left -= d;
    f.right += d + 1;
  }
  if (f.bottom - f.top < 9) {
    const int d = (9 - (f.bottom - f.top)) / 2;
    f.top -= d;
    f.bottom += d + 1;
  }
  return f;
}

// Midpoints use integer division, so they round toward zero when the sum is odd.
void HandlePoints(const IntRect& pixelFrame, IntPoint out[kHandleCount]) {
  IntRect r = pixelFrame;
  r.left -= 4, r.top -= 4, r.right += 4, r.bottom += 4;
  const int mx = (r.left + r.right) / 2;
  const int my = (r.top + r.bottom) / 2;
  out[0] = {r.left, r.top};
  out[1] = {mx, r.top};
  out[2] = {r.right, r.top};
  out[3] = {r.right, my};
  out[4] = {r.right, r.bottom};
  out[5] = {mx, r.bottom};
  out[6] = {r.left, r.bottom};
  out[7] = {r.left, my};
  out[8] = {mx, my};
}

bool HandleVisible(const HandleRules& rules, int handle) {
  switch (handle) {
    case 2:
    case 6:
      // The top-right and bottom-left handles also serve rotation, so they show when rotation is
      // allowed even without corner scaling.
      return rules.rotate || rules.corners;
    case 0:
    case 4:
      return rules.corners;
    case kCentreHandle:
      return true;
    default:
      return rules.edges;
  }
}

DragMode HandleDragMode(const HandleRules& rules, int handle) {
  switch (handle) {
    case 0:
    case 4:
      return rules.corners ? kDragScale : kDragBand;
    case 1:
    case 3:
    case 5:
    case 7:
      return rules.edges ? kDragScale : kDragBand;
    case 2:
    case 6:
      // Rotation takes priority over corner scaling on these two handles.
      return rules.rotate ? kDragRotate : (rules.corners ? kDragScale : kDragBand);
    case kCentreHandle:
      return kDragMove;
    default:
      return kDragBand;
  }
}

int HandleAt(const IntPoint handles[kHandleCount], IntPoint p, float pickDistance) {
  for (int i = 0; i < kHandleCount; ++i) {
    // Handles are tried in index order, so when handles overlap on a small frame the lower index
    // wins and the centre is tried last.
    if (std::hypot(double(handles[i].x - p.x), double(handles[i].y - p.y)) <= pickDistance) return i;
  }
  return -1;
}

Transform DragTransform(const DragInput& in) {
  switch (in.mode) {
    case kDragMove:
    // A copy-move produces the same translation as a move.
    case kDragCopyMove:
      return MoveTransform(in);
    case kDragRotate:
      return RotateTransform(in);
    case kDragScale:
      return ScaleTransform(in);
    default:
      return Transform();
  }
}

}  // namespace zel
