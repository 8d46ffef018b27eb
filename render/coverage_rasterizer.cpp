#include "render/coverage_rasterizer.h"

#include <algorithm>
#include <cmath>

namespace zel {

namespace {

constexpr int kS = CoverageRasterizer::kSubRows;

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Where x runs linearly from a to b (a <= b) down a row: the row's mean of
// max(0, u - x). Its differences between whole u give the part of each pixel
// column right of the edge.
double MeanBeyond(double u, double a, double b) {
  if (u <= a) return 0.0;
  if (u >= b) return u - (a + b) * 0.5;
  return (u - a) * (u - a) / (2.0 * (b - a));
}

// Adds weight times the part of each pixel column right of an edge running
// from xa at the top of a row to xb at its bottom, measured from the first
// column of cells (both at least 0, and less than the columns there are).
// Rounded as a running total, the whole weight is added exactly, so the edges
// opening and closing a span cancel to the right of it. Gives the first and
// last column changed before the one that takes the remainder.
void AddAreaToRow(int32_t* cells, double xa, double xb, int32_t weight, int64_t& c0, int64_t& c1) {
  const double a = std::min(xa, xb), b = std::max(xa, xb);
  c0 = int64_t(a);
  c1 = int64_t(b);
  auto rounded = [](double v) { return int32_t(v >= 0 ? v + 0.5 : v - 0.5); };
  int32_t before = 0;
  if (c0 == c1) {
    // Within one column: right of the edge lies the column's end less the
    // edge's mean position.
    before = rounded(weight * (double(c0) + 1.0 - (a + b) * 0.5));
    cells[c0] += before;
  } else {
    double meanBefore = MeanBeyond(double(c0), a, b);
    for (int64_t c = c0; c <= c1; ++c) {
      const double mean = MeanBeyond(double(c) + 1.0, a, b);
      const int32_t upTo = rounded(weight * (mean - meanBefore));
      cells[c] += upTo - before;
      before = upTo;
      meanBefore = mean;
    }
  }
  cells[c1 + 1] += weight - before;
}

}  // namespace

bool IsConvexContour(const PointD* p, size_t n) {
  int turn = 0, changes = 0, firstDy = 0, lastDy = 0;
  for (size_t i = 0; i < n; ++i) {
    const PointD a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
    const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    if (cross != 0) {
      const int s = cross > 0 ? 1 : -1;
      if (turn != 0 && s != turn) return false;
      turn = s;
    } else if (!(cross == 0) || (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) < 0) {
      return false;  // not a number, or a turn back
    }
    const int dy = b.y > a.y ? 1 : b.y < a.y ? -1 : 0;
    if (dy == 0) continue;
    if (firstDy == 0) firstDy = dy;
    else if (dy != lastDy) ++changes;
    lastDy = dy;
  }
  if (lastDy != 0 && lastDy != firstDy) ++changes;
  return turn != 0 && changes <= 2;
}

void CoverageRasterizer::Reset(const IntRect& clip) {
  clip_ = clip;
  edges_.clear();
  contours_ = 0;
  convex_ = true;
  minX_ = HUGE_VAL;
  maxX_ = -HUGE_VAL;
}

void CoverageRasterizer::AddEdge(PointD a, PointD b) {
  convex_ = false;  // an edge alone: the polygon it belongs to is unknown
  AddEdgeOf(a, b);
}

void CoverageRasterizer::AddEdgeOf(PointD a, PointD b) {
  int dir;
  if (!OrientDownwards(a, b, dir)) return;
  // Sub-rows whose centre (j + 0.5) / kS lies in [a.y, b.y), within the
  // clip; held there as doubles before becoming integers.
  const double top = double(clip_.top) * kS, bottom = double(clip_.bottom) * kS;
  const double first = std::clamp(std::ceil(a.y * kS - 0.5), top, bottom);
  const double end = std::clamp(std::ceil(b.y * kS - 0.5), top, bottom);
  if (!(first < end)) return;
  const double slope = (b.x - a.x) / (b.y - a.y);
  Edge e;
  e.first = int64_t(first);
  e.end = int64_t(end);
  e.dxdy = slope / kS;
  e.x = a.x + ((first + 0.5) / kS - a.y) * slope;
  e.dir = dir;
  edges_.push_back(e);
}

void CoverageRasterizer::AddPolygon(const PointD* p, size_t n) {
  if (n < 2) return;
  const size_t before = edges_.size();
  for (size_t i = 0; i < n; ++i) AddEdgeOf(p[i], p[i + 1 == n ? 0 : i + 1]);
  if (edges_.size() == before) return;  // covers nothing within the clip
  convex_ = ++contours_ == 1 && convex_ && WithinColumns(p, n) && IsConvexContour(p, n);
}

void CoverageRasterizer::AddBand(const PointD* a, size_t n, const PointD* b, size_t m) {
  const bool first = contours_ == 0 && convex_;
  AddPolygon(a, n);
  AddPolygon(b, m);
  convex_ = first && contours_ == 2 && WithinColumns(a, n) && WithinColumns(b, m) && IsConvexContour(a, n) &&
            IsConvexContour(b, m);
}

// Whether the points lie within the clip's columns (false for not-a-number
// too); notes the columns they span.
bool CoverageRasterizer::WithinColumns(const PointD* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (!(p[i].x >= clip_.left && p[i].x <= clip_.right)) return false;
    minX_ = std::min(minX_, p[i].x);
    maxX_ = std::max(maxX_, p[i].x);
  }
  return true;
}

