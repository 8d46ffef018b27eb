// The plotter's drawing: pen moves, arcs, circles, rectangles, wedges, the
// polygon buffer, and the shapes they become.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "interchange/hpgl/hpgl_plotter.h"

namespace zel {

namespace {

// Model coordinates beyond a kilometre are clamped: such files are damaged,
// and the renderer must never meet infinities.
constexpr double kModelLimit = 1e7;
// The chord angle in degrees used when the file gives none, zero, a negative or a non-finite one.
constexpr double kDefaultChord = 5.0;

// In-range values pass unchanged; NaN becomes 0, and infinities and larger values become 1e7 with
// their sign.
double ClampCoordinate(double v, bool* clamped) {
  if (std::isfinite(v) && std::fabs(v) <= kModelLimit) return v;
  *clamped = true;
  return std::isnan(v) ? 0.0 : std::copysign(kModelLimit, v);
}

}  // namespace

PointF HpglPlotter::ToModel(PlotPoint p) {
  double x = p.x, y = p.y;
  switch (rotation_) {
    case 90:
      x = -p.y, y = p.x;
      break;
    case 180:
      x = -p.x, y = -p.y;
      break;
    case 270:
      x = p.y, y = -p.x;
      break;
    default:
      break;
  }
  bool clamped = false;
  const PointF m{static_cast<float>(ClampCoordinate(x * 0.25, &clamped)),
                 static_cast<float>(ClampCoordinate(-y * 0.25, &clamped))};
  if (clamped) Note("coordinates out of range clamped");
  return m;
}

bool HpglPlotter::Reserve(size_t points) {
  if (full_) return false;
  // Subtracting keeps the test from overflowing, so points_ never passes kMaxPoints; once full,
  // every later request is refused and the note is made once.
  if (points > kMaxPoints - points_) {
    full_ = true;
    Note("drawing too large: later moves dropped");
    return false;
  }
  points_ += points;
  return true;
}

void HpglPlotter::AddLinePoint(PlotPoint p) {
  const PointF m = ToModel(p);
  // Equal consecutive points are skipped before they are counted, so lines have no zero-length
  // segments.
  if (!line_.empty() && PointsEqual(line_.back(), m)) return;
  if (Reserve(1)) line_.push_back(m);
}

void HpglPlotter::MoveTo(PlotPoint p) {
  if (polygonMode_) {
    if (polygon_.empty() || !down_) {
      // A pen-up move ends the subpolygon without a drawn closing edge and
      // starts the next one.
      if (polygon_.empty() || polygon_.back().points.size() > 1) polygon_.emplace_back();
      polygon_.back().points.assign(1, p);
    } else if (Reserve(1)) {
      polygon_.back().points.push_back(p);
    }
  } else if (down_ && pen_ != 0) {
    // A line's first point is the pen position before its first drawn move.
    if (line_.empty()) AddLinePoint(pos_);
    AddLinePoint(p);
  } else {
    // Pen-up moves, and pen-down ones with pen 0, end the line, so the next drawn move starts a
    // new shape.
    if (down_) Note("moves without a pen (SP0) not drawn");
    EndLine();
  }
  pos_ = p;
}

void HpglPlotter::EndLine() {
  if (line_.size() >= 2) AddModelShape({line_}, true, false);
  line_.clear();
}

void HpglPlotter::ArcPoints(PlotPoint centre, PlotPoint from, double sweep, double chordDegrees,
                            std::vector<PlotPoint>* out) {
  const double r = std::hypot(from.x - centre.x, from.y - centre.y);
  // A non-finite radius or sweep adds no points to out.
  if (!std::isfinite(r) || !std::isfinite(sweep)) return;
  sweep = std::clamp(sweep, -360.0, 360.0);
  const double chord =
      std::isfinite(chordDegrees) && chordDegrees > 0.0 ? std::clamp(chordDegrees, 0.5, 180.0) : kDefaultChord;
  // The file's chord angle, but no finer than a plotter unit of deviation
  // needs: tiny circles stay small in memory.
  const double sweepRad = std::fabs(sweep) * std::numbers::pi / 180.0;
  // The count is the smaller of the chord count and the deviation count, the latter at least one
  // per quarter turn: a full circle at 5 degrees gives 72 by chord, but at radius 10 the step is 2
  // acos(0.9), about 0.902 rad, giving 7 by deviation, so 7 points.
  const double byChord = std::ceil(std::fabs(sweep) / chord);
  // Radii of one plotter unit or less take a step of pi, so a full circle gets the quarter-turn
  // minimum of 4.
  const double step = r > 1.0 ? 2.0 * std::acos(1.0 - 1.0 / r) : std::numbers::pi;
  const double byDeviation = std::max(std::ceil(sweepRad / step), std::ceil(std::fabs(sweep) / 90.0));
  const int n = static_cast<int>(std::max(1.0, std::min(byChord, byDeviation)));
  const double a0 = std::atan2(from.y - centre.y, from.x - centre.x);
  // Counting from 1 leaves out the start point, which the caller already holds, and puts the last
  // point at the full sweep.
  for (int i = 1; i <= n; ++i) {
    const double a = a0 + sweep * std::numbers::pi / 180.0 * i / n;
    out->push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
  }
}

void HpglPlotter::ArcTo(PlotPoint centre, double sweep, double chordDegrees) {
  std::vector<PlotPoint> points;
  ArcPoints(centre, pos_, sweep, chordDegrees, &points);
  for (PlotPoint p : points) MoveTo(p);
}

void HpglPlotter::ArcThrough(PlotPoint through, PlotPoint end, double chordDegrees) {
  // The centre is where the perpendicular bisectors of the chords meet.
  const PlotPoint a = pos_;
  // d is positive when a, through and end turn left, negative when they turn right, and 0 when
  // they are collinear.
  const double d = 2.0 * (a.x * (through.y - end.y) + through.x * (end.y - a.y) + end.x * (a.y - through.y));
  const double scale =
      std::fabs(through.x - a.x) + std::fabs(through.y - a.y) + std::fabs(end.x - a.x) + std::fabs(end.y - a.y);
  // The tolerance grows with the squared size of the points, and the negated test also sends NaN
  // to the straight move.
  if (!(std::fabs(d) > 1e-9 * scale * scale)) {
    MoveTo(end);
    return;
  }
  auto sq = [](PlotPoint p) { return p.x * p.x + p.y * p.y; };
  const PlotPoint centre{(sq(a) * (through.y - end.y) + sq(through) * (end.y - a.y) + sq(end) * (a.y - through.y)) / d,
                         (sq(a) * (end.x - through.x) + sq(through) * (a.x - end.x) + sq(end) * (through.x - a.x)) / d};
  if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) {
    MoveTo(end);
    return;
  }
  // Counter-clockwise when the turn a, through, end is to the left.
  auto angle = [&](PlotPoint p) { return std::atan2(p.y - centre.y, p.x - centre.x); };
  double sweep = angle(end) - angle(a);
  const bool ccw = d > 0.0;
  // The sweep is brought to the turn's direction: a left turn whose angles differ by -90 degrees
  // sweeps 270.
  if (ccw && sweep <= 0.0) sweep += 2.0 * std::numbers::pi;
  if (!ccw && sweep >= 0.0) sweep -= 2.0 * std::numbers::pi;
  std::vector<PlotPoint> points;
  ArcPoints(centre, a, sweep * 180.0 / std::numbers::pi, chordDegrees, &points);
  // The last point is set to end exactly, so rounding in the arc does not leave the pen beside it.
  if (!points.empty()) points.back() = end;
  for (PlotPoint p : points) MoveTo(p);
}

