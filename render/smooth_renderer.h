// Antialiased painting of shapes: the look of the window with "Smooth
// display" on and of pictures exported with antialiasing.
//
// Paths go through the coverage rasteriser (fills under the even-odd rule
// over all contours, outlines as round-pen outlines under the non-zero
// rule) at the viewport's exact fractional positions, and their coverage is
// mixed into the surface's bitmap. Pictures are filtered bilinearly. Text is
// drawn as the sharp renderer draws it: its glyphs are antialiased already,
// at the same pen positions. The sharp renderer stays for everything drawn
// in exclusive-or and for bitmaps exported without smoothing.
#pragma once

#include <vector>

#include "model/drawing.h"
#include "model/shape.h"
#include "model/viewport.h"
#include "render/coverage_rasterizer.h"
#include "render/shape_renderer.h"
#include "render/stroke_outline.h"
#include "render/surface.h"

namespace zel {

class SmoothShapeRenderer {
 public:
  SmoothShapeRenderer(Surface& dc, const Viewport& vp);

  // Draws the shape when its pixel bounds, grown by one pixel, meet clip.
  void DrawShape(const Shape& shape, const IntRect& clip);
  void DrawShape(const Shape& shape);

  void DrawPath(const Shape& shape, const PathContent& path);
  void DrawImage(const ImageContent& image);

 private:
  PointD ToDevice(PointF p) const;
  void AddReduced(PointD p, size_t contourStart);
  void Outline(const PathContent& path, bool closed);
  void Write(FillRule rule, ColorRef colour, bool dotted);

  Surface& dc_;
  Viewport vp_;
  ShapeRenderer text_;  // text, and pictures drawn with a raster operation
  CoverageRasterizer raster_;
  StrokeOutliner outliner_;
  std::vector<PolyPoints> flat_;  // the path being drawn, flattened
  std::vector<PointD> points_;
  std::vector<size_t> counts_;
  std::vector<PointD> dash_;
  std::vector<PointD> adjusted_;
  std::vector<PointD> original_;  // scratch of the adjustment
  std::vector<PointD> pending_;  // points left out since the last one kept
  std::vector<CoverageSpan> spans_;
};

// Draws every shape of the page whose pixel bounds meet clip, bottom first,
// antialiased. Nothing when page is not below the page count. A large page is drawn in
// bands on two threads (page_bands.h), with the same pixels.
void RenderPageSmooth(const Drawing& drawing, Surface& dc, const Viewport& vp, const IntRect& clip, int page);

}  // namespace zel