void CoverageRasterizer::AddRun(double x0, double x1) {
  const double left = clip_.left, right = clip_.right;
  x0 = std::clamp(x0, left, right);
  x1 = std::clamp(x1, left, right);
  // Both are at least 0 here, so adding a half and truncating rounds.
  const int64_t f0 = int64_t((x0 - left) * 256.0 + 0.5), f1 = int64_t((x1 - left) * 256.0 + 0.5);
  if (f0 >= f1) return;
  const int64_t a = f0 >> 8, b = f1 >> 8;
  const int32_t fa = int32_t(f0 & 255), fb = int32_t(f1 & 255);
  // Pixel a gets 256 - fa, the pixels after it 256 each, pixel b only fb.
  cells_[size_t(a)] += 256 - fa;
  cells_[size_t(a) + 1] += fa;
  cells_[size_t(b)] -= 256 - fb;
  cells_[size_t(b) + 1] -= fb;
  touchedLo_ = std::min(touchedLo_, a);
  touchedHi_ = std::max(touchedHi_, b + 1);
}

void CoverageRasterizer::AddArea(double xa, double xb, int32_t weight) {
  int64_t c0, c1;
  AddAreaToRow(cells_.data(), xa - clip_.left, xb - clip_.left, weight, c0, c1);
  touchedLo_ = std::min(touchedLo_, c0);
  touchedHi_ = std::max(touchedHi_, c1 + 1);
}

