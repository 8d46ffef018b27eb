/*
 * Turns DXF curves into BezierChain control-point lists, three points per node: arcs and polyline
 * bulges through EllipseArc, non-rational splines up to degree 3 exactly by blossoming each knot
 * span, other splines by sampling and FitBezierPath, and fit-point splines with chord tangents.
 * Producers add pieces only through LineTo and CubicTo, which keep the in-handle, anchor,
 * out-handle layout that Append, Close and Reverse rely on.
 */
#include "interchange/dxf/dxf_curves.h"

#include <algorithm>
#include <cmath>

#include "model/curve_fit.h"
#include "model/geometry.h"

namespace zel {

namespace {

constexpr double kPi = 3.14159265358979323846;

DxfPoint Add(DxfPoint a, DxfPoint b) { return {a.x + b.x, a.y + b.y}; }
DxfPoint Sub(DxfPoint a, DxfPoint b) { return {a.x - b.x, a.y - b.y}; }
DxfPoint Mul(DxfPoint a, double s) { return {a.x * s, a.y * s}; }
DxfPoint Lerp(DxfPoint a, DxfPoint b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
double Length(DxfPoint a) { return std::hypot(a.x, a.y); }
bool Same(DxfPoint a, DxfPoint b) { return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9; }

}  // namespace

// --- BezierChain -------------------------------------------------------------

void BezierChain::MoveTo(DxfPoint p) {
  // Once the chain has begun this acts as LineTo, so no second subpath ever starts; a new node
  // stores p as in-handle, anchor and out-handle.
  if (!points_.empty()) return LineTo(p);
  for (int i = 0; i < 3; ++i) points_.push_back(p);
}

void BezierChain::LineTo(DxfPoint p) {
  if (points_.empty()) return MoveTo(p);
  if (Same(p, last())) return;
  for (int i = 0; i < 3; ++i) points_.push_back(p);
}

void BezierChain::CubicTo(DxfPoint c1, DxfPoint c2, DxfPoint p) {
  if (points_.empty()) MoveTo(c1);
  // The previous node's out-handle becomes c1 and the new node is c2, p, p, its out-handle waiting
  // for the next piece; on an empty chain the piece starts at c1 itself.
  points_.back() = c1;
  points_.insert(points_.end(), {c2, p, p});
}

void BezierChain::Close() {
  if (nodeCount() >= 2 && !Same(first(), last())) LineTo(first());
}

void BezierChain::Append(const BezierChain& other) {
  if (other.empty()) return;
  if (empty()) {
    points_ = other.points_;
    return;
  }
  // Joining adds no node when other starts at this chain's end; either way the end node takes
  // other's first out-handle and other's later nodes follow, so other's first node is merged, not
  // repeated.
  LineTo(other.first());
  points_.back() = other.points_[2];
  points_.insert(points_.end(), other.points_.begin() + 3, other.points_.end());
}

void BezierChain::Reverse() { std::reverse(points_.begin(), points_.end()); }

void BezierChain::MirrorX() {
  for (DxfPoint& p : points_) p.x = -p.x;
}

// --- Arcs ----------------------------------------------------------------------

void EllipseArc(DxfPoint centre, DxfPoint major, DxfPoint minor, double t0, double t1, BezierChain* out) {
  double span = t1 - t0;
  // A span of zero or less gains whole turns until positive: t0 = 350°, t1 = 10° gives 20°, and
  // equal angles give a full turn.
  if (span <= 0.0) span += 2.0 * kPi * std::ceil((-span + 1e-12) / (2.0 * kPi));
  if (span >= 2.0 * kPi - 0.001) span = 2.0 * kPi;
  auto at = [&](double t) { return Add(centre, Add(Mul(major, std::cos(t)), Mul(minor, std::sin(t)))); };
  auto slope = [&](double t) { return Add(Mul(major, -std::sin(t)), Mul(minor, std::cos(t))); };
  // At most a quarter turn per piece, with k = 4/3 tan(step/4) as the handle length along each
  // end's derivative; the 1e-9 keeps exactly π/2 from rounding up to two pieces.
  const int pieces = std::max(1, int(std::ceil(span / (kPi / 2.0) - 1e-9)));
  const double step = span / pieces;
  const double k = 4.0 / 3.0 * std::tan(step / 4.0);
  out->LineTo(at(t0));
  for (int i = 0; i < pieces; ++i) {
    const double a = t0 + step * i;
    // The last piece ends at t0 + span itself rather than at summed steps, so a full turn closes
    // on its start.
    const double b = i + 1 == pieces ? t0 + span : t0 + step * (i + 1);
    out->CubicTo(Add(at(a), Mul(slope(a), k)), Sub(at(b), Mul(slope(b), k)), at(b));
  }
}

void BulgeTo(BezierChain* chain, DxfPoint p, double bulge) {
  if (chain->empty()) return chain->MoveTo(p);
  const DxfPoint p0 = chain->last();
  const DxfPoint chord = Sub(p, p0);
  const double c = Length(chord);
  if (std::fabs(bulge) < 1e-9 || c < 1e-12) return chain->LineTo(p);
  // Centre on the left of the chord for a counter-clockwise arc of less
  // than half a turn, on the right beyond.
  const double h = c / 2.0 * (1.0 - bulge * bulge) / (2.0 * bulge);
  const DxfPoint left{-chord.y / c, chord.x / c};
  const DxfPoint centre = Add(Lerp(p0, p, 0.5), Mul(left, h));
  const DxfPoint radius = Sub(p0, centre);
  // Bulge 1 gives h = 0, a centre on the chord's midpoint, and sweep = 4 atan 1 = π, a half turn.
  const double sweep = 4.0 * std::atan(std::fabs(bulge));
  // The radius to p0 is the major axis and the minor is that radius turned a quarter left for
  // positive bulge or right for negative, so the arc from parameter 0 to sweep starts at p0 and
  // turns the bulge's way to p.
  const DxfPoint normal = bulge > 0 ? DxfPoint{-radius.y, radius.x} : DxfPoint{radius.y, -radius.x};
  EllipseArc(centre, radius, normal, 0.0, sweep, chain);
}

// Code 10 opens a vertex with y and bulge 0 that 20 and 42 then fill in; 20 or 42 before any
// vertex is accepted but dropped.
bool BulgeVertices::Take(int code, double value) {
  if (code == 10) {
    points.push_back({value, 0.0});
    bulges.push_back(0.0);
  } else if (code == 20 && !points.empty()) {
    points.back().y = value;
  } else if (code == 42 && !bulges.empty()) {
    bulges.back() = value;
  } else {
    return code == 20 || code == 42;
  }
  return true;
}

void BulgeVertices::MirrorX() {
  for (DxfPoint& p : points) p.x = -p.x;
  for (double& b : bulges) b = -b;
}

BezierChain BulgeVertices::Chain(bool closed) const {
  BezierChain chain;
  if (points.empty()) return chain;
  chain.MoveTo(points[0]);
  // bulges[i − 1] belongs to the piece ending at vertex i, and the last bulge to the closing
  // piece.
  for (size_t i = 1; i < points.size(); ++i) BulgeTo(&chain, points[i], bulges[i - 1]);
  if (closed) BulgeTo(&chain, points[0], bulges.back());
  // A single vertex stays a node of its own: a path of two equal anchors.
  if (points.size() == 1) chain.CubicTo(points[0], points[0], points[0]);
  return chain;
}

// --- Splines ---------------------------------------------------------------------

namespace {

struct Homogeneous {
  double x = 0.0, y = 0.0, w = 1.0;
};

// De Boor's recursion with a separate parameter per level (the blossom of
// the span's polynomial): all equal gives the curve point, a^(p-k) b^k the
// Bezier points of the span [a, b]. Every denominator is at least the span's
// length, which the callers ensure is positive.
Homogeneous Blossom(const SplineData& s, const std::vector<Homogeneous>& pts, size_t span, const double* u) {
  // Uses control points span − p through span and u[0] to u[p − 1]; d holds at most 32 points, and
  // SplineToBezier keeps the degree at 25 or below.
  const int p = s.degree;
  Homogeneous d[32];
  for (int j = 0; j <= p; ++j) d[j] = pts[span - size_t(p) + size_t(j)];
  for (int r = 1; r <= p; ++r) {
    for (int j = p; j >= r; --j) {
      const size_t k = span - size_t(p) + size_t(j);
      const double lo = s.knots[k], hi = s.knots[k + size_t(p) + 1 - size_t(r)];
      const double a = (u[r - 1] - lo) / (hi - lo);
      d[j].x = (1.0 - a) * d[j - 1].x + a * d[j].x;
      d[j].y = (1.0 - a) * d[j - 1].y + a * d[j].y;
      d[j].w = (1.0 - a) * d[j - 1].w + a * d[j].w;
    }
  }
  return d[p];
}

// A smooth curve through the points: each node's handles lie along the
// chord of its neighbours, a third of the way.
bool ThroughPoints(const std::vector<DxfPoint>& fit, bool closed, BezierChain* out) {
  std::vector<DxfPoint> pts;
  for (const DxfPoint& p : fit) {
    if (pts.empty() || !Same(p, pts.back())) pts.push_back(p);
  }
  if (closed && pts.size() > 2 && Same(pts.front(), pts.back())) pts.pop_back();
  const size_t n = pts.size();
  if (n < 2) return false;
  auto tangent = [&](size_t i) {
    // Closed runs of three or more wrap their neighbours around; open runs use one-sided chords at
    // the ends, and a closed pair is drawn open.
    if (closed && n > 2) return Mul(Sub(pts[(i + 1) % n], pts[(i + n - 1) % n]), 0.5);
    if (i == 0) return Sub(pts[1], pts[0]);
    if (i == n - 1) return Sub(pts[n - 1], pts[n - 2]);
    return Mul(Sub(pts[i + 1], pts[i - 1]), 0.5);
  };
  out->LineTo(pts[0]);
  const size_t pieces = closed && n > 2 ? n : n - 1;
  for (size_t i = 0; i < pieces; ++i) {
    const size_t j = (i + 1) % n;
    // E.g. open points (0,0), (3,0), (3,3): the middle tangent is (1.5, 1.5), so that node's
    // in-handle is (2.5, −0.5).
    out->CubicTo(Add(pts[i], Mul(tangent(i), 1.0 / 3.0)), Sub(pts[j], Mul(tangent(j), 1.0 / 3.0)), pts[j]);
  }
  return true;
}

bool Degenerate(const std::vector<DxfPoint>& pts) {
  double xmin = pts[0].x, xmax = xmin, ymin = pts[0].y, ymax = ymin;
  for (const DxfPoint& p : pts) {
    xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
    ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
  }
  const double size = std::max(xmax - xmin, ymax - ymin);
  const double magnitude = std::max({std::fabs(xmin), std::fabs(xmax), std::fabs(ymin), std::fabs(ymax), 1.0});
  // True when the bounding box is no larger than 1e-12 of the largest coordinate (at least 1),
  // which covers all points equal and NaN coordinates and keeps SampleAndFit's scale finite.
  return !(size > magnitude * 1e-12);
}

// Samples every span of the domain and fits cubic pieces through them, in
// coordinates scaled to a 1000-unit box so that the fitting error means the
// same for every size.
bool SampleAndFit(const SplineData& s, const std::vector<Homogeneous>& pts, BezierChain* out) {
  const size_t n = s.control.size();
  const size_t p = size_t(s.degree);
  double xmin = s.control[0].x, ymin = s.control[0].y, xmax = xmin, ymax = ymin;
  for (const DxfPoint& c : s.control) {
    xmin = std::min(xmin, c.x), xmax = std::max(xmax, c.x);
    ymin = std::min(ymin, c.y), ymax = std::max(ymax, c.y);
  }
  const double scale = 1000.0 / std::max(xmax - xmin, ymax - ymin);
  std::vector<int> steps(n, 0);
  long total = 0;
  for (size_t i = p; i < n; ++i) {
    if (!(s.knots[i + 1] > s.knots[i])) continue;
    double length = 0.0;
    for (size_t j = i - p; j < i; ++j) length += Length(Sub(s.control[j + 1], s.control[j])) * scale;
    // Steps follow the scaled length of the p control legs ending at point i, clamped to 3..1000:
    // a length of 100 gives ceil(6.67) = 7.
    steps[i] = int(std::clamp(std::ceil(length * 0.06666667), 3.0, 1000.0));
    total += steps[i];
  }
  if (total == 0) return false;
  // Above kMaxSplineSamples every span's count is scaled down, keeping at least one: a total of
  // 40000 halves 7 samples to 3.
  const double thin = total > kMaxSplineSamples ? double(kMaxSplineSamples) / double(total) : 1.0;
  std::vector<PointF> samples;
  auto sample = [&](size_t span, double t) {
    const double u[32] = {t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t};
    const Homogeneous h = Blossom(s, pts, span, u);
    if (!(std::fabs(h.w) >= 1e-8)) return;
    samples.push_back({float((h.x / h.w - xmin) * scale), float((h.y / h.w - ymin) * scale)});
  };
  size_t lastSpan = 0;
  for (size_t i = p; i < n; ++i) {
    if (steps[i] == 0) continue;
    const int count = std::max(1, int(steps[i] * thin));
    const double a = s.knots[i], b = s.knots[i + 1];
    // An integer counter: the parameter always advances, whatever the knots.
    for (int k = 0; k < count; ++k) sample(i, a + (b - a) * double(k) / double(count));
    lastSpan = i;
  }
  // The spline's end, the far knot of the last sampled span, is sampled once here since each span
  // stops short of its b.
  sample(lastSpan, s.knots[lastSpan + 1]);
  const SubPath fitted = FitBezierPath(samples.data(), samples.size(), 3.0f);
  if (fitted.size() < 2) return false;
  auto back = [&](PointF q) { return DxfPoint{q.x / scale + xmin, q.y / scale + ymin}; };
  out->LineTo(back(fitted[0].anchor));
  for (size_t i = 1; i < fitted.size(); ++i) {
    out->CubicTo(back(fitted[i - 1].out), back(fitted[i].in), back(fitted[i].anchor));
  }
  return true;
}

}  // namespace

bool SplineToBezier(const SplineData& s, BezierChain* out) {
  if (s.control.empty()) return ThroughPoints(s.fit, s.closed, out);
  const size_t n = s.control.size();
  if (s.degree < 1 || s.degree > 25 || n < size_t(s.degree) + 1 || Degenerate(s.control)) return false;
  const size_t p = size_t(s.degree);
  SplineData spline = s;
  if (spline.knots.empty()) {
    // No knots at all: the clamped uniform vector the points call for.
    for (size_t i = 0; i < n + p + 1; ++i) {
      // E.g. 4 points of degree 3 get 0, 0, 0, 0, 1, 1, 1, 1: a single span and so a single cubic
      // piece.
      spline.knots.push_back(double(std::clamp<long>(long(i) - long(p), 0, long(n - p))));
    }
  }
  if (spline.knots.size() != n + p + 1) return false;
  for (size_t i = 1; i < spline.knots.size(); ++i) {
    if (spline.knots[i] < spline.knots[i - 1]) return false;
  }
  if (!(spline.knots[n] > spline.knots[p])) return false;

  // Weights count only when there is one per control point; then any weight not above zero fails,
  // and equal weights cancel, leaving the spline non-rational.
  bool rational = spline.weights.size() == n;
  if (rational) {
    rational = false;
    for (double w : spline.weights) {
      if (!(w > 0.0)) return false;
      if (std::fabs(w - spline.weights[0]) > 1e-12) rational = true;
    }
  }
  std::vector<Homogeneous> pts(n);
  for (size_t i = 0; i < n; ++i) {
    const double w = rational ? spline.weights[i] : 1.0;
    pts[i] = {spline.control[i].x * w, spline.control[i].y * w, w};
  }

  BezierChain chain;
  if (rational || p > 3) {
    if (!SampleAndFit(spline, pts, &chain)) return false;
  } else {
    for (size_t i = p; i < n; ++i) {
      const double a = spline.knots[i], b = spline.knots[i + 1];
      if (!(b > a)) continue;
      DxfPoint q[4];
      for (size_t k = 0; k <= p; ++k) {
        double u[3];
        // q[k] is the blossom at p − k copies of a and k of b, the span's k-th Bezier point; w is
        // 1 here, so x and y need no division.
        for (size_t j = 0; j < p; ++j) u[j] = j < p - k ? a : b;
        const Homogeneous h = Blossom(spline, pts, i, u);
        q[k] = {h.x, h.y};
      }
      chain.LineTo(q[0]);
      if (p == 1) {
        chain.LineTo(q[1]);
      } else if (p == 2) {
        chain.CubicTo(Lerp(q[0], q[1], 2.0 / 3.0), Lerp(q[2], q[1], 2.0 / 3.0), q[2]);
      } else {
        chain.CubicTo(q[1], q[2], q[3]);
      }
    }
  }
  // The chain is built apart from out, so a failure here appends nothing; Append joins it to out's
  // end by a straight piece when needed.
  if (chain.nodeCount() < 2) return false;
  if (s.closed) chain.Close();
  out->Append(chain);
  return true;
}

}  // namespace zel