void HpglPlotter::CurveTo(PlotPoint c1, PlotPoint c2, PlotPoint end) {
  const PlotPoint p0 = pos_;
  // Enough pieces for about one per millimetre of the control polygon.
  const double length = std::hypot(c1.x - p0.x, c1.y - p0.y) + std::hypot(c2.x - c1.x, c2.y - c1.y) +
                        std::hypot(end.x - c2.x, end.y - c2.y);
  // At 40 plotter units per millimetre, a control polygon 400 units long gives 10 pieces; counts
  // stay between 1 and 200, and a non-finite length gives one straight move.
  const int n = std::isfinite(length) ? static_cast<int>(std::clamp(std::ceil(length / 40.0), 1.0, 200.0)) : 1;
  for (int i = 1; i < n; ++i) {
    const double t = double(i) / n, u = 1.0 - t;
    const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    MoveTo({b0 * p0.x + b1 * c1.x + b2 * c2.x + b3 * end.x, b0 * p0.y + b1 * c1.y + b2 * c2.y + b3 * end.y});
  }
  MoveTo(end);
}

void HpglPlotter::Circle(double radius, double chordDegrees) {
  // Only the x scale sizes the radius; the contour starts at the point to the right of the centre
  // and ArcPoints adds a full turn back to it.
  const double r = std::fabs(radius) * UserScaleX();
  std::vector<PlotPoint> contour{{pos_.x + r, pos_.y}};
  ArcPoints(pos_, contour[0], 360.0, chordDegrees, &contour);
  if (polygonMode_) {
    // A circle is a closed subpolygon of its own; the pen stays at the centre.
    if (!Reserve(contour.size())) return;
    // A one-point subpolygon left by PM0 or a pen-up move gives way to the circle, and a new one
    // at the centre follows it for later moves.
    if (!polygon_.empty() && polygon_.back().points.size() <= 1) polygon_.pop_back();
    polygon_.push_back({std::move(contour), true});
    polygon_.push_back({{pos_}, false});
    return;
  }
  EndLine();
  // Outside polygon mode a circle is always an outline, never filled, and pen 0 draws none.
  if (pen_ != 0) AddShape({contour}, true, false);
}