// Sub-rows first .. first + count - 1 in one step when that is exact: no
// edge starts or ends among them, no two cross and none leaves the clip
// sideways. Then the rule pairs the same edges all the way down, and each
// pixel takes the area between them. False, with nothing added, otherwise.
bool CoverageRasterizer::TakeWhole(int64_t first, int count, bool evenOdd) {
  const int64_t end = first + count;
  if (next_ < edges_.size() && edges_[next_].first < end) return false;
  const double left = clip_.left, right = clip_.right;
  double lastTop = -HUGE_VAL, lastBottom = -HUGE_VAL;
  for (const Edge& e : active_) {
    if (e.first > first || e.end < end) return false;
    // e.x lies at the centre of the first sub-row, half a sub-row down.
    const double xTop = e.x - 0.5 * e.dxdy, xBottom = xTop + count * e.dxdy;
    if (xTop < lastTop || xBottom < lastBottom) return false;  // a crossing
    const double lo = std::min(xTop, xBottom), hi = std::max(xTop, xBottom);
    if ((lo < left && hi > left) || (lo < right && hi > right)) return false;
    lastTop = xTop;
    lastBottom = xBottom;
  }
  int winding = 0;
  for (const Edge& e : active_) {
    const int before = winding;
    winding = evenOdd ? (winding ^ 1) : winding + e.dir;
    if ((before == 0) == (winding == 0)) continue;
    const int32_t w = (before == 0 ? 256 : -256) * count;
    const double xTop = e.x - 0.5 * e.dxdy, xBottom = xTop + count * e.dxdy;
    if (std::max(xTop, xBottom) <= left) {
      // Wholly left of the clip: every column of the clip lies right of it.
      cells_[0] += w;
      touchedLo_ = std::min<int64_t>(touchedLo_, 0);
      touchedHi_ = std::max<int64_t>(touchedHi_, 0);
    } else if (std::min(xTop, xBottom) < right) {
      AddArea(xTop, xBottom, w);
    } else {
      // Wholly right of the clip: the span it closes runs to the last column.
      touchedHi_ = std::max<int64_t>(touchedHi_, int64_t(clip_.right) - clip_.left);
    }
  }
  for (Edge& e : active_) e.x += count * e.dxdy;
  return true;
}

void CoverageRasterizer::FlushRow(int row, std::vector<CoverageSpan>& out) {
  if (touchedLo_ > touchedHi_) return;
  const int64_t width = int64_t(clip_.right) - clip_.left;
  const int64_t last = std::min(touchedHi_, width - 1);
  int32_t acc = 0;
  for (int64_t i = touchedLo_; i <= last;) {
    acc += cells_[size_t(i)];
    cells_[size_t(i)] = 0;
    // Up to the next change the coverage stays the same: one span.
    int64_t j = i + 1;
    while (j <= last && cells_[size_t(j)] == 0) ++j;
    const int32_t c = std::clamp(acc, 0, kFullCover);
    const uint8_t cover = uint8_t((c * 255 + kFullCover / 2) / kFullCover);
    if (cover > 0) {
      if (!out.empty() && out.back().y == row && out.back().coverage == cover &&
          out.back().x + out.back().length == int(clip_.left + i)) {
        out.back().length += int(j - i);
      } else {
        out.push_back({int(clip_.left + i), row, int(j - i), cover});
      }
    }
    i = j;
  }
  for (int64_t i = last + 1; i <= touchedHi_ + 1 && i < int64_t(cells_.size()); ++i) cells_[size_t(i)] = 0;
  touchedLo_ = INT64_MAX;
  touchedHi_ = -1;
}

// One convex contour or band: each edge adds its area row by row into cells
// of the contour's own rows and columns; summed from the left they give the
// coverage. False, with nothing added, when those cells would be too many.
bool CoverageRasterizer::SweepByArea(std::vector<CoverageSpan>& out) {
  int64_t firstRow = INT64_MAX, lastRow = INT64_MIN;
  for (const Edge& e : edges_) {
    firstRow = std::min(firstRow, FloorDiv(e.first, kS));
    lastRow = std::max(lastRow, FloorDiv(e.end - 1, kS));
  }
  const double left = std::floor(minX_);
  const int64_t columns = int64_t(std::floor(maxX_) - left) + 1;
  const int64_t stride = columns + 2, rows = lastRow - firstRow + 1;
  if (rows * stride > (int64_t(1) << 16)) return false;
  grid_.assign(size_t(rows * stride), 0);
  const double limit = double(columns) - 1e-9;
  for (const Edge& e : edges_) {
    double x = std::clamp(e.x - 0.5 * e.dxdy - left, 0.0, limit);
    for (int64_t j = e.first; j < e.end;) {
      const int64_t row = FloorDiv(j, kS), stop = std::min(e.end, (row + 1) * kS);
      const double next = std::clamp(x + double(stop - j) * e.dxdy, 0.0, limit);
      int64_t c0, c1;
      AddAreaToRow(grid_.data() + (row - firstRow) * stride, x, next, int32_t(256 * (stop - j)) * e.dir, c0, c1);
      x = next;
      j = stop;
    }
  }
  for (int64_t r = 0; r < rows; ++r) {
    const int32_t* cells = grid_.data() + r * stride;
    const int row = int(firstRow + r);
    int32_t acc = 0;
    for (int64_t i = 0; i <= columns;) {
      acc += cells[i];
      // Up to the next change the coverage stays the same: one span.
      int64_t j = i + 1;
      while (j <= columns && cells[j] == 0) ++j;
      const int32_t c = std::min(acc < 0 ? -acc : acc, kFullCover);
      const uint8_t cover = uint8_t((c * 255 + kFullCover / 2) / kFullCover);
      if (cover > 0) {
        const int x = int(left) + int(i);
        if (!out.empty() && out.back().y == row && out.back().coverage == cover &&
            out.back().x + out.back().length == x) {
          out.back().length += int(j - i);
        } else {
          out.push_back({x, row, int(j - i), cover});
        }
      }
      i = j;
    }
  }
  return true;
}

