#include "render/smooth_renderer.h"

#include <algorithm>
#include <cmath>

#include "render/coverage_blend.h"
#include "render/page_bands.h"
#include "render/picture_filter.h"

namespace zel {

namespace {

// Dash patterns of one-pixel pens, in pixels: on, off, on, off, ... (the
// sharp surface's), and none for every other style.
struct Dashes {
  int count = 0;
  double runs[6] = {};
};

Dashes DashesOf(int penStyle) {
  switch (penStyle) {
    case PS_DASH:
      return {2, {18, 6}};
    case PS_DOT:
      return {2, {3, 3}};
    case PS_DASHDOT:
      return {4, {9, 6, 3, 6}};
    case PS_DASHDOTDOT:
      return {6, {9, 3, 3, 3, 3, 3}};
    default:
      return {};
  }
}

// How far (in pixels) a left-out point may lie from the outline drawn, and
// how many points in a row may be left out.
constexpr double kReduceTolerance = 0.1;
constexpr size_t kMaxReduced = 64;

// Pens below this many pixels are adjusted to the pixel grid.
constexpr double kStrokeAdjustLimit = 2.5;

// The centre of a line `width` (whole) pixels wide near c whose edges lie
// between pixels.
double SnapCentre(double c, double width) { return std::floor(c - width / 2 + 0.5) + width / 2; }

// Moves the ends of horizontal and vertical segments onto snapped centres.
void AdjustToPixels(std::vector<PointD>& p, double width, std::vector<PointD>& original) {
  const size_t n = p.size();
  if (n < 2) return;
  original.assign(p.begin(), p.end());
  // A contour that ends where it starts keeps doing so.
  const bool loop = original[0].x == original[n - 1].x && original[0].y == original[n - 1].y;
  auto set = [&](size_t i, bool xAxis, double v) {
    for (size_t k : {i, loop && i == 0 ? n - 1 : loop && i == n - 1 ? size_t(0) : i}) (xAxis ? p[k].x : p[k].y) = v;
  };
  for (size_t i = 0; i + 1 < n; ++i) {
    const PointD a = original[i], b = original[i + 1];
    if (a.x == b.x) set(i, true, SnapCentre(a.x, width)), set(i + 1, true, SnapCentre(a.x, width));
    if (a.y == b.y) set(i, false, SnapCentre(a.y, width)), set(i + 1, false, SnapCentre(a.y, width));
  }
}

PointD Between(PointD a, PointD b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

}  // namespace

SmoothShapeRenderer::SmoothShapeRenderer(Surface& dc, const Viewport& vp) : dc_(dc), vp_(vp), text_(dc, vp) {}

PointD SmoothShapeRenderer::ToDevice(PointF p) const {
  const double s = vp_.getScale();
  return {(double(p.x) - vp_.originX()) * s + vp_.anchorX(), (double(p.y) - vp_.originY()) * s + vp_.anchorY()};
}

void SmoothShapeRenderer::DrawShape(const Shape& shape, const IntRect& clip) {
  if (ShapeMeetsClip(shape, vp_, clip)) DrawShape(shape);
}

void SmoothShapeRenderer::DrawShape(const Shape& shape) {
  if (const PathContent* path = shape.path()) {
    DrawPath(shape, *path);
  } else if (const ImageContent* image = shape.image()) {
    DrawImage(*image);
  } else {
    text_.DrawShape(shape);
  }
}

void SmoothShapeRenderer::Write(FillRule rule, ColorRef colour, bool dotted) {
  spans_.clear();
  raster_.Sweep(rule, spans_);
  if (DibImage* bitmap = dc_.bitmap()) BlendCoverageSpans(*bitmap, spans_, colour, dotted);
}

// A flattened path holds a point every pixel or less; most add nothing a
// pixel can show. A point is left out while every point left out since the
// last one kept stays within kReduceTolerance of the chord from that point
// to the new one, so the outline moves by no more than that.
void SmoothShapeRenderer::AddReduced(PointD p, size_t contourStart) {
  if (points_.size() - contourStart >= 2) {
    const PointD a = points_[points_.size() - 2];
    const double dx = p.x - a.x, dy = p.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    pending_.push_back(points_.back());
    bool close = len > 0 && pending_.size() <= kMaxReduced;
    for (size_t i = 0; close && i < pending_.size(); ++i) {
      const double ux = pending_[i].x - a.x, uy = pending_[i].y - a.y, along = ux * dx + uy * dy;
      close = std::fabs(ux * dy - uy * dx) <= kReduceTolerance * len && along >= 0 && along <= len * len;
    }
    if (close) {
      points_.back() = p;  // the previous point's place is taken by p
      return;
    }
    pending_.clear();
  }
  points_.push_back(p);
}

void SmoothShapeRenderer::DrawPath(const Shape& shape, const PathContent& path) {
  if (!dc_.bitmap() || dc_.width() == 0) return;
  points_.clear();
  counts_.clear();
  path.Flatten(flat_);
  for (const PolyPoints& contour : flat_) {
    if (contour.size() < 2) continue;
    const size_t start = points_.size();
    pending_.clear();
    for (const PointF& p : contour) AddReduced(ToDevice(p), start);
    counts_.push_back(points_.size() - start);
  }
  if (counts_.empty()) return;
  if (path.brushStyle != kBrushNull) {
    raster_.Reset(dc_.clip());
    size_t start = 0;
    for (size_t n : counts_) {
      raster_.AddPolygon(points_.data() + start, n);
      start += n;
    }
    Write(FillRule::kEvenOdd, shape.fillColor, path.brushStyle == kBrushDotted);
  }
  // The sharp renderer outlines a lone solid-filled contour as a polygon,
  // the rest as open polylines.
  const bool lonePolygon = counts_.size() == 1 && path.brushStyle != kBrushNull && path.brushStyle != kBrushDotted;
  if (path.penStyle != PS_NULL) Outline(path, lonePolygon);
}

void SmoothShapeRenderer::Outline(const PathContent& path, bool closed) {
  // The pen never grows beyond the stored width in pixels, and is never
  // thinner than one pixel.
  double width = std::max(1.0, std::min(double(path.lineWidth) * vp_.getScale(), double(path.lineWidth)));
  const Dashes dashes = width <= 1.0 ? DashesOf(path.penStyle) : Dashes{};
  // Thin pens are adjusted to the pixel grid: a whole number of pixels wide,
  // and horizontal and vertical segments moved (by at most half a pixel) so
  // that their edges fall between pixels. A frame 1.2 pixels wide then shows
  // as one crisp line, not as two grey ones.
  const bool adjust = width < kStrokeAdjustLimit;
  if (adjust) width = std::round(width);
  raster_.Reset(dc_.clip());
  size_t start = 0;
  for (size_t n : counts_) {
    const PointD* p = points_.data() + start;
    start += n;
    if (adjust) {
      adjusted_.assign(p, p + n);
      AdjustToPixels(adjusted_, width, original_);
      p = adjusted_.data();
    }
    if (dashes.count == 0) {
      outliner_.Add(raster_, p, n, closed, width);
      continue;
    }
    // Each dash is a short open stroke; the pattern runs on along the contour.
    int run = 0;
    double left = dashes.runs[0];
    dash_.assign(1, p[0]);
    const size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
      const PointD a = p[i], b = p[(i + 1) % n];
      const double len = std::hypot(b.x - a.x, b.y - a.y);
      double done = 0;
      while (len - done > left) {
        done += left;
        const PointD q = Between(a, b, done / len);
        if (run % 2 == 0) {
          dash_.push_back(q);
          outliner_.Add(raster_, dash_.data(), dash_.size(), false, width);
        }
        dash_.assign(1, q);
        run = (run + 1) % dashes.count;
        left = dashes.runs[run];
      }
      left -= len - done;
      if (run % 2 == 0) dash_.push_back(b);
      else dash_.assign(1, b);
    }
    if (run % 2 == 0 && dash_.size() > 1) outliner_.Add(raster_, dash_.data(), dash_.size(), false, width);
  }
  Write(FillRule::kNonZero, path.penColor, false);
}

void SmoothShapeRenderer::DrawImage(const ImageContent& image) {
  DibImage* target = dc_.bitmap();
  if (!target || dc_.width() == 0 || !image.dib.IsDrawable()) return;
  if (image.rasterOp != kRasterSrcCopy) {
    text_.DrawImage(image);  // other raster operations act on whole pixels
    return;
  }
  const RectF& pl = image.placement;  // x0, x1, y0, y1: top-left to bottom-right
  const PointD a = ToDevice({pl.xmin, pl.ymin}), b = ToDevice({pl.xmax, pl.ymax});
  DrawPictureBilinear(*target, dc_.clip(), image.dib, a.x, a.y, b.x, b.y);
}

void RenderPageSmooth(const Drawing& drawing, Surface& dc, const Viewport& vp, const IntRect& clip, int page) {
  if (page < 0 || page >= drawing.PageCount()) return;
  RenderPageInBands(drawing, dc, vp, clip, page, true, BandsWorthDrawing(drawing, dc, page));
}

}  // namespace zel
