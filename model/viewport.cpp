/*
 * Converts between drawing coordinates and integer screen pixels by pinning a drawing-space origin
 * to a pixel anchor and scaling distances by scale_. The fit, zoom and pan functions change
 * origin, anchor and scale, and setScale keeps the scale within minScale_ and maxScale_. A
 * process-wide device scale gives new viewports their starting scale.
 */
#include "model/viewport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zel {

namespace {
float g_screenScale = 96.0f * kPixelsPerInchToScale;

// Rounds to the nearest multiple of step: 7.3 with step 2 gives RoundToInt(3.65) = 4, and so 8. A
// step smaller in size than 1e-8 is replaced by ±1e-8, keeping its sign, so the division never
// uses zero.
float SnapToStep(float value, float step) {
  if (std::fabs(step) < 1e-8f) step = step < 0 ? -1e-8f : 1e-8f;
  return static_cast<float>(RoundToInt(value / step)) * step;
}
}  // namespace

float ScreenDeviceScale() { return g_screenScale; }
// Zero, negative, NaN and infinite scales are ignored. Viewports already built keep their own
// scale.
void SetScreenDeviceScale(float scale) {
  if (scale > 0.0f && std::isfinite(scale)) g_screenScale = scale;
}

Viewport::Viewport() : scale_(ScreenDeviceScale()) {}
Viewport::Viewport(float scale) : scale_(scale) {}

int Viewport::toScreenX(float x) const { return RoundToInt(toScreenXf(x)); }
int Viewport::toScreenY(float y) const { return RoundToInt(toScreenYf(y)); }

// Pixel differences are taken in 64 bits: a far anchor at a high zoom and a
// pixel on the other side are more than an int apart.
float Viewport::fromScreenX(int px) const {
  // Computes x = (px − anchor) / scale + origin. With anchor 100, scale 2 and origin 10, pixel 120
  // maps to 20.
  return static_cast<float>(double(int64_t{px} - anchorX_) / scale_ + originX_);
}
float Viewport::fromScreenY(int py) const {
  return static_cast<float>(double(int64_t{py} - anchorY_) / scale_ + originY_);
}

float Viewport::snappedFromScreenX(int px, float step) const { return SnapToStep(fromScreenX(px), step); }
float Viewport::snappedFromScreenY(int py, float step) const { return SnapToStep(fromScreenY(py), step); }

void Viewport::setOrigin(float originX, float originY, int anchorX, int anchorY) {
  originX_ = originX;
  originY_ = originY;
  anchorX_ = anchorX;
  anchorY_ = anchorY;
}

// Drops the sign and reports whether the requested size was above maxScale_. With limits 0.1 and
// 10, −20 becomes 20, returns true and sets the scale to 10.
bool Viewport::setScale(float s) {
  s = std::fabs(s);
  bool exceeded = s > maxScale_;
  if (!(s >= minScale_)) s = minScale_;  // NaN too
  if (s > maxScale_) s = maxScale_;
  scale_ = s;
  return exceeded;
}

// Takes the smaller of the two scales so that both extents fit. A 200 × 100 area in 400 × 400
// pixels gives sx 2 and sy 4, so the scale becomes 2.
void Viewport::fitSize(float w, float h, int pixelW, int pixelH) {
  if (std::fabs(w) < 1e-6f) w = w >= 0 ? 1e-6f : -1e-6f;
  if (std::fabs(h) < 1e-6f) h = h >= 0 ? 1e-6f : -1e-6f;
  if (pixelW == 0) pixelW = 1;
  if (pixelH == 0) pixelH = 1;
  float sx = static_cast<float>(pixelW) / w;
  float sy = static_cast<float>(pixelH) / h;
  setScale(sy >= sx ? sx : sy);
}

void Viewport::fitRect(float x1, float y1, float x2, float y2, const IntRect& r) {
  setOrigin((x1 + x2) * 0.5f, (y1 + y2) * 0.5f, static_cast<int>((int64_t(r.left) + r.right) / 2),
            static_cast<int>((int64_t(r.top) + r.bottom) / 2));
  fitSize(x2 - x1, y2 - y1, r.right - r.left, r.bottom - r.top);
}

void Viewport::fitPixelRect(const IntRect& in, const IntRect& out) {
  PointF a = fromScreen({in.left, in.top});
  PointF b = fromScreen({in.right, in.bottom});
  fitRect(a.x, a.y, b.x, b.y, out);
}

// Re-anchors pixel p to the drawing point under it before scaling, so that point stays at p while
// the view zooms around it.
void Viewport::zoomAbout(float factor, IntPoint p) {
  PointF d = fromScreen(p);
  setOrigin(d.x, d.y, p.x, p.y);
  setScale(getScale() * factor);
}

void Viewport::pan(IntPoint from, IntPoint to) {
  // Computed in 64 bits and kept within int: the view stops at the edge.
  const auto moved = [](int anchor, int from, int to) {
    const int64_t v = int64_t{anchor} + (int64_t{to} - from);
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  anchorX_ = moved(anchorX_, from.x, to.x);
  anchorY_ = moved(anchorY_, from.y, to.y);
}

}  // namespace zel
