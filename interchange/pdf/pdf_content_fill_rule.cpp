// Non-zero fills for a painter that fills even-odd. Contours that only nest
// keep their curves: a contour is dropped when the same area lies filled on
// both of its sides. Contours that cross (themselves or each other) are cut
// where they cross; the pieces with filled area on one side only form the
// outline of the filled area, traced into closed polygons that paint the
// same under either rule.
#include <algorithm>
#include <cmath>
#include <map>

#include "interchange/pdf/pdf_content_p.h"

namespace zel::pdf {

namespace {

struct P {
  double x, y;
};
using Poly = std::vector<P>;

Poly Flatten(const std::vector<PointF>& pts, int steps) {
  Poly out = FlattenPointList<P>(pts, steps);
  // Closed: the last point repeats the first.
  while (out.size() > 1 && out.back().x == out[0].x && out.back().y == out[0].y) out.pop_back();
  return out;
}

int Winding(const std::vector<Poly>& polys, P p) {
  int w = 0;
  for (const Poly& poly : polys) {
    for (size_t i = 0; i < poly.size(); ++i) {
      const P a = poly[i], b = poly[(i + 1) % poly.size()];
      const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
      if (a.y <= p.y) {
        if (b.y > p.y && side > 0) ++w;
      } else if (b.y <= p.y && side < 0) {
        --w;
      }
    }
  }
  return w;
}

// Where segments ab and cd meet, as parameters along each; false when they
// are parallel or miss.
bool Cross(P a, P b, P c, P d, double* t, double* u) {
  const double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y;
  const double den = rx * sy - ry * sx;
  if (std::fabs(den) < 1e-12) return false;
  *t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / den;
  *u = ((c.x - a.x) * ry - (c.y - a.y) * rx) / den;
  return *t > -1e-9 && *t < 1 + 1e-9 && *u > -1e-9 && *u < 1 + 1e-9;
}

struct Edge {
  P a, b;
};

}  // namespace

bool NonZeroAsEvenOdd(std::vector<std::vector<PointF>>* lists) {
  if (lists->empty()) return true;
  std::vector<Poly> polys;
  size_t total = 0;
  for (const auto& l : *lists) {
    polys.push_back(Flatten(l, 8));
    total += polys.back().size();
  }
  if (total > 3000) return lists->size() < 2;  // too large to look into; one contour paints the same mostly

  // Every edge, cut where another edge crosses it.
  std::vector<Edge> edges;
  bool crossing = false;
  struct Ref {
    size_t poly, index;
    double x0, y0, x1, y1;  // the edge's bounds, to pass over most pairs cheaply
  };
  std::vector<Ref> refs;
  for (size_t p = 0; p < polys.size(); ++p) {
    for (size_t i = 0; i < polys[p].size(); ++i) {
      const P a = polys[p][i], b = polys[p][(i + 1) % polys[p].size()];
      refs.push_back({p, i, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
    }
  }
  for (const Ref& r : refs) {
    const Poly& pa = polys[r.poly];
    if (pa.size() < 2) continue;
    const P a = pa[r.index], b = pa[(r.index + 1) % pa.size()];
    std::vector<double> cuts;
    for (const Ref& o : refs) {
      if (o.x0 > r.x1 || o.x1 < r.x0 || o.y0 > r.y1 || o.y1 < r.y0) continue;
      const Poly& pc = polys[o.poly];
      if (pc.size() < 2 || (o.poly == r.poly && o.index == r.index)) continue;
      const P c = pc[o.index], d = pc[(o.index + 1) % pc.size()];
      double t = 0, u = 0;
      if (!Cross(a, b, c, d, &t, &u)) continue;
      const bool atEnds = (t < 1e-9 || t > 1 - 1e-9) && (u < 1e-9 || u > 1 - 1e-9);
      if (atEnds) continue;  // neighbours meeting at a corner
      if (t > 1e-9 && t < 1 - 1e-9) {
        cuts.push_back(t);
        crossing = true;
      }
    }
    std::sort(cuts.begin(), cuts.end());
    double from = 0;
    for (double t : cuts) {
      edges.push_back({{a.x + from * (b.x - a.x), a.y + from * (b.y - a.y)}, {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}});
      from = t;
    }
    edges.push_back({{a.x + from * (b.x - a.x), a.y + from * (b.y - a.y)}, b});
  }

  if (!crossing && polys.size() == 1) return true;  // one simple contour paints the same either way
  if (!crossing) {
    // Nested contours only: drop each contour with filled area on both sides.
    std::vector<std::vector<PointF>> kept;
    for (size_t i = 0; i < polys.size(); ++i) {
      const Poly& p = polys[i];
      if (p.size() < 3) continue;
      // Beside the middle of the longest edge, on both sides.
      size_t longest = 0;
      double best = -1;
      for (size_t k = 0; k < p.size(); ++k) {
        const P a = p[k], b = p[(k + 1) % p.size()];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len > best) best = len, longest = k;
      }
      const P a = p[longest], b = p[(longest + 1) % p.size()];
      if (best <= 0) continue;
      const double e = std::min(0.01, best * 0.01);
      const P m{(a.x + b.x) / 2, (a.y + b.y) / 2}, n{-(b.y - a.y) / best * e, (b.x - a.x) / best * e};
      const bool left = Winding(polys, {m.x + n.x, m.y + n.y}) != 0;
      const bool right = Winding(polys, {m.x - n.x, m.y - n.y}) != 0;
      if (left != right) kept.push_back(std::move((*lists)[i]));
    }
    *lists = std::move(kept);
    return true;
  }

  // The outline of the filled area: pieces with fill on one side only,
  // turned so that the fill lies on their left, joined end to start.
  std::vector<Edge> outline;
  for (const Edge& ed : edges) {
    const double len = std::hypot(ed.b.x - ed.a.x, ed.b.y - ed.a.y);
    if (len < 1e-9) continue;
    const double e = std::min(0.005, len * 0.01);
    const P m{(ed.a.x + ed.b.x) / 2, (ed.a.y + ed.b.y) / 2}, n{-(ed.b.y - ed.a.y) / len * e, (ed.b.x - ed.a.x) / len * e};
    const bool left = Winding(polys, {m.x + n.x, m.y + n.y}) != 0;
    const bool right = Winding(polys, {m.x - n.x, m.y - n.y}) != 0;
    if (left == right) continue;
    outline.push_back(left ? ed : Edge{ed.b, ed.a});
  }
  const auto key = [](P p) { return std::make_pair(std::llround(p.x * 1e4), std::llround(p.y * 1e4)); };
  std::multimap<std::pair<long long, long long>, size_t> starts;
  for (size_t i = 0; i < outline.size(); ++i) starts.emplace(key(outline[i].a), i);
  std::vector<bool> used(outline.size(), false);
  std::vector<std::vector<PointF>> out;
  for (size_t i = 0; i < outline.size(); ++i) {
    if (used[i]) continue;
    Poly loop;
    size_t at = i;
    while (!used[at]) {
      used[at] = true;
      loop.push_back(outline[at].a);
      size_t next = at;
      const auto range = starts.equal_range(key(outline[at].b));
      for (auto it = range.first; it != range.second; ++it)
        if (!used[it->second]) {
          next = it->second;
          break;
        }
      if (next == at) break;
      at = next;
    }
    if (loop.size() < 3) continue;
    std::vector<PointF> pts;
    const auto f = [](P p) { return PointF{float(p.x), float(p.y)}; };
    pts.insert(pts.end(), {f(loop[0]), f(loop[0])});
    for (size_t k = 1; k <= loop.size(); ++k) {
      const P q = loop[k % loop.size()];
      pts.insert(pts.end(), {f(loop[k - 1]), f(q), f(q)});
    }
    out.push_back(std::move(pts));
  }
  *lists = std::move(out);
  return true;
}

}  // namespace zel::pdf
