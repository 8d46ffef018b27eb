#include "render/stroke_outline.h"

#include <algorithm>
#include <cmath>


namespace zel {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr size_t kMaxArcSteps = 256;

// Largest angle step whose chord stays within 1/32 pixel of an arc of radius
// r, and at most an eighth of a half turn: finer than the sharp stroker's,
// as coverage shows what a coarser polygon would lose (an octagon dot is 10%
// lighter than a round one).
double ArcStep(double r) {
  const double step = r <= 1.0 / 64 ? kPi : 2.0 * std::acos(1.0 - 1.0 / 32 / r);
  return std::min(step, kPi / 8);
}

PointD Plus(PointD a, PointD b) { return {a.x + b.x, a.y + b.y}; }
PointD Minus(PointD a, PointD b) { return {a.x - b.x, a.y - b.y}; }
double Cross(PointD a, PointD b) { return a.x * b.y - a.y * b.x; }
double Dot(PointD a, PointD b) { return a.x * b.x + a.y * b.y; }

}  // namespace

// Adds a point to the contour, leaving out a repeat of the last one.
void StrokeOutliner::Emit(PointD p) {
  if (skipNext_) {
    skipNext_ = false;  // a corner cut short by an inner join stands for it
    return;
  }
  if (contour_.empty() || p.x != contour_.back().x || p.y != contour_.back().y) contour_.push_back(p);
}

// Ends a contour: a corner cut short at its start (the join at the first
// point, traced last) also replaces the first point.
void StrokeOutliner::Close(CoverageRasterizer& r) {
  if (skipNext_ && !contour_.empty()) contour_.front() = contour_.back();
  skipNext_ = false;
  r.AddPolygon(contour_.data(), contour_.size());
  contour_.clear();
}

// Ends one side of a closed outline as Close does, without adding it yet.
void StrokeOutliner::EndSide() {
  if (skipNext_ && !contour_.empty()) contour_.front() = contour_.back();
  skipNext_ = false;
}

// Every arc turns the same way (a negative sweep), as every piece of the
// outline must wind the same way. Adds the points after centre + from, up
// to centre + to exactly, so that neighbours meet without a seam.
void StrokeOutliner::Arc(PointD centre, PointD from, PointD to, double sweep) {
  size_t steps = size_t(std::ceil(std::fabs(sweep) / ArcStep(radius_)));
  steps = std::clamp<size_t>(steps, 1, kMaxArcSteps);
  const double c = std::cos(sweep / double(steps)), s = std::sin(sweep / double(steps));
  PointD v = from;
  for (size_t k = 1; k < steps; ++k) {
    v = {v.x * c - v.y * s, v.x * s + v.y * c};
    Emit(Plus(centre, v));
  }
  Emit(Plus(centre, to));
}

// The join at path_[vertex] between segments before and after (in path
// order). The left side runs forwards, the right side backwards.
void StrokeOutliner::Join(size_t vertex, size_t before, size_t after, bool leftSide) {
  const PointD n1 = normals_[before], n2 = normals_[after];
  const double cross = Cross(n1, n2), dot = Dot(n1, n2);
  if (cross == 0 && dot > 0) return;  // straight on
  if (cross == 0) cornered_ = true;     // a turn back
  const PointD p = path_[vertex];
  // Turning right (cross < 0) puts the left side outside; a reversal is
  // rounded on the left, ahead of the first segment.
  const bool leftOuter = cross < 0 || (cross == 0 && dot < 0);
  if (leftSide && leftOuter) {
    Arc(p, n1, n2, cross == 0 ? -kPi : std::atan2(cross, dot));
    return;
  }
  if (!leftSide && !leftOuter) {
    Arc(p, PointD{-n2.x, -n2.y}, PointD{-n1.x, -n1.y}, -std::atan2(cross, dot));
    return;
  }
  // The inner side. Where both segments are long enough, the two offset
  // lines meet within their first and last halves: the boundary turns at
  // that point instead of the segments' own ends. Otherwise it passes
  // through the corner, which the two segments' bands both cover.
  const double along = radius_ * std::fabs(cross) / (radius_ * radius_ + dot);  // r tan(turn / 2)
  if (dot > -radius_ * radius_ && along <= 0.5 * lengths_[before] && along <= 0.5 * lengths_[after]) {
    const double k = (leftSide ? 1.0 : -1.0) / (1.0 + dot / (radius_ * radius_));
    if (!contour_.empty()) contour_.back() = {p.x + (n1.x + n2.x) * k, p.y + (n1.y + n2.y) * k};
    skipNext_ = true;
    return;
  }
  cornered_ = true;
  Emit(p);
}

