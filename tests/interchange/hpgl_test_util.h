// Helpers of the plotter file tests: reading programs from strings, the
// contours of what was read, and comparing line pictures by their ink.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "../picture/magick.h"
#include "interchange/hpgl/hpgl_reader.h"
#include "model/drawing.h"
#include "render/page_bitmap.h"

namespace zel::hpgltest {

using Contour = std::vector<PointF>;

// The anchors of every contour of every shape, in drawing order.
inline std::vector<Contour> ContoursOf(const Drawing& d) {
  std::vector<Contour> out;
  for (int i = 0; i < d.Count(); ++i) {
    for (const SubPath& sub : d.GetShape(i)->path()->subPaths) {
      Contour c;
      for (const PathNode& n : sub) c.push_back(n.anchor);
      out.push_back(c);
    }
  }
  return out;
}

// Plotter-unit contours (y up) as the reader must place them: a quarter of
// a unit per mm/10, y down, the whole centred on the origin.
inline std::vector<Contour> Expected(const std::vector<Contour>& plotter) {
  RectF b = EmptyUnionStart();
  std::vector<Contour> out = plotter;
  for (Contour& c : out) {
    for (PointF& p : c) {
      p = {p.x * 0.25f, -p.y * 0.25f};
      GrowBy(b, p);
    }
  }
  const float cx = (b.xmin + b.xmax) / 2, cy = (b.ymin + b.ymax) / 2;
  for (Contour& c : out) {
    for (PointF& p : c) p = {p.x - cx, p.y - cy};
  }
  return out;
}

inline ::testing::AssertionResult SameContours(const std::vector<Contour>& actual, const std::vector<Contour>& expected,
                                               float tolerance = 1e-3f) {
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << actual.size() << " contours, expected " << expected.size();
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i].size() != expected[i].size())
      return ::testing::AssertionFailure()
             << "contour " << i << " has " << actual[i].size() << " points, expected " << expected[i].size();
    for (size_t j = 0; j < actual[i].size(); ++j) {
      const PointF a = actual[i][j], e = expected[i][j];
      if (std::fabs(a.x - e.x) > tolerance || std::fabs(a.y - e.y) > tolerance)
        return ::testing::AssertionFailure() << "contour " << i << " point " << j << " is (" << a.x << ", " << a.y
                                             << "), expected (" << e.x << ", " << e.y << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// --- Ink comparison -------------------------------------------------------------

// The non-white pixels of a picture, cropped to their bounding box.
struct Ink {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> on;
  bool at(int x, int y) const { return on[size_t(y) * size_t(width) + size_t(x)] != 0; }
};

// rgb: 8-bit samples, top row first.
inline Ink InkOf(int width, int height, const std::vector<uint8_t>& rgb) {
  auto ink = [&](int x, int y) {
    const uint8_t* p = rgb.data() + 3 * (size_t(y) * size_t(width) + size_t(x));
    return std::min({p[0], p[1], p[2]}) < 200;
  };
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!ink(x, y)) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  Ink out;
  if (x1 < 0) return out;
  out.width = x1 - x0 + 1;
  out.height = y1 - y0 + 1;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) out.on.push_back(ink(x, y) ? 1 : 0);
  return out;
}

// Our rendering of page 0 at `pixelsPerUnit` pixels per mm/10.
inline Ink RenderedInk(const Drawing& d, double pixelsPerUnit) {
  const RectF b = d.PageBounds(0);
  const int w = RoundToInt((b.xmax - b.xmin) * pixelsPerUnit) + 3;
  const int h = RoundToInt((b.ymax - b.ymin) * pixelsPerUnit) + 3;
  std::unique_ptr<DibImage> dib = RenderPageToBitmap(d, w, h, false, 0);
  if (!dib) return {};
  const test::RgbPicture p = test::FromDib(*dib);
  return InkOf(p.width, p.height, p.rgb);
}

// Share of a's ink with no ink of b within `radius` pixels, b stretched onto
// a's box.
inline double UnmatchedShare(const Ink& a, const Ink& b, int radius) {
  size_t total = 0, unmatched = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (!a.at(x, y)) continue;
      ++total;
      const int bx = a.width > 1 ? int(std::lround(double(x) * (b.width - 1) / (a.width - 1))) : 0;
      const int by = a.height > 1 ? int(std::lround(double(y) * (b.height - 1) / (a.height - 1))) : 0;
      bool found = false;
      for (int dy = -radius; dy <= radius && !found; ++dy) {
        for (int dx = -radius; dx <= radius && !found; ++dx) {
          const int px = bx + dx, py = by + dy;
          found = px >= 0 && py >= 0 && px < b.width && py < b.height && b.at(px, py);
        }
      }
      unmatched += found ? 0 : 1;
    }
  }
  return total ? double(unmatched) / double(total) : 1.0;
}

// The two pictures draw the same lines at the same scale: ink boxes within
// `sizeTolerance` pixels of each other, and at most `share` of either's ink
// farther than `radius` pixels from the other's.
inline ::testing::AssertionResult SameInk(const Ink& ours, const Ink& theirs, int sizeTolerance, int radius,
                                          double share) {
  if (ours.on.empty() || theirs.on.empty()) return ::testing::AssertionFailure() << "a picture has no ink";
  if (std::abs(ours.width - theirs.width) > sizeTolerance || std::abs(ours.height - theirs.height) > sizeTolerance)
    return ::testing::AssertionFailure() << "ink box " << ours.width << " x " << ours.height << ", the peer's "
                                         << theirs.width << " x " << theirs.height << " (tolerance " << sizeTolerance
                                         << " px)";
  const double a = UnmatchedShare(ours, theirs, radius), b = UnmatchedShare(theirs, ours, radius);
  if (a > share || b > share)
    return ::testing::AssertionFailure() << "unmatched ink: ours " << a * 100 << "%, the peer's " << b * 100
                                         << "% (limit " << share * 100 << "% beyond " << radius << " px)";
  return ::testing::AssertionSuccess() << "unmatched ink " << a * 100 << "% and " << b * 100 << "%";
}

}  // namespace zel::hpgltest
