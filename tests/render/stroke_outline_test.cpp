// Pen outlines for antialiased drawing. A round pen with round caps and
// joins covers exactly the points within half its width of the polyline, so
// the reference samples that distance; the outline traces its arcs with
// chords at most 1/32 pixel inside, which bounds the difference.
#include "render/stroke_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace zel {
namespace {

const IntRect kClip{0, 0, 24, 20};

std::vector<int> Stroke(const std::vector<PointD>& path, bool closed, double width) {
  CoverageRasterizer r;
  r.Reset(kClip);
  StrokeOutliner outliner;
  outliner.Add(r, path.data(), path.size(), closed, width);
  std::vector<CoverageSpan> spans;
  r.Sweep(FillRule::kNonZero, spans);
  std::vector<int> out(24 * 20, 0);
  for (const CoverageSpan& s : spans) {
    for (int i = 0; i < s.length; ++i) out[size_t(s.y * 24 + s.x + i)] = s.coverage;
  }
  return out;
}

double SegmentDistance(PointD p, PointD a, PointD b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

std::vector<int> Reference(const std::vector<PointD>& path, bool closed, double width) {
  constexpr int kN = 16;
  std::vector<int> out(24 * 20, 0);
  const size_t segments = closed ? path.size() : path.size() - 1;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 24; ++x) {
      int inside = 0;
      for (int sy = 0; sy < kN; ++sy) {
        for (int sx = 0; sx < kN; ++sx) {
          const PointD p{x + (sx + 0.5) / kN, y + (sy + 0.5) / kN};
          double d = std::hypot(p.x - path[0].x, p.y - path[0].y);
          for (size_t i = 0; i < segments; ++i) d = std::min(d, SegmentDistance(p, path[i], path[(i + 1) % path.size()]));
          if (d <= width / 2) ++inside;
        }
      }
      out[size_t(y * 24 + x)] = (inside * 255 + 128) / 256;
    }
  }
  return out;
}

TEST(StrokeOutline, HorizontalLineWithRoundCaps) {
  const std::vector<int> got = Stroke({{2, 2.5}, {6, 2.5}}, false, 1.0);
  for (int x = 2; x < 6; ++x) EXPECT_EQ(got[size_t(2 * 24 + x)], 255) << x;
  // Each cap is a half disc of radius 0.5: about 0.39 of the pixel beside.
  EXPECT_NEAR(got[2 * 24 + 1], 100, 4);
  EXPECT_NEAR(got[2 * 24 + 6], 100, 4);
  EXPECT_EQ(got[1 * 24 + 3], 0);
  EXPECT_EQ(got[3 * 24 + 3], 0);
}

// Random polylines, open and closed, crossing and doubling back on
// themselves, pens 1 to 6 pixels wide, and the dot of a single point. Chords
// cut arcs by at most 1/32 pixel, so no pixel is off by more than 16 levels;
// a missing join or a cancelled overlap shows as a full 255.
TEST(StrokeOutline, MatchesDistanceReferenceOnRandomPaths) {
  constexpr int kMaxPixelError = 16;
  std::mt19937 rng(77);
  std::uniform_real_distribution<double> coord(-2.0, 26.0), width(1.0, 6.0);
  std::uniform_int_distribution<int> corners(1, 7);
  double total = 0;
  size_t pixels = 0;
  for (int round = 0; round < 40; ++round) {
    std::vector<PointD> path(size_t(corners(rng)));
    for (PointD& p : path) p = {coord(rng), coord(rng)};
    if (round % 5 == 2 && path.size() > 2) path[2] = path[0];  // straight back
    const bool closed = round % 2 == 1;
    const double w = width(rng);
    const std::vector<int> ours = Stroke(path, closed, w);
    const std::vector<int> ref = Reference(path, closed && path.size() > 2, w);
    for (size_t i = 0; i < ours.size(); ++i) {
      const int diff = std::abs(ours[i] - ref[i]);
      total += diff;
      ++pixels;
      if (diff > kMaxPixelError) {
        std::string s;
        char buf[64];
        for (const PointD& p : path) {
          std::snprintf(buf, sizeof buf, "{%.4f, %.4f}, ", p.x, p.y);
          s += buf;
        }
        ADD_FAILURE() << "round " << round << (closed ? " closed" : " open") << " width " << w << ": pixel "
                      << i % 24 << "," << i / 24 << " is " << ours[i] << ", reference " << ref[i] << "\npath: " << s;
        return;
      }
    }
  }
  EXPECT_LT(total / double(pixels), 0.5);
}

}  // namespace
}  // namespace zel
