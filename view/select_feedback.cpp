#include "view/select_feedback.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "render/rect_ops.h"
#include "render/shape_renderer.h"

namespace zel {

namespace {

// The handle pictures: a diagonal cross, a 7 x 7 square, a disc; each pixel
// of the picture inverts the window pixel under it.
void InvertPixel(Surface& dc, int x, int y) {
  const ColorRef c = dc.GetPixel(x, y);
  if (c != CLR_INVALID) dc.SetPixel(x, y, c ^ 0xFFFFFF);
}

void DrawHandleImage(Surface& dc, IntPoint c, int kind) {
  if (kind == 0) {  // cross, 13 x 13
    for (int i = 0; i < 13; ++i) {
      InvertPixel(dc, c.x - 6 + i, c.y - 6 + i);
      if (i != 6) InvertPixel(dc, c.x - 6 + i, c.y + 6 - i);
    }
  } else if (kind == 1) {  // square of 7 in a 13 x 13 picture
    for (int y = -3; y <= 3; ++y)
      for (int x = -3; x <= 3; ++x) InvertPixel(dc, c.x + x, c.y + y);
  } else {  // disc, 9 x 9
    for (int y = -4; y <= 4; ++y)
      for (int x = -4; x <= 4; ++x)
        if (x * x + y * y <= 16) InvertPixel(dc, c.x + x, c.y + y);
  }
}

}  // namespace

void DrawSelectionMarks(Surface& dc, const IntRect& f, const HandleRules& rules, const IntRect& client) {
  const int oldMode = dc.SetROP2(R2_NOTXORPEN);
  const Pen oldPen = dc.SelectPen(kBlackPen);
  const Brush oldBrush = dc.SelectBrush(kNullBrush);
  // Four separate sides, so that no corner pixel is inverted twice.
  dc.MoveTo(f.left, f.top);
  dc.LineTo(f.right, f.top);
  dc.LineTo(f.right, f.bottom);
  dc.LineTo(f.left, f.bottom);
  dc.LineTo(f.left, f.top);
  IntPoint h[kHandleCount];
  HandlePoints(f, h);
  for (int i = 0; i < kHandleCount; ++i) {
    if (!PtInRect(client, h[i]) || !HandleVisible(rules, i)) continue;
    int kind = i == kCentreHandle ? 0 : 1;
    if ((i == 2 || i == 6) && rules.rotate) kind = 2;
    DrawHandleImage(dc, h[i], kind);
  }
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
  dc.SetROP2(oldMode);
}

namespace {

// A contour in pixels under t, as DrawShapeOutline draws it: repeated pixels
// left out, closed by the first point again when close is set.
template <class Points>
void ContourPixels(const Viewport& vp, const Transform& t, const Points& points, bool close,
                   std::vector<IntPoint>& out) {
  out.clear();
  // t.Apply and vp.toScreen written out, as the compiler cannot inline
  // them from here: they took a third of a drag's time with 10,000 shapes.
  const float* m = t.Matrix();
  const auto round = [](double v) { return v > -1e9 && v < 1e9 ? int(v > 0 ? v + 0.5 : v - 0.5) : RoundToInt(v); };
  for (const auto& q : points) {
    const float x = float(q.x), y = float(q.y);
    const float rx = x * m[0] + y * m[4] + m[12], ry = x * m[1] + y * m[5] + m[13];
    const IntPoint s{round(vp.toScreenXf(rx)), round(vp.toScreenYf(ry))};
    // A flattened outline holds several points a pixel; a segment of no
    // length draws nothing, so repeats are left out before the drawing.
    if (out.empty() || s != out.back()) out.push_back(s);
  }
  if (close && !out.empty()) out.push_back(out.front());
}

// Calls contour(points, close) for each polyline of the outline; false for
// an artistic text, which has none.
template <class Contour>
bool ForEachOutlineContour(const Shape& shape, const std::vector<PolyPoints>* flat, Contour&& contour) {
  if (const PathContent* path = shape.path()) {
    if (flat) {
      for (const PolyPoints& c : *flat) contour(c, false);
    } else {
      thread_local std::vector<PolyPoints> own;
      path->Flatten(own);
      for (const PolyPoints& c : own) contour(c, false);
    }
    return true;
  }
  if (const TextContent* text = shape.text()) {
    if (!text->paragraph()) return false;
    contour(text->boxPolygon, false);
    return true;
  }
  if (const ImageContent* image = shape.image()) {
    const RectF& r = image->placement;
    const PointF corners[4] = {{r.xmin, r.ymin}, {r.xmax, r.ymin}, {r.xmax, r.ymax}, {r.xmin, r.ymax}};
    contour(corners, true);
  }
  return true;
}

}  // namespace

void DrawShapeOutline(Surface& dc, const Viewport& vp, const Shape& shape, const Transform& t,
                      std::vector<IntPoint>& scratch, const std::vector<PolyPoints>* flat) {
  const bool lines = ForEachOutlineContour(shape, flat, [&](const auto& points, bool close) {
    ContourPixels(vp, t, points, close, scratch);
    if (scratch.size() > 1) dc.Polyline(scratch.data(), scratch.size());
  });
  if (lines) return;
  // Artistic text shows as itself, in black so that the not-XOR inverts.
  std::unique_ptr<Shape> moved = shape.Clone();
  moved->fillColor = 0x000000;
  moved->Transform(t);
  ShapeRenderer renderer(dc, vp);
  renderer.DrawText(*moved, *moved->text());
}

// --- a move's outlines, kept in pixels ---------------------------------------------

bool MoveOutlines::Add(const Viewport& vp, const Shape& shape, std::vector<IntPoint>& scratch) {
  const Transform identity;
  return ForEachOutlineContour(shape, nullptr, [&](const auto& points, bool close) {
    ContourPixels(vp, identity, points, close, scratch);
    // DrawShapeOutline draws nothing of a contour of one pixel.
    if (scratch.size() < 2) return;
    Run run{uint32_t(points_.size()), uint32_t(scratch.size()), {scratch[0].x, scratch[0].y, scratch[0].x, scratch[0].y}};
    for (const IntPoint& q : scratch) {
      run.box.left = std::min(run.box.left, q.x);
      run.box.top = std::min(run.box.top, q.y);
      run.box.right = std::max(run.box.right, q.x);
      run.box.bottom = std::max(run.box.bottom, q.y);
    }
    points_.insert(points_.end(), scratch.begin(), scratch.end());
    runs_.push_back(run);
  });
}

void MoveOutlines::Seal() {
  points_.shrink_to_fit();
  runs_.shrink_to_fit();
}

void MoveOutlines::Clear() {
  std::vector<IntPoint>().swap(points_);
  std::vector<Run>().swap(runs_);
}

size_t MoveOutlines::bytes() const {
  return points_.capacity() * sizeof(IntPoint) + runs_.capacity() * sizeof(Run);
}

void MoveOutlines::Draw(Surface& dc, IntPoint offset, size_t from, size_t to) const {
  const IntRect& clip = dc.clip();
  // The box is inclusive of its right and bottom points; the sums are 64-bit.
  const int64_t ox = offset.x, oy = offset.y;
  to = std::min(to, runs_.size());
  for (size_t i = from; i < to; ++i) {
    const Run& run = runs_[i];
    if (run.box.right + ox < clip.left || run.box.left + ox >= clip.right || run.box.bottom + oy < clip.top ||
        run.box.top + oy >= clip.bottom)
      continue;
    dc.Polyline(points_.data() + run.first, run.count, offset);
  }
}

}  // namespace zel