void HpglPlotter::Rectangle(PlotPoint corner, bool fill) {
  EndLine();
  // The fifth point repeats the first to close the outline; a filled rectangle has no outline.
  if (pen_ != 0) AddShape({{pos_, {corner.x, pos_.y}, corner, {pos_.x, corner.y}, pos_}}, !fill, fill);
}

void HpglPlotter::Wedge(double radius, double start, double sweep, double chordDegrees, bool fill) {
  if (!std::isfinite(radius) || !std::isfinite(start)) return;
  // A negative radius puts the wedge on the opposite side, 180 degrees on.
  if (radius < 0.0) start += 180.0;
  const double r = std::fabs(radius) * UserScaleX(), a = start * std::numbers::pi / 180.0;
  // The contour runs from the centre to the rim, along the arc, then back to the centre.
  std::vector<PlotPoint> contour{pos_, {pos_.x + r * std::cos(a), pos_.y + r * std::sin(a)}};
  ArcPoints(pos_, contour[1], sweep, chordDegrees, &contour);
  contour.push_back(pos_);
  EndLine();
  if (pen_ != 0) AddShape({contour}, !fill, fill);
}

// --- Polygon mode ----------------------------------------------------------------

void HpglPlotter::CloseSubpolygon() {
  if (polygon_.empty()) return;
  Subpolygon& s = polygon_.back();
  // The closing edge counts as drawn only when the pen is down and the subpolygon has more than
  // its start point.
  s.closedByEdge = down_ && s.points.size() > 1;
  // The pen returns to the subpolygon's first point.
  pos_ = s.points.front();
}

void HpglPlotter::PolygonMode(int mode) {
  if (mode == 0) {
    EndLine();
    polygonMode_ = true;
    polygon_.assign(1, Subpolygon{{pos_}, false});
    fillShape_ = -1;
  } else if (polygonMode_) {
    CloseSubpolygon();
    if (mode == 1) {
      // PM1 starts the next subpolygon where CloseSubpolygon left the pen, at the closed one's
      // first point.
      polygon_.push_back({{pos_}, false});
    } else {
      polygonMode_ = false;
    }
  }
}