void StrokeOutliner::Add(CoverageRasterizer& r, const PointD* points, size_t count, bool closed, double width) {
  radius_ = std::max(width, 0.0) * 0.5;
  if (!(radius_ > 0.0) || count == 0) return;
  path_.clear();
  for (size_t i = 0; i < count; ++i) {
    const PointD& p = points[i];
    if (path_.empty() || p.x != path_.back().x || p.y != path_.back().y) path_.push_back(p);
  }
  if (closed && path_.size() > 1 && path_.back().x == path_.front().x && path_.back().y == path_.front().y)
    path_.pop_back();
  const size_t n = path_.size();
  contour_.clear();
  skipNext_ = false;
  if (n == 1) {
    const PointD start{radius_, 0.0};
    Emit(Plus(path_[0], start));
    Arc(path_[0], start, start, -2 * kPi);
    r.AddPolygon(contour_.data(), contour_.size());
    return;
  }
  closed = closed && n > 2;
  const size_t segments = closed ? n : n - 1;
  normals_.resize(segments);
  lengths_.resize(segments);
  for (size_t i = 0; i < segments; ++i) {
    const PointD d = Minus(path_[(i + 1) % n], path_[i]);
    const double len = std::hypot(d.x, d.y);
    normals_[i] = {-d.y / len * radius_, d.x / len * radius_};
    lengths_[i] = len;
  }
  if (closed) {
    cornered_ = false;
    for (size_t i = 0; i < n; ++i) {
      Emit(Plus(path_[i], normals_[i]));
      Emit(Plus(path_[(i + 1) % n], normals_[i]));
      Join((i + 1) % n, i, (i + 1) % n, true);
    }
    EndSide();
    firstSide_.swap(contour_);
    contour_.clear();
    for (size_t i = n; i-- > 0;) {
      Emit(Minus(path_[(i + 1) % n], normals_[i]));
      Emit(Minus(path_[i], normals_[i]));
      Join(i, (i + n - 1) % n, i, false);
    }
    EndSide();
    // Round a convex path whose inner side met at every corner, the inner
    // side is the path moved inwards: within the outer side and running the
    // other way, so the band between them winds once.
    if (!cornered_ && IsConvexContour(path_.data(), n)) {
      r.AddBand(firstSide_.data(), firstSide_.size(), contour_.data(), contour_.size());
    } else {
      r.AddPolygon(firstSide_.data(), firstSide_.size());
      r.AddPolygon(contour_.data(), contour_.size());
    }
    contour_.clear();
    return;
  }
  for (size_t i = 0; i < segments; ++i) {
    Emit(Plus(path_[i], normals_[i]));
    Emit(Plus(path_[i + 1], normals_[i]));
    if (i + 1 < segments) Join(i + 1, i, i + 1, true);
  }
  const PointD nl = normals_[segments - 1], n0 = normals_[0];
  Arc(path_[n - 1], nl, PointD{-nl.x, -nl.y}, -kPi);  // the cap at the end
  for (size_t i = segments; i-- > 0;) {
    Emit(Minus(path_[i + 1], normals_[i]));
    Emit(Minus(path_[i], normals_[i]));
    if (i > 0) Join(i, i - 1, i, false);
  }
  Arc(path_[0], PointD{-n0.x, -n0.y}, n0, -kPi);  // the cap at the start
  Close(r);
}

}  // namespace zel
