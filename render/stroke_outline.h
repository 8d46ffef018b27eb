// Outlines of pens for antialiased drawing: the area a round pen sweeps along
// a polyline, as closed contours for the coverage rasteriser.
//
// The shape is the stroker's: a band along every segment, round joins on the
// outer side of every turn and round caps at open ends. Where the stroker
// scans those pieces one by one, this traces their common boundary (the
// outer side of a join as an arc, the inner side where the two offset lines
// meet, or through the corner point where a segment is too short for that),
// so that filling the contours under the non-zero rule covers exactly the
// union of the pieces with a handful of edges per row: every piece winds the
// same way, so overlaps add up and never cancel.
#pragma once

#include <cstddef>
#include <vector>

#include "render/coverage_rasterizer.h"
#include "render/scan_converter.h"

namespace zel {

class StrokeOutliner {
 public:
  // Adds to r the outline of a pen width pixels wide along points
  // (continuous pixel coordinates); closed joins the last point to the
  // first. A single point (or all points equal) gives a round dot.
  void Add(CoverageRasterizer& r, const PointD* points, size_t count, bool closed, double width);

 private:
  void Emit(PointD p);
  void Close(CoverageRasterizer& r);
  void EndSide();
  void Arc(PointD centre, PointD from, PointD to, double sweep);
  void Join(size_t vertex, size_t before, size_t after, bool leftSide);

  double radius_ = 0.5;
  std::vector<PointD> path_;
  std::vector<PointD> normals_;  // per segment, the left offset
  std::vector<double> lengths_;  // per segment
  bool skipNext_ = false;        // the next point is cut off by an inner join
  bool cornered_ = false;        // an inner side passed through a corner
  std::vector<PointD> contour_;
  std::vector<PointD> firstSide_;  // a closed outline's left side
};

}  // namespace zel
