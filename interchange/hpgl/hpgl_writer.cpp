/*
 * Writes the path shapes of one page as HP-GL text. Each subpath's Bezier segments are flattened
 * into one polyline and converted to integer plotter units. Each polyline is then written as an
 * absolute pen-up move to its first point, followed by a single relative pen-down list of
 * differences between rounded points. Shapes of other kinds or on other pages are skipped.
 */
#include "interchange/hpgl/hpgl_writer.h"

#include <cstdio>

#include "model/bezier.h"

namespace zel {

namespace {

// Flattening tolerance of the plotter outlines, in mm/10.
constexpr float kPlotFlattenTolerance = 5.0f;

// A tenth of a millimetre is four 0.025 mm units, and y is negated; (2.5, 1) becomes (10, -4).
IntPoint ToPlotterUnits(PointF p) { return {RoundToInt(double(p.x) * 4.0), RoundToInt(-(double(p.y) * 4.0))}; }

void AppendPair(std::string& out, const char* format, int x, int y) {
  char buf[32];
  const int n = std::snprintf(buf, sizeof buf, format, x, y);
  if (n > 0) out.append(buf, static_cast<size_t>(n));
}

void AppendContour(std::string& out, const SubPath& nodes) {
  PolyPoints points;
  for (size_t i = 0; i + 1 < nodes.size(); ++i) {
    BezierSegment s = BezierSegment::FromNodes(nodes[i], nodes[i + 1]);
    s.tolerance = kPlotFlattenTolerance;
    BezierFlatten(s, points);
  }
  // A contour that flattens to fewer than two points writes nothing.
  if (points.size() < 2) return;
  IntPoint previous = ToPlotterUnits(points[0]);
  AppendPair(out, "PAPU%d,%d", previous.x, previous.y);
  out += "PRPD";
  for (size_t i = 1; i < points.size(); ++i) {
    const IntPoint p = ToPlotterUnits(points[i]);
    // The first step follows PRPD directly; each later step is written with a leading comma.
    AppendPair(out, i == 1 ? "%d,%d" : ",%d,%d", p.x - previous.x, p.y - previous.y);
    previous = p;
  }
}

}  // namespace

std::string HpglProgram(const Drawing& drawing, int page) {
  std::string out = "INLTSP1";
  for (int i = 0; i < drawing.Count(); ++i) {
    const Shape* shape = drawing.GetShape(i);
    if (shape->pageIndex != page || shape->kind() != KindPath) continue;
    for (const SubPath& nodes : shape->path()->subPaths) AppendContour(out, nodes);
  }
  out += "SP0;";
  return out;
}

}  // namespace zel
