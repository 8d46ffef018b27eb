// HATCH boundaries and MLINE outlines. Both are read group by group in file
// order; counts stored in the file only bound loops, never sizes.
#include <cmath>

#include "interchange/dxf/dxf_reader_p.h"

namespace zel {

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Groups that end the boundary list of a hatch (style, pattern, seeds).
bool EndsBoundaries(int code) { return code == 75 || code == 76 || code == 98 || code == 52 || code == 47; }

// A polyline boundary: vertices with bulges, always closed.
const DxfGroup* ReadPolylineLoop(const DxfGroup* g, const DxfGroup* end, BezierChain* loop) {
  BulgeVertices vertices;
  for (; g != end; ++g) {
    double v = 0.0;
    if (g->code == 72 || g->code == 73 || g->code == 93) continue;
    if (g->code != 10 && g->code != 20 && g->code != 42) break;
    if (ParseReal(g->value, &v)) vertices.Take(g->code, v);
  }
  if (!vertices.points.empty()) *loop = vertices.Chain(true);
  return g;
}

// One edge of an edge boundary, its groups from `g` (after its type) to the
// next edge or the end of the boundary. Returns false for an edge type the
// reader does not know.
bool ReadEdge(int type, DxfRange r, BezierChain* loop) {
  double v = 0.0;
  auto real = [&](int code, double fallback) { return ReadReal(r, code, &v) ? v : fallback; };
  if (type == 1) {
    const DxfPoint a{real(10, 0), real(20, 0)}, b{real(11, 0), real(21, 0)};
    loop->LineTo(a);
    loop->LineTo(b);
    return true;
  }
  if (type == 2 || type == 3) {
    const DxfPoint c{real(10, 0), real(20, 0)};
    int ccw = 1;
    ReadInt(r, 73, &ccw);
    double start = real(50, 0.0), stop = real(51, 360.0);
    DxfPoint major, minor;
    if (type == 2) {
      const double radius = real(40, 0.0);
      if (!(radius > 0.0)) return true;
      major = {radius, 0.0};
    } else {
      major = {real(11, 0), real(21, 0)};
    }
    const double ratio = type == 2 ? 1.0 : real(40, 1.0);
    minor = {-major.y * ratio, major.x * ratio};
    if (std::fabs(stop - start) >= 360.0 - 1e-9) {
      // A full turn keeps its direction.
      start = 0.0, stop = 360.0;
    }
    BezierChain arc;
    if (ccw) {
      EllipseArc(c, major, minor, start * kDeg, stop * kDeg, &arc);
    } else {
      // Clockwise edges store mirrored angles: the arc runs clockwise from
      // -start to -stop.
      EllipseArc(c, major, minor, -stop * kDeg, -start * kDeg, &arc);
      arc.Reverse();
    }
    loop->Append(arc);
    return true;
  }
  if (type == 4) {
    SplineData s;
    for (const DxfGroup* g = r.begin; g != r.end; ++g) TakeSplineGroup(*g, 94, 42, &s);
    BezierChain spline;
    if (SplineToBezier(s, &spline)) loop->Append(spline);
    return true;
  }
  return false;
}

// An edge runs to the next edge type (72), the end of its boundary (97,
// unless a spline edge's fit data follows) or the next boundary.
const DxfGroup* EdgeEnd(const DxfGroup* g, const DxfGroup* end, int type) {
  for (; g != end; ++g) {
    if (g->code == 72 || g->code == 92 || g->code == 0 || EndsBoundaries(g->code)) break;
    if (g->code == 97) {
      const bool fitData = type == 4 && g + 1 != end && (g[1].code == 11 || g[1].code == 12 || g[1].code == 13);
      if (!fitData) break;
    }
  }
  return g;
}

}  // namespace

