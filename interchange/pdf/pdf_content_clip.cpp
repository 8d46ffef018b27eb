// Geometry on finished point lists: bounds, upright rectangles, cutting to
// a rectangular clip, and non-zero fills recast for the even-odd painter.
#include <algorithm>
#include <cmath>

#include "interchange/pdf/pdf_content_p.h"

namespace zel::pdf {

namespace {

using Poly = std::vector<PointF>;

Poly Flatten(const std::vector<PointF>& pts, int steps) { return FlattenPointList<PointF>(pts, steps); }

// A polyline in the lists' control order.
std::vector<PointF> Linear(const Poly& poly) {
  // For n points the result has 2 + 3 * (n - 1) entries, 8 for three points: each segment repeats
  // its end points in the handle places, so it stays straight.
  std::vector<PointF> out;
  for (size_t i = 0; i < poly.size(); ++i) {
    if (i == 0) out.insert(out.end(), {poly[0], poly[0]});
    else out.insert(out.end(), {poly[i - 1], poly[i], poly[i]});
  }
  return out;
}

// Sutherland-Hodgman against one edge of the rectangle.
template <class InsideFn, class CutFn>
Poly ClipEdge(const Poly& in, InsideFn inside, CutFn cut) {
  Poly out;
  for (size_t i = 0; i < in.size(); ++i) {
    // The last point pairs with the first, so the polygon is treated as closed; an empty input
    // returns empty without reaching the modulo.
    const PointF a = in[i], b = in[(i + 1) % in.size()];
    const bool ia = inside(a), ib = inside(b);
    if (ia) out.push_back(a);
    // A crossing adds the cut point: after a when a is inside, or ahead of the inside run that b
    // starts on the next step.
    if (ia != ib) out.push_back(cut(a, b));
  }
  return out;
}

PointF AtX(PointF a, PointF b, double x) {
  // Called only with a and b on opposite sides of x, so b.x differs from a.x.
  const double t = (x - a.x) / (b.x - a.x);
  return {float(x), float(a.y + t * (b.y - a.y))};
}
PointF AtY(PointF a, PointF b, double y) {
  const double t = (y - a.y) / (b.y - a.y);
  return {float(a.x + t * (b.x - a.x)), float(y)};
}



}  // namespace

Rect BoundsOf(const std::vector<std::vector<PointF>>& lists) {
  // Empty input returns this inverted rectangle, with x0 above x1.
  Rect r{1e30, 1e30, -1e30, -1e30};
  for (const auto& l : lists)
    for (PointF p : l) {
      r.x0 = std::min(r.x0, double(p.x));
      r.y0 = std::min(r.y0, double(p.y));
      r.x1 = std::max(r.x1, double(p.x));
      r.y1 = std::max(r.y1, double(p.y));
    }
  return r;
}

bool AsUprightRect(const std::vector<std::vector<PointF>>& lists, Rect* r) {
  // Only a single contour can be taken as an upright rectangle.
  if (lists.size() != 1) return false;
  const Poly poly = Flatten(lists[0], 1);
  // Four corners, or five when the contour returns to its start; the fifth must match the first
  // exactly.
  if (poly.size() < 4 || poly.size() > 5) return false;
  if (poly.size() == 5 && (poly[4].x != poly[0].x || poly[4].y != poly[0].y)) return false;
  *r = BoundsOf(lists);
  for (size_t i = 0; i < 4; ++i) {
    const PointF a = poly[i], b = poly[(i + 1) % 4];
    // Each side must be level or upright within 0.001: (0, 0) to (10, 0.0005) passes as level.
    if (std::fabs(a.x - b.x) > 1e-3 && std::fabs(a.y - b.y) > 1e-3) return false;
  }
  // Curved sides would have shown as handles off the anchors.
  for (PointF p : lists[0])
    if (p.x < r->x0 || p.x > r->x1 || p.y < r->y0 || p.y > r->y1) return false;
  return true;
}

bool DashPieces(const std::vector<std::vector<PointF>>& lists, const std::vector<double>& dash, double phase,
                size_t maxPieces, std::vector<std::vector<PointF>>* out) {
  out->clear();
  double period = 0;
  for (double d : dash) period += d;
  // An empty dash or a period that is zero, negative or not a number makes no pieces and returns
  // false.
  if (!(period > 1e-6)) return false;
  // An odd count repeats once more, so that on and off alternate.
  std::vector<double> runs = dash;
  // [2, 1, 4] becomes [2, 1, 4, 2, 1, 4], so every even k is a drawn run.
  if (runs.size() % 2) runs.insert(runs.end(), dash.begin(), dash.end());
  for (const auto& l : lists) {
    const Poly p = Flatten(l, 16);
    // The phase restarts with every contour.
    size_t k = 0;
    // The phase is reduced modulo the whole runs cycle, twice the period for an odd count, then
    // walked run by run to find the starting run k and how far into it.
    double left = std::fmod(std::fabs(phase), period * (runs.size() / dash.size()));
    while (left >= runs[k]) {
      left -= runs[k];
      k = (k + 1) % runs.size();
    }
    double remain = runs[k] - left;
    Poly piece;
    // A contour that starts inside a drawn run opens its first piece at its first point.
    if (k % 2 == 0) piece.push_back(p.empty() ? PointF{} : p[0]);
    for (size_t i = 0; i + 1 < p.size(); ++i) {
      PointF a = p[i];
      const PointF b = p[i + 1];
      double len = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
      // Each time the current run ends inside the segment, the segment is cut there: dash [3, 1]
      // along a 10-long line gives pieces 0 to 3, 4 to 7 and 8 to 10.
      while (len > remain) {
        const double t = remain / len;
        const PointF m{float(a.x + t * (b.x - a.x)), float(a.y + t * (b.y - a.y))};
        if (k % 2 == 0) {
          piece.push_back(m);
          if (piece.size() >= 2) out->push_back(Linear(piece));
          if (out->size() > maxPieces) return false;
          piece.clear();
        } else {
          piece.assign(1, m);
        }
        len -= remain;
        a = m;
        k = (k + 1) % runs.size();
        remain = runs[k];
        // Projects the pieces still to come on this segment and gives up once the total would pass
        // twice maxPieces, so a tiny dash on a long line stops early.
        if (out->size() + (len / period) * double(runs.size()) > double(maxPieces) * 2) return false;
      }
      remain -= len;
      if (k % 2 == 0) piece.push_back(b);
    }
    if (k % 2 == 0 && piece.size() >= 2) out->push_back(Linear(piece));
  }
  return out->size() <= maxPieces;
}

std::vector<std::vector<PointF>> ClipFilled(const std::vector<std::vector<PointF>>& lists, const Rect& r) {
  std::vector<std::vector<PointF>> out;
  for (const auto& l : lists) {
    // Each contour is cut against x0, x1, y0 and y1 in turn; one that keeps fewer than three
    // points is dropped.
    Poly p = Flatten(l, 16);
    p = ClipEdge(p, [&](PointF q) { return q.x >= r.x0; }, [&](PointF a, PointF b) { return AtX(a, b, r.x0); });
    p = ClipEdge(p, [&](PointF q) { return q.x <= r.x1; }, [&](PointF a, PointF b) { return AtX(a, b, r.x1); });
    p = ClipEdge(p, [&](PointF q) { return q.y >= r.y0; }, [&](PointF a, PointF b) { return AtY(a, b, r.y0); });
    p = ClipEdge(p, [&](PointF q) { return q.y <= r.y1; }, [&](PointF a, PointF b) { return AtY(a, b, r.y1); });
    if (p.size() < 3) continue;
    // Repeating the first point closes the result.
    p.push_back(p[0]);
    out.push_back(Linear(p));
  }
  return out;
}

std::vector<std::vector<PointF>> ClipStroked(const std::vector<std::vector<PointF>>& lists, const Rect& r) {
  std::vector<std::vector<PointF>> out;
  for (const auto& l : lists) {
    const Poly p = Flatten(l, 16);
    Poly piece;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
      // Liang-Barsky on one straight piece.
      const double x0 = p[i].x, y0 = p[i].y, dx = p[i + 1].x - x0, dy = p[i + 1].y - y0;
      double t0 = 0, t1 = 1;
      bool visible = true;
      // Each row is (p, q) for one edge; p zero means the segment runs parallel to that edge, and
      // q below zero then puts it wholly outside. With a clip from x 0 to 10, the segment (-5, 5)
      // to (5, 5) gets t0 = 0.5 from the left edge and keeps (0, 5) to (5, 5).
      const double pq[4][2] = {{-dx, x0 - r.x0}, {dx, r.x1 - x0}, {-dy, y0 - r.y0}, {dy, r.y1 - y0}};
      for (const auto& e : pq) {
        if (e[0] == 0) {
          if (e[1] < 0) visible = false;
        } else {
          const double t = e[1] / e[0];
          if (e[0] < 0) t0 = std::max(t0, t);
          else t1 = std::min(t1, t);
        }
      }
      if (!visible || t0 > t1) {
        if (piece.size() >= 2) out.push_back(Linear(piece));
        piece.clear();
        continue;
      }
      const PointF a{float(x0 + t0 * dx), float(y0 + t0 * dy)}, b{float(x0 + t1 * dx), float(y0 + t1 * dy)};
      // A visible part that does not start where the last one ended, as after leaving and
      // re-entering, begins a new piece.
      if (piece.empty() || piece.back().x != a.x || piece.back().y != a.y) {
        if (piece.size() >= 2) out.push_back(Linear(piece));
        piece.assign(1, a);
      }
      piece.push_back(b);
      // Leaving the rectangle before the end of the segment closes the piece.
      if (t1 < 1) {
        out.push_back(Linear(piece));
        piece.clear();
      }
    }
    if (piece.size() >= 2) out.push_back(Linear(piece));
  }
  return out;
}

}  // namespace zel::pdf
