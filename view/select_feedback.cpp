#include "view/select_feedback.h"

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

void DrawShapeOutline(Surface& dc, const Viewport& vp, const Shape& shape, const Transform& t,
                      std::vector<IntPoint>& scratch, const std::vector<PolyPoints>* flat) {
  const auto draw = [&](const auto& points, bool close) {
    scratch.clear();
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
      if (scratch.empty() || s != scratch.back()) scratch.push_back(s);
    }
    if (close && !scratch.empty()) scratch.push_back(scratch.front());
    if (scratch.size() > 1) dc.Polyline(scratch.data(), scratch.size());
  };
  if (const PathContent* path = shape.path()) {
    if (flat) {
      for (const PolyPoints& contour : *flat) draw(contour, false);
    } else {
      thread_local std::vector<PolyPoints> own;
      path->Flatten(own);
      for (const PolyPoints& contour : own) draw(contour, false);
    }
  } else if (const TextContent* text = shape.text()) {
    if (text->paragraph()) {
      draw(text->boxPolygon, false);
    } else {
      // Artistic text shows as itself, in black so that the not-XOR inverts.
      std::unique_ptr<Shape> moved = shape.Clone();
      moved->fillColor = 0x000000;
      moved->Transform(t);
      ShapeRenderer renderer(dc, vp);
      renderer.DrawText(*moved, *moved->text());
    }
  } else if (const ImageContent* image = shape.image()) {
    const RectF& r = image->placement;
    const PointF corners[4] = {{r.xmin, r.ymin}, {r.xmax, r.ymin}, {r.xmax, r.ymax}, {r.xmin, r.ymax}};
    draw(corners, true);
  }
}

}  // namespace zel
