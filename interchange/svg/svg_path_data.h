// Path data ("M 10 10 C ... Z") to the contours of a path shape.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "interchange/svg/svg_affine.h"
#include "model/path_node.h"

namespace zel::svg {

// Builds contours of cubic nodes from path commands in user units; points
// pass through a matrix when the contours are taken.
class ContourBuilder {
 public:
  void MoveTo(PointD p);
  void LineTo(PointD p);
  void CurveTo(PointD c1, PointD c2, PointD p);
  // An elliptical arc from the current point to p, as the standard defines
  // it: radii of zero make a line, radii too small are scaled up.
  void ArcTo(double rx, double ry, double xAxisDegrees, bool largeArc, bool sweep, PointD p);
  void Close();

  PointD Current() const { return current_; }
  bool HasCurrent() const { return !contours_.empty(); }
  // The contours of at least two nodes, through m.
  std::vector<SubPath> Take(const Affine& m);

 private:
  struct Node {
    PointD in, anchor, out;
  };
  void EnsureContour();

  std::vector<std::vector<Node>> contours_;
  PointD current_;
  PointD start_;
  bool open_ = false;  // the last contour takes further segments
};

// Parses path data into contours through m. Like other renderers the
// reader keeps what came before an error: false then, with *errorAt the
// offset of the first character it could not read.
bool ParsePathData(std::string_view d, const Affine& m, std::vector<SubPath>* out, size_t* errorAt);

}  // namespace zel::svg