void DxfReader::ConvertHatch(DxfRange e, const DxfPlacement& at) {
  const DxfGroup* g = FindGroup(e, 91);
  if (!g) return Note("HATCH without boundaries", e.begin);
  std::vector<BezierChain> loops;
  bool unknownEdge = false;
  ++g;
  while (g != e.end && !EndsBoundaries(g->code)) {
    if (g->code != 92) {
      ++g;
      continue;
    }
    int flags = 0;
    ParseInt(g->value, &flags);
    ++g;
    BezierChain loop;
    bool ok = true;
    if (flags & 2) {
      g = ReadPolylineLoop(g, e.end, &loop);
    } else {
      while (g != e.end && (g->code == 93 || g->code == 72)) {
        if (g->code == 93) {
          ++g;
          continue;
        }
        int type = 0;
        ParseInt(g->value, &type);
        const DxfGroup* stop = EdgeEnd(g + 1, e.end, type);
        if (!ReadEdge(type, {g + 1, stop}, &loop)) ok = false;
        g = stop;
      }
    }
    // The source boundary objects of an associative hatch.
    while (g != e.end && (g->code == 97 || g->code == 330)) ++g;
    if (!ok) {
      unknownEdge = true;
      continue;
    }
    loop.Close();
    if (loop.nodeCount() >= 2) loops.push_back(std::move(loop));
  }
  if (unknownEdge) Note("hatch boundary with an unknown edge type dropped", e.begin);
  double z = 1.0;
  if (ReadReal(e, 230, &z) && z < 0.0) {
    for (BezierChain& loop : loops) loop.MirrorX();
  }
  if (loops.empty()) return Note("HATCH without a usable boundary", e.begin);
  AddPath(loops, true, StyleOf(e, at), at, e.begin);
}

void DxfReader::ConvertMLine(DxfRange e, const DxfPlacement& at) {
  constexpr size_t kMaxElements = 16;
  struct Vertex {
    DxfPoint at, direction, miter{0.0, 1.0};
    std::vector<double> offsets;
  };
  std::vector<Vertex> vertices;
  double scale = 1.0;
  int justification = 0, flags = 0;
  bool expectOffset = false;
  for (const DxfGroup* g = e.begin + 1; g != e.end; ++g) {
    double v = 0.0;
    if (!ParseReal(g->value, &v)) continue;
    switch (g->code) {
      case 40: if (vertices.empty()) scale = v; break;
      case 70: ParseInt(g->value, &justification); break;
      case 71: ParseInt(g->value, &flags); break;
      case 11: vertices.push_back({{v, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {}}); break;
      case 21: if (!vertices.empty()) vertices.back().at.y = v; break;
      case 12: if (!vertices.empty()) vertices.back().direction.x = v; break;
      case 22: if (!vertices.empty()) vertices.back().direction.y = v; break;
      case 13: if (!vertices.empty()) vertices.back().miter.x = v; break;
      case 23: if (!vertices.empty()) vertices.back().miter.y = v; break;
      case 74: expectOffset = true; break;
      case 41:
        // The first parameter of each element is its offset along the miter.
        if (expectOffset && !vertices.empty() && vertices.back().offsets.size() < kMaxElements) {
          vertices.back().offsets.push_back(v);
        }
        expectOffset = false;
        break;
      default: break;
    }
  }
  if (vertices.size() < 2) return Note("MLINE with fewer than two vertices", e.begin);
  // Without element parameters: two lines a scale apart, placed by the
  // justification, with the miter stretched to keep their distance.
  size_t elements = 0;
  for (const Vertex& v : vertices) elements = std::max(elements, v.offsets.size());
  const bool fromFile = elements > 0;
  if (!fromFile) elements = 2;
  const double a = justification == 1 ? scale / 2 : justification == 2 ? scale : 0.0;
  std::vector<BezierChain> lines(elements);
  for (const Vertex& v : vertices) {
    double stretch = 1.0;
    if (!fromFile) {
      const double len = std::hypot(v.direction.x, v.direction.y), mlen = std::hypot(v.miter.x, v.miter.y);
      const double sine = len > 0 && mlen > 0 ? std::fabs(v.direction.x * v.miter.y - v.direction.y * v.miter.x) / (len * mlen) : 1.0;
      stretch = sine >= 1e-8 ? 1.0 / sine : 1.0;
    }
    for (size_t k = 0; k < elements; ++k) {
      double offset = 0.0;
      if (fromFile) {
        offset = k < v.offsets.size() ? v.offsets[k] : (v.offsets.empty() ? 0.0 : v.offsets.back());
      } else {
        offset = (k == 0 ? a : a - scale) * stretch;
      }
      lines[k].LineTo({v.at.x + v.miter.x * offset, v.at.y + v.miter.y * offset});
    }
  }
  if (flags & 2) {
    for (BezierChain& line : lines) line.Close();
  }
  AddPath(lines, false, StyleOf(e, at), at, e.begin);
}

}  // namespace zel
