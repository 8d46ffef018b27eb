// Antialiased scan conversion: polygon sets become coverage spans.
//
// Coordinates are continuous device pixels: pixel (x, y) is the unit square
// from (x, y) to (x + 1, y + 1). Each pixel row is divided into kSubRows
// sub-rows. A run of sub-rows that no edge starts or ends in and no two edges
// cross in is taken whole, by exact area: the rule pairs the same edges all
// the way down, and each pixel takes the trapezoids between them. Any other
// sub-row is sampled through its centre, the fill rule applied exactly to the
// edges' crossings and the covered runs summed with their ends exact to 1/256
// pixel. So overlaps, holes and self-intersections are right under both
// rules.
//
// One convex contour (most small shapes on a page), or the band between two
// (their outlines), winds 0 or 1 times everywhere, so each edge may add its own area to the pixels it passes
// whatever the other edges do: no sorting, pairing or sampled sub-rows. The
// coverage is the same, now exact on every sub-row.
//
// Edges are stepped in double precision and every position is held to the
// clip before it becomes an integer, so coordinates anywhere in the 32-bit
// range (and far beyond) rasterise without overflow.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/geometry.h"
#include "platform/glyph_raster.h"
#include "render/scan_converter.h"

namespace zel {

// Whether a closed contour is convex and goes round once: every turn the
// same way, and downwards and upwards only once each.
bool IsConvexContour(const PointD* points, size_t count);

class CoverageRasterizer {
 public:
  static constexpr int kSubRows = 16;
  // A pixel fully covered on every sub-row.
  static constexpr int kFullCover = kSubRows * 256;

  // Drops every edge and sets the rectangle outside which no coverage is made.
  void Reset(const IntRect& clip);
  const IntRect& clip() const { return clip_; }
  bool empty() const { return edges_.empty(); }

  // One directed edge; the direction counts for the non-zero rule.
  void AddEdge(PointD a, PointD b);
  // A closed contour: the last point joins the first.
  void AddPolygon(const PointD* points, size_t count);

  // Two closed contours, one lying within the other and running the other
  // way round (the caller knows): the area between them winds once.
  // Rasterised as two polygons; when both are convex that is quicker.
  void AddBand(const PointD* a, size_t n, const PointD* b, size_t m);

  // Appends the coverage of the area to out, row by row from the top, each
  // row's spans from left to right and none outside the clip. Consecutive
  // pixels of equal coverage share one span; uncovered pixels have none.
  void Sweep(FillRule rule, std::vector<CoverageSpan>& out);

 private:
  struct Edge {
    double x;      // crossing at the centre of the current sub-row
    double dxdy;   // change of x from one sub-row to the next
    int64_t first; // first sub-row (global index: row * kSubRows + k)
    int64_t end;   // sub-row after the last
    int dir;       // +1 downwards, -1 upwards
  };

  void AddEdgeOf(PointD a, PointD b);
  void AddRun(double x0, double x1);
  void AddArea(double xa, double xb, int32_t weight);
  bool TakeWhole(int64_t first, int count, bool evenOdd);
  void FlushRow(int row, std::vector<CoverageSpan>& out);
  bool SweepByArea(std::vector<CoverageSpan>& out);
  bool WithinColumns(const PointD* p, size_t n);

  IntRect clip_;
  std::vector<Edge> edges_;
  std::vector<Edge> active_;
  size_t next_ = 0;  // first edge not yet active
  // Per pixel of the clip's width, the change of coverage from the pixel
  // before: summed from the left they give each pixel's coverage.
  std::vector<int32_t> cells_;
  int64_t touchedLo_ = 0;
  int64_t touchedHi_ = -1;
  // Whether everything added so far is one convex contour, or one band
  // between two, lying within the clip's columns; and the columns spanned.
  int contours_ = 0;
  bool convex_ = true;
  double minX_ = HUGE_VAL, maxX_ = -HUGE_VAL;
  std::vector<int32_t> grid_;  // SweepByArea's cells, row after row
};

}  // namespace zel
