// Curved DXF geometry as cubic Bezier chains: B-splines of any degree and
// knot vector, elliptic and circular arcs, polyline bulges. Everything here
// works in the file's own coordinates (y up, double precision); the reader
// maps the chains onto the page afterwards, which is exact because Bezier
// curves follow affine maps.
#pragma once

#include <cstddef>
#include <vector>

namespace zel {

struct DxfPoint {
  double x = 0.0;
  double y = 0.0;
};

// A chain of cubic pieces stored in control order: the in-handle, anchor
// and out-handle of each node in turn (a straight vertex has its handles on
// its anchor).
class BezierChain {
 public:
  bool empty() const { return points_.empty(); }
  size_t nodeCount() const { return points_.size() / 3; }
  const std::vector<DxfPoint>& points() const { return points_; }
  DxfPoint last() const { return points_[points_.size() - 2]; }
  DxfPoint first() const { return points_[1]; }

  void MoveTo(DxfPoint p);
  // Starts the chain at p when it is empty; otherwise a straight piece to p
  // unless p is already the last anchor.
  void LineTo(DxfPoint p);
  void CubicTo(DxfPoint c1, DxfPoint c2, DxfPoint p);
  // A straight piece back to the first anchor when the chain is not closed.
  void Close();
  // Appends another chain, joined by a straight piece when it starts
  // elsewhere.
  void Append(const BezierChain& other);
  void Reverse();
  // Mirrors every point in x (an object frame whose normal points down).
  void MirrorX();
  void Clear() { points_.clear(); }

 private:
  std::vector<DxfPoint> points_;
};

struct SplineData {
  int degree = 3;
  bool closed = false;    // flag bit 1
  bool periodic = false;  // flag bit 2
  bool rational = false;  // flag bit 4
  std::vector<double> knots;
  std::vector<DxfPoint> control;
  std::vector<double> weights;
  std::vector<DxfPoint> fit;
};

// Most samples one rational or high-degree spline may take.
inline constexpr int kMaxSplineSamples = 20000;

// Appends the spline to the chain. Non-rational splines up to degree 3 are
// converted exactly (each knot span becomes one cubic piece); the others
// are sampled and fitted. A spline with only fit points becomes a smooth
// curve through them. False, with nothing appended, for a spline that
// cannot be drawn: too few points, a knot vector that does not match the
// control points or decreases, coincident control points.
bool SplineToBezier(const SplineData& spline, BezierChain* out);

// Appends the elliptic arc centre + major cos t + minor sin t for t from
// t0 to t1 (radians, counter-clockwise in the file's frame; t1 is brought
// above t0). A span within 0.001 of a full turn or more gives the closed
// ellipse starting at t0.
void EllipseArc(DxfPoint centre, DxfPoint major, DxfPoint minor, double t0, double t1, BezierChain* out);

// The vertices of a polyline with the bulge of the piece after each.
struct BulgeVertices {
  std::vector<DxfPoint> points;
  std::vector<double> bulges;

  // Takes a vertex group (10, 20 or 42); false for any other group.
  bool Take(int code, double value);
  void MirrorX();
  // The chain through the vertices, back to the first when closed.
  BezierChain Chain(bool closed) const;
};

// Appends the arc of a polyline vertex: from the chain's last anchor to p,
// bulging by bulge = tan(included angle / 4), positive counter-clockwise.
void BulgeTo(BezierChain* chain, DxfPoint p, double bulge);

}  // namespace zel
