// The outline and fill entities: lines, polylines with their bulges,
// splines, arcs, circles, ellipses, solids and faces.
#include <cmath>

#include "interchange/dxf/dxf_reader_p.h"

namespace zel {

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// An entity drawn in an object coordinate system whose normal points down
// (group 230 negative) appears mirrored in x.
bool Mirrored(DxfRange e) {
  // A missing 230 group leaves the normal pointing up, so the entity is not mirrored.
  double z = 1.0;
  return ReadReal(e, 230, &z) && z < 0.0;
}

// The y group is ten above the x group: 10 with 20, 11 with 21.
bool ReadPoint(DxfRange e, int xCode, DxfPoint* p) {
  return ReadReal(e, xCode, &p->x) && ReadReal(e, xCode + 10, &p->y);
}

}  // namespace

// degreeCode and weightCode are the caller's; any other group must parse as a real number, and a y
// value before its x is dropped.
void TakeSplineGroup(const DxfGroup& g, int degreeCode, int weightCode, SplineData* s) {
  double v = 0.0;
  if (g.code == degreeCode) {
    ParseInt(g.value, &s->degree);
  } else if (!ParseReal(g.value, &v)) {
    return;
  } else if (g.code == 40) {
    s->knots.push_back(v);
  } else if (g.code == weightCode) {
    s->weights.push_back(v);
  } else if (g.code == 10) {
    s->control.push_back({v, 0.0});
  } else if (g.code == 20 && !s->control.empty()) {
    s->control.back().y = v;
  } else if (g.code == 11) {
    s->fit.push_back({v, 0.0});
  } else if (g.code == 21 && !s->fit.empty()) {
    s->fit.back().y = v;
  }
}

void DxfReader::ConvertLine(DxfRange e, const DxfPlacement& at) {
  DxfPoint a, b;
  if (!ReadPoint(e, 10, &a) || !ReadPoint(e, 11, &b)) return Note("LINE without its end points", e.begin);
  BezierChain chain;
  chain.MoveTo(a);
  chain.CubicTo(a, b, b);  // a zero-length line keeps its two nodes
  AddPath({chain}, false, StyleOf(e, at), at, e.begin);
}

// Groups after the first are scanned: 70 gives the flags and every other numeric group is offered
// to Take, which keeps only vertex codes.
void DxfReader::ConvertLwPolyline(DxfRange e, const DxfPlacement& at) {
  BulgeVertices vertices;
  int flags = 0;
  for (const DxfGroup* g = e.begin + 1; g != e.end; ++g) {
    double v = 0.0;
    if (g->code == 70) {
      ParseInt(g->value, &flags);
    } else if (ParseReal(g->value, &v)) {
      vertices.Take(g->code, v);
    }
  }
  if (vertices.points.empty()) return;
  if (Mirrored(e)) vertices.MirrorX();
  const size_t n = vertices.points.size();
  // Closing needs three vertices, or two with a bulge on the closing piece, which then encloses a
  // rounded area; two straight vertices stay an open line.
  const bool closed = (flags & 1) && (n >= 3 || (n == 2 && vertices.bulges.back() != 0.0));
  AddPath({vertices.Chain(closed)}, false, StyleOf(e, at), at, e.begin);
}

// Reads the VERTEX entities that follow the POLYLINE, then its SEQEND if present, and returns the
// group after them so the caller resumes there.
const DxfGroup* DxfReader::ConvertPolyline(DxfRange e, const DxfGroup* end, const DxfPlacement& at) {
  int flags = 0;
  ReadInt(e, 70, &flags);
  BulgeVertices vertices;
  const DxfGroup* g = e.end;
  while (g != end) {
    const DxfRange v = EntityAt(g, end);
    // Any other entity ends the vertex list and is left for the caller.
    if (v.begin->value != "VERTEX") break;
    g = v.end;
    int vflags = 0;
    ReadInt(v, 70, &vflags);
    if (vflags & 16) continue;  // the frame of a spline-fitted polyline
    DxfPoint p;
    if (!ReadPoint(v, 10, &p)) continue;
    double bulge = 0.0;
    ReadReal(v, 42, &bulge);
    vertices.Take(10, p.x);
    vertices.Take(20, p.y);
    vertices.Take(42, bulge);
  }
  if (g != end && g->value == "SEQEND") g = EntityAt(g, end).end;
  // A polyface mesh has its vertices consumed but draws nothing.
  if (flags & 64) {
    Note("polyface mesh not supported", e.begin);
    return g;
  }
  if (vertices.points.empty()) return g;
  AddPath({vertices.Chain((flags & 1) && vertices.points.size() >= 3)}, false, StyleOf(e, at), at, e.begin);
  return g;
}