void CoverageRasterizer::Sweep(FillRule rule, std::vector<CoverageSpan>& out) {
  if (edges_.empty() || clip_.left >= clip_.right || clip_.top >= clip_.bottom) return;
  if (convex_ && contours_ > 0 && SweepByArea(out)) return;
  std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.first < b.first; });
  // Every sweep leaves the cells it touched at zero again.
  const size_t cellCount = size_t(int64_t(clip_.right) - clip_.left) + 2;
  if (cells_.size() != cellCount) cells_.assign(cellCount, 0);
  touchedLo_ = INT64_MAX;
  touchedHi_ = -1;
  active_.clear();
  const bool evenOdd = rule == FillRule::kEvenOdd;
  next_ = 0;
  int64_t firstEnd = INT64_MAX;  // the earliest end of an active edge
  int64_t row = FloorDiv(edges_[0].first, kS);
  while (next_ < edges_.size() || !active_.empty()) {
    if (active_.empty()) row = std::max(row, FloorDiv(edges_[next_].first, kS));
    for (int64_t j = row * kS; j < (row + 1) * kS; ++j) {
      if (j >= firstEnd) {
        // Some edge has ended: drop those, and find the next to end.
        size_t keep = 0;
        firstEnd = INT64_MAX;
        for (size_t i = 0; i < active_.size(); ++i) {
          if (active_[i].end <= j) continue;
          firstEnd = std::min(firstEnd, active_[i].end);
          active_[keep++] = active_[i];
        }
        active_.resize(keep);
      }
      while (next_ < edges_.size() && edges_[next_].first <= j) {
        firstEnd = std::min(firstEnd, edges_[next_].end);
        active_.push_back(edges_[next_++]);
      }
      if (active_.empty()) continue;
      // Insertion sort: the order changes little from one sub-row to the next.
      for (size_t i = 1; i < active_.size(); ++i) {
        if (!(active_[i - 1].x > active_[i].x)) continue;
        Edge e = active_[i];
        size_t k = i;
        for (; k > 0 && active_[k - 1].x > e.x; --k) active_[k] = active_[k - 1];
        active_[k] = e;
      }
      // The sub-rows up to the next edge's start or end, within this row, at
      // once where that is exact.
      int64_t stop = std::min(firstEnd, (row + 1) * kS);
      if (next_ < edges_.size()) stop = std::min(stop, edges_[next_].first);
      if (stop - j >= 2 && TakeWhole(j, int(stop - j), evenOdd)) {
        j = stop - 1;
        continue;
      }
      int winding = 0;
      double start = 0.0;
      for (Edge& e : active_) {
        const int before = winding;
        winding = evenOdd ? (winding ^ 1) : winding + e.dir;
        if (before == 0 && winding != 0) {
          start = e.x;
        } else if (before != 0 && winding == 0) {
          AddRun(start, e.x);
        }
        e.x += e.dxdy;
      }
    }
    FlushRow(int(row), out);
    ++row;
  }
}

}  // namespace zel
