// Paths: construction, painting with both fill rules, clips.
#include <algorithm>
#include <cmath>

#include "interchange/pdf/pdf_content_p.h"
#include "interchange/point_lists.h"
#include "interchange/pdf/pdf_limits.h"
#include "model/shape.h"

namespace zel::pdf {

namespace {

bool Same(PointF a, PointF b) { return a.x == b.x && a.y == b.y; }

// Repeats the last point until the count plus one is a multiple of 3.
void Pad(std::vector<PointF>& points) {
  // A contour holds three points per anchor (incoming control, anchor, outgoing control) minus the
  // last outgoing one, so its size is 3n - 1; the loop fills any shortfall with copies of the last
  // point.
  if (points.empty()) return;
  while ((points.size() + 1) % 3 != 0) points.push_back(points.back());
}

bool Intersects(const Rect& a, const Rect& b) { return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1; }
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 && inner.y1 <= outer.y1;
}

}  // namespace

// p is held twice, as incoming control and anchor; a current contour of two or more points is
// filed first.
void Interpreter::MoveTo(PointF p) {
  if (points_.size() >= 2) lists_.push_back(std::move(points_));
  points_.assign(2, p);
  start_ = p;
  pathPoints_ += 2;
}

// A line is a cubic with its controls on its ends: the previous anchor again, then p twice, so [p,
// p] plus a line to q gives [p, p, p, q, q].
void Interpreter::LineTo(PointF p) {
  // With no current point, as after ClosePath, a line starts a contour instead.
  if (points_.empty()) {
    MoveTo(p);
    return;
  }
  // Past the point budget, segments are dropped silently until EndPath resets the count.
  if (pathPoints_ > kMaxPathPoints) return;
  Pad(points_);
  points_.push_back(points_.back());
  points_.push_back(p);
  points_.push_back(p);
  pathPoints_ += 3;
}

void Interpreter::CurveTo(PointF c1, PointF c2, PointF p) {
  if (points_.empty() || pathPoints_ > kMaxPathPoints) return;
  Pad(points_);
  points_.insert(points_.end(), {c1, c2, p});
  pathPoints_ += 3;
}

void Interpreter::ClosePath() {
  // The closing side is added only when the last anchor is not already the start.
  if (points_.size() >= 2 && !Same(points_.back(), start_)) LineTo(start_);
  if (points_.size() >= 2) lists_.push_back(std::move(points_));
  points_.clear();
}

void Interpreter::EndPath() {
  if (points_.size() >= 2) lists_.push_back(std::move(points_));
  points_.clear();
  if (pendingClip_) {
    Rect r;
    // An upright rectangle narrows the clip by intersection: a clip of x 0..100 and a rectangle of
    // x 50..150 give 50..100; disjoint ranges collapse to zero width.
    if (AsUprightRect(lists_, &r)) {
      if (gs_.clipped) {
        r.x0 = std::max(r.x0, gs_.clip.x0);
        r.y0 = std::max(r.y0, gs_.clip.y0);
        r.x1 = std::min(r.x1, gs_.clip.x1);
        r.y1 = std::min(r.y1, gs_.clip.y1);
        if (r.x1 < r.x0) r.x1 = r.x0;
        if (r.y1 < r.y0) r.y1 = r.y0;
      }
      gs_.clip = r;
      gs_.clipped = true;
    } else if (!lists_.empty()) {
      gs_.clipPath = std::make_shared<const std::vector<std::vector<PointF>>>(lists_);
    }
    pendingClip_ = 0;
  }
  lists_.clear();
  pathPoints_ = 0;
}

void Interpreter::Paint(bool fill, bool stroke, bool close, bool evenOdd) {
  if (close) ClosePath();
  if (points_.size() >= 2) lists_.push_back(points_);
  points_.clear();
  // A lone move is no contour.
  std::erase_if(lists_, [](const std::vector<PointF>& l) { return l.size() < 5; });
  if (!lists_.empty()) {
    std::vector<std::vector<PointF>> fillLists = lists_;
    // The even-odd recast may drop contours; the stroke keeps the untouched lists_.
    if (fill && !evenOdd && !NonZeroAsEvenOdd(&fillLists)) {
      Note("non-zero fill too large to recast, drawn even-odd");
    }
    if (fill && stroke && fillLists.size() != lists_.size()) {
      // The contours dropped for the fill still show their outline.
      AddPathShape(fillLists, true, false);
      AddPathShape(lists_, false, true);
    } else {
      AddPathShape(fill ? fillLists : lists_, fill, stroke);
    }
  }
  // EndPath runs last, so a pending clip takes effect after this paint and does not cut it.
  EndPath();
}