void DxfReader::ConvertSpline(DxfRange e, const DxfPlacement& at) {
  SplineData s;
  int flags = 0;
  for (const DxfGroup* g = e.begin + 1; g != e.end; ++g) {
    // Group 70 is also offered to TakeSplineGroup, which matches none of its codes and leaves it.
    if (g->code == 70) ParseInt(g->value, &flags);
    TakeSplineGroup(*g, 71, 41, &s);
  }
  s.closed = flags & 1;
  s.periodic = flags & 2;
  s.rational = flags & 4;
  BezierChain chain;
  if (!SplineToBezier(s, &chain)) return Note("SPLINE that cannot be drawn", e.begin);
  AddPath({chain}, false, StyleOf(e, at), at, e.begin);
}

void DxfReader::ConvertArc(DxfRange e, const DxfPlacement& at, bool circle) {
  DxfPoint c;
  double r = 0.0, start = 0.0, end = 360.0;
  if (!ReadPoint(e, 10, &c) || !ReadReal(e, 40, &r) || !(r > 0.0)) {
    return Note(circle ? "CIRCLE without centre or radius" : "ARC without centre or radius", e.begin);
  }
  if (!circle) {
    ReadReal(e, 50, &start);
    ReadReal(e, 51, &end);
  }
  if (Mirrored(e)) {
    c.x = -c.x;
    const double s = start;
    // Mirroring reflects angles as 180° − θ and swaps the ends to keep counter-clockwise order: an
    // arc from 0° to 90° becomes 90° to 180°.
    start = 180.0 - end;
    end = 180.0 - s;
  }
  BezierChain chain;
  // A circle passes a full turn from its start angle; both kinds use equal perpendicular axes of
  // length r.
  EllipseArc(c, {r, 0.0}, {0.0, r}, start * kDeg, circle ? start * kDeg + 2.0 * 3.14159265358979323846 : end * kDeg,
             &chain);
  AddPath({chain}, false, StyleOf(e, at), at, e.begin);
}

void DxfReader::ConvertEllipse(DxfRange e, const DxfPlacement& at) {
  DxfPoint c, major;
  if (!ReadPoint(e, 10, &c) || !ReadPoint(e, 11, &major)) return Note("ELLIPSE without centre or axis", e.begin);
  // Unlike ARC, the ELLIPSE parameters are used as radians, defaulting to a full turn.
  double ratio = 1.0, t0 = 0.0, t1 = 2.0 * 3.14159265358979323846;
  ReadReal(e, 40, &ratio);
  ReadReal(e, 41, &t0);
  ReadReal(e, 42, &t1);
  if (!(std::hypot(major.x, major.y) > 0.0) || !(ratio > 0.0)) return Note("ELLIPSE of no size", e.begin);
  // The minor axis is the major turned a quarter left and scaled by ratio: major (10, 0) with
  // ratio 0.5 gives (0, 5).
  DxfPoint minor{-major.y * ratio, major.x * ratio};
  if (Mirrored(e)) minor = {-minor.x, -minor.y};
  BezierChain chain;
  EllipseArc(c, major, minor, t0, t1, &chain);
  AddPath({chain}, false, StyleOf(e, at), at, e.begin);
}

void DxfReader::ConvertSolid(DxfRange e, const DxfPlacement& at) {
  DxfPoint p[4];
  if (!ReadPoint(e, 10, &p[0]) || !ReadPoint(e, 11, &p[1]) || !ReadPoint(e, 12, &p[2])) {
    return Note("SOLID with fewer than three corners", e.begin);
  }
  // A fourth corner equal to the third is left out, so three-corner solids stay triangles; solids
  // alone here pass true as AddPath's second argument.
  const bool fourth = ReadPoint(e, 13, &p[3]) && !(p[3].x == p[2].x && p[3].y == p[2].y);
  BezierChain chain;
  // The corners are stored in zigzag order: first, second, fourth, third.
  chain.MoveTo(p[0]);
  chain.LineTo(p[1]);
  if (fourth) chain.LineTo(p[3]);
  chain.LineTo(p[2]);
  chain.Close();
  AddPath({chain}, true, StyleOf(e, at), at, e.begin);
}

void DxfReader::ConvertFace(DxfRange e, const DxfPlacement& at) {
  DxfPoint p[4];
  if (!ReadPoint(e, 10, &p[0]) || !ReadPoint(e, 11, &p[1]) || !ReadPoint(e, 12, &p[2])) {
    return Note("3DFACE with fewer than three corners", e.begin);
  }
  BezierChain chain;
  chain.MoveTo(p[0]);
  chain.LineTo(p[1]);
  chain.LineTo(p[2]);
  // Unlike SOLID, the fourth corner follows the third in order and is dropped by LineTo when it
  // repeats the third.
  if (ReadPoint(e, 13, &p[3])) chain.LineTo(p[3]);
  chain.Close();
  AddPath({chain}, false, StyleOf(e, at), at, e.begin);
}

}  // namespace zel