void HpglPlotter::EdgePolygon() {
  std::vector<std::vector<PlotPoint>> contours;
  bool allClosed = true;
  for (const Subpolygon& s : polygon_) {
    if (s.points.size() < 2) continue;
    contours.push_back(s.points);
    allClosed = allClosed && s.closedByEdge;
    if (s.closedByEdge) contours.back().push_back(s.points.front());
  }
  if (contours.empty() || pen_ == 0) return;
  // The fill is restyled only while it is still the drawing's last shape.
  Shape* filled = fillShape_ >= 0 && fillShape_ == drawing_.Count() - 1 ? drawing_.GetShape(fillShape_) : nullptr;
  if (filled && allClosed) {
    // The outline of the polygon just filled: one shape with fill and edge.
    PathContent* path = filled->path();
    path->penStyle = kPenSolid;
    path->penColor = CurrentPen().color;
    path->lineWidth = CurrentPen().width < 0.0 ? kLineFine : static_cast<int32_t>(std::lround(CurrentPen().width));
    fillShape_ = -1;
    return;
  }
  AddShape(contours, true, false);
}

void HpglPlotter::FillPolygon(bool nonZero) {
  std::vector<std::vector<PlotPoint>> contours;
  for (const Subpolygon& s : polygon_) {
    // Fewer than three points enclose nothing; fill contours are closed whether or not the file
    // closed them.
    if (s.points.size() < 3) continue;
    contours.push_back(s.points);
    const PlotPoint first = s.points.front(), last = s.points.back();
    if (first.x != last.x || first.y != last.y) contours.back().push_back(first);
  }
  if (contours.empty() || pen_ == 0) return;
  if (nonZero && contours.size() > 1) Note("non-zero fill rule drawn even-odd");
  AddShape(contours, false, true);
  // Recorded after AddShape, since AddModelShape clears it.
  fillShape_ = drawing_.Count() - 1;
}

// --- Shapes --------------------------------------------------------------------------

void HpglPlotter::AddShape(const std::vector<std::vector<PlotPoint>>& contours, bool outline, bool fill) {
  // Shapes from the polygon buffer copy it, as often as EP and FP come:
  // their points count against the limit too.
  size_t total = 0;
  for (const auto& c : contours) total += c.size();
  // The count is reserved before conversion, so a refused shape is dropped whole.
  if (!Reserve(total)) return;
  std::vector<PolyPoints> model;
  for (const auto& c : contours) {
    PolyPoints m;
    for (PlotPoint p : c) {
      const PointF q = ToModel(p);
      // Duplicates are removed after conversion, where float rounding can merge neighbouring
      // points; contours left with fewer than two points are dropped.
      if (m.empty() || !PointsEqual(m.back(), q)) m.push_back(q);
    }
    if (m.size() >= 2) model.push_back(std::move(m));
  }
  AddModelShape(model, outline, fill);
}

void HpglPlotter::AddModelShape(const std::vector<PolyPoints>& contours, bool outline, bool fill) {
  if (contours.empty()) return;
  auto shape = std::make_unique<Shape>(KindPath);
  PathContent* path = shape->path();
  for (const PolyPoints& c : contours) {
    SubPath nodes;
    nodes.reserve(c.size());
    // Equal in, anchor and out points make every segment straight.
    for (PointF p : c) nodes.push_back(PathNode{p, p, p, 0});
    path->subPaths.push_back(std::move(nodes));
  }
  const Pen& pen = CurrentPen();
  path->penStyle = outline ? kPenSolid : kPenNull;
  path->penColor = pen.color;
  path->lineWidth = pen.width < 0.0 ? kLineFine : static_cast<int32_t>(std::lround(pen.width));
  path->brushStyle = fill ? kBrushSolid : kBrushNull;
  shape->fillColor = fill ? FillColor() : 0;
  shape->UpdateBounds();
  drawing_.Add(std::move(shape));
  fillShape_ = -1;
}

void HpglPlotter::Finish() {
  EndLine();
  if (drawing_.Count() == 0) return;
  const RectF b = drawing_.Bounds(false);
  // Every shape moves by the centre of the bounds: x from 100 to 300 gives cx 200 and becomes -100
  // to 100.
  const float cx = (b.xmin + b.xmax) / 2.0f, cy = (b.ymin + b.ymax) / 2.0f;
  for (int i = 0; i < drawing_.Count(); ++i) {
    Shape* s = drawing_.GetShape(i);
    for (SubPath& sub : s->path()->subPaths) {
      for (PathNode& n : sub) {
        for (PointF* p : {&n.in, &n.anchor, &n.out}) {
          p->x -= cx;
          p->y -= cy;
        }
      }
    }
    s->UpdateBounds();
  }
}

}  // namespace zel