// The recursive calls each take only the fill or only the stroke.
void Interpreter::AddPathShape(const std::vector<std::vector<PointF>>& input, bool fill, bool stroke) {
  if (!fill && !stroke) return;
  for (const auto& l : input)
    for (PointF p : l)
      if (!(std::fabs(p.x) <= kMaxCoordinatePoints && std::fabs(p.y) <= kMaxCoordinatePoints)) {
        Note("shape beyond the coordinate range dropped");
        return;
      }
  const std::vector<std::vector<PointF>>* lists = &input;
  std::vector<std::vector<PointF>> cut, dashes;
  // A dashed stroke becomes its dashes: open pieces the drawing holds as
  // they are. The fill, if any, is a shape of its own below them.
  double dashSum = 0;
  // Only positive entries count, so an array of zeros or negatives leaves the stroke solid.
  for (double d : gs_.dash) dashSum += d > 0 ? d : 0;
  if (stroke && dashSum > 0) {
    if (fill) {
      AddPathShape(input, true, false);
      fill = false;
    }
    // Dash lengths scale with the matrix: [3 2] under a scale of 2 becomes [6 4].
    const double scale = gs_.ctm.Scale();
    std::vector<double> dash;
    for (double d : gs_.dash) dash.push_back(std::max(0.0, d) * scale);
    if (DashPieces(input, dash, gs_.dashPhase * scale, 20000, &dashes)) {
      if (dashes.empty()) return;
      lists = &dashes;
    } else {
      dashSum = -1;  // too many dashes: the standard dash stands in
    }
  }
  if (gs_.clipped) {
    // The stroke's half width may reach past the path's own bounds.
    const double half = stroke ? gs_.lineWidth * gs_.ctm.Scale() / 2 : 0;
    Rect b = BoundsOf(*lists);
    Rect grown{b.x0 - half, b.y0 - half, b.x1 + half, b.y1 + half};
    // If the bounds, widened by half the stroke, miss the clip, the shape is dropped; if they lie
    // wholly inside it, no cutting is needed.
    if (!Intersects(grown, gs_.clip)) return;
    if (!Inside(grown, gs_.clip)) {
      if (fill && stroke) {
        AddPathShape(input, true, false);
        AddPathShape(input, false, true);
        return;
      }
      // An empty cut means nothing visible remains.
      cut = fill ? ClipFilled(*lists, gs_.clip) : ClipStroked(*lists, gs_.clip);
      if (cut.empty()) return;
      lists = &cut;
    }
  }
  auto shape = std::make_unique<Shape>(KindPath);
  PathContent& path = *shape->path();
  AppendPointLists(path, *lists);
  if (path.subPaths.empty()) return;
  if ((fill && gs_.fillAlpha < 1) || (stroke && gs_.strokeAlpha < 1)) Note("transparency approximated over white");
  const auto overWhite = [](ColorRef c, double alpha) {
    if (alpha >= 1) return c;
    // Blends each channel with white: 200 at alpha 0.5 gives int(100 + 127.5) = 227.
    const auto blend = [&](int v) { return int(v * alpha + (1 - alpha) * 255); };
    return MakeColor(blend(RedOf(c)), blend(GreenOf(c)), blend(BlueOf(c)));
  };
  const ColorRef fillColor = overWhite(gs_.fill, gs_.fillAlpha);
  if (stroke) {
    const double width = gs_.lineWidth * gs_.ctm.Scale() * kPointsToModel;
    // A whisker over the widest pen is rounding, not loss.
    if (width > 11.5) Note("line wider than 1 mm drawn 1 mm wide");
    path.penStyle = kPenSolid;
    if (dashSum < 0) {
      path.penStyle = 1;  // the dash the drawing holds
      Note("dash pattern drawn as the standard dash");
    }
    if (gs_.cap != 0 || gs_.join != 0) Note("round or square line caps and joins drawn as the standard ones");
    // The width is capped at 10 and rounded: 10.4 gives 10 with no note, 12 gives 10 with the
    // note; zero or negative gives 0.
    path.lineWidth = width > 0 ? int(std::lround(std::min(width, 10.0))) : 0;
    path.penColor = overWhite(gs_.stroke, gs_.strokeAlpha);
  } else {
    path.penStyle = kPenNull;
    path.lineWidth = 0;
    path.penColor = fillColor;
  }
  path.brushStyle = fill ? kBrushSolid : kBrushNull;
  shape->fillColor = fill ? fillColor : path.penColor;
  AddShape(std::move(shape));
}

void Interpreter::AddShape(std::unique_ptr<Shape> shape) {
  if (gs_.clipPath) Note("clip path that is no upright rectangle not applied");
  // Shapes are counted in made_, which InterpretPage returns.
  shape->groupId = 0;
  shape->pageIndex = pageIndex_;
  drawing_.Add(std::move(shape));
  ++made_;
}

}  // namespace zel::pdf
