// The antialiased scan conversion: exact coverage of small shapes, both fill
// rules, huge coordinates and the clip, and a slow supersampled reference
// compared on seeded random polygon sets.
#include "render/coverage_rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace zel {
namespace {

using Polygons = std::vector<std::vector<PointD>>;

// Coverage 0..255 per pixel of the clip, rows from the top.
std::vector<int> Rasterize(const Polygons& polys, FillRule rule, const IntRect& clip) {
  CoverageRasterizer r;
  r.Reset(clip);
  for (const auto& p : polys) r.AddPolygon(p.data(), p.size());
  std::vector<CoverageSpan> spans;
  r.Sweep(rule, spans);
  const int w = clip.right - clip.left;
  std::vector<int> out(size_t(w) * size_t(clip.bottom - clip.top), 0);
  for (const CoverageSpan& s : spans) {
    EXPECT_GE(s.x, clip.left);
    EXPECT_LE(s.x + s.length, clip.right);
    EXPECT_GE(s.y, clip.top);
    EXPECT_LT(s.y, clip.bottom);
    for (int i = 0; i < s.length; ++i) {
      int& cell = out[size_t(s.y - clip.top) * size_t(w) + size_t(s.x - clip.left + i)];
      EXPECT_EQ(cell, 0) << "pixel covered twice at " << s.x + i << "," << s.y;
      cell = s.coverage;
    }
  }
  return out;
}

// The slow reference: 16 x 16 point samples per pixel, each tested against
// every edge for its winding number.
std::vector<int> Reference(const Polygons& polys, FillRule rule, const IntRect& clip) {
  constexpr int kN = 16;
  const int w = clip.right - clip.left;
  std::vector<int> out(size_t(w) * size_t(clip.bottom - clip.top), 0);
  for (int y = clip.top; y < clip.bottom; ++y) {
    for (int x = clip.left; x < clip.right; ++x) {
      int inside = 0;
      for (int sy = 0; sy < kN; ++sy) {
        for (int sx = 0; sx < kN; ++sx) {
          const double px = x + (sx + 0.5) / kN, py = y + (sy + 0.5) / kN;
          int winding = 0;
          for (const auto& p : polys) {
            for (size_t i = 0; i < p.size(); ++i) {
              const PointD a = p[i], b = p[(i + 1) % p.size()];
              // Upward and downward crossings of the ray to the right.
              if ((a.y <= py) != (b.y <= py)) {
                const double cx = a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y);
                if (cx > px) winding += b.y > a.y ? 1 : -1;
              }
            }
          }
          if (rule == FillRule::kEvenOdd ? (winding & 1) != 0 : winding != 0) ++inside;
        }
      }
      out[size_t(y - clip.top) * size_t(w) + size_t(x - clip.left)] = (inside * 255 + kN * kN / 2) / (kN * kN);
    }
  }
  return out;
}

std::string Describe(const Polygons& polys) {
  std::string s;
  char buf[64];
  for (const auto& p : polys) {
    s += "{";
    for (const PointD& q : p) {
      std::snprintf(buf, sizeof buf, "{%.4f, %.4f}, ", q.x, q.y);
      s += buf;
    }
    s += "}\n";
  }
  return s;
}

TEST(CoverageRasterizer, ExactCoverageOfSmallShapes) {
  const IntRect clip{0, 0, 4, 2};
  struct Case {
    const char* name;
    Polygons polys;
    std::vector<int> expected;  // 4 x 2
  } cases[] = {
      {"unit square", {{{1, 0}, {2, 0}, {2, 1}, {1, 1}}}, {0, 255, 0, 0, 0, 0, 0, 0}},
      {"quarter pixels at the ends", {{{0.25, 0}, {2.75, 0}, {2.75, 1}, {0.25, 1}}}, {191, 255, 191, 0, 0, 0, 0, 0}},
      {"half a pixel high", {{{0, 0.5}, {4, 0.5}, {4, 1.5}, {0, 1.5}}}, {128, 128, 128, 128, 128, 128, 128, 128}},
      {"diagonal halves", {{{0, 0}, {2, 2}, {0, 2}}}, {128, 0, 0, 0, 255, 128, 0, 0}},
      {"a sliver inside one pixel", {{{1.25, 0.25}, {1.5, 0.25}, {1.5, 0.75}, {1.25, 0.75}}}, {0, 32, 0, 0, 0, 0, 0, 0}},
      {"touching only the edge", {{{4, 0}, {5, 0}, {5, 2}, {4, 2}}}, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (FillRule rule : {FillRule::kEvenOdd, FillRule::kNonZero}) EXPECT_EQ(Rasterize(c.polys, rule, clip), c.expected);
  }
}

TEST(CoverageRasterizer, FillRulesOnOverlapsAndHoles) {
  const IntRect clip{0, 0, 3, 1};
  // Two squares in the same direction overlapping on the middle pixel, and a
  // ring whose inner square runs the other way.
  const Polygons overlap{{{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {{1, 0}, {3, 0}, {3, 1}, {1, 1}}};
  EXPECT_EQ(Rasterize(overlap, FillRule::kEvenOdd, clip), (std::vector<int>{255, 0, 255}));
  EXPECT_EQ(Rasterize(overlap, FillRule::kNonZero, clip), (std::vector<int>{255, 255, 255}));
  const Polygons ring{{{0, 0}, {3, 0}, {3, 1}, {0, 1}}, {{1, 0}, {1, 1}, {2, 1}, {2, 0}}};
  EXPECT_EQ(Rasterize(ring, FillRule::kEvenOdd, clip), (std::vector<int>{255, 0, 255}));
  EXPECT_EQ(Rasterize(ring, FillRule::kNonZero, clip), (std::vector<int>{255, 0, 255}));
}

TEST(CoverageRasterizer, HugeCoordinatesAndTheClip) {
  const IntRect clip{-3, 5, 3, 8};
  // Corners far beyond 32 bits: the clip is covered whole, nothing outside.
  const Polygons huge{{{-1e12, -1e12}, {1e12, -1e12}, {1e12, 1e12}, {-1e12, 1e12}}};
  EXPECT_EQ(Rasterize(huge, FillRule::kNonZero, clip), std::vector<int>(18, 255));
  // A thin slanted wedge from far away still covers the pixels it crosses.
  const Polygons wedge{{{-2147483648.0, 6.5}, {2.5, 6.0}, {2.5, 7.0}}};
  const std::vector<int> got = Rasterize(wedge, FillRule::kEvenOdd, clip);
  const std::vector<int> ref = Reference(wedge, FillRule::kEvenOdd, clip);
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], ref[i], 12) << "pixel " << i;
  EXPECT_GT(got[6 * 1 + 5], 0);
  // Not a number and infinities add nothing.
  const Polygons bad{{{NAN, 0}, {1, 1e300 * 1e300}, {2, 6}}};
  EXPECT_EQ(Rasterize(bad, FillRule::kNonZero, clip), std::vector<int>(18, 0));
}

// Random sets of 1..4 polygons of 3..9 corners each, partly outside the
// clip, crossing themselves and each other, under both rules. Sampled rows
// sit where the reference's sample rows do, so there the difference is the
// reference's quantisation across, at most 1/32 pixel per edge (8 levels);
// rows taken whole are exact, and the reference's rows add up to as much
// again down. No pixel may be off by more than 12 levels on these seeds, and
// the mean difference stays below a quarter level; a wrong area, a lost run
// or a misapplied rule shows as far more.
TEST(CoverageRasterizer, MatchesSupersampledReferenceOnRandomPolygons) {
  constexpr int kMaxPixelError = 12;
  const IntRect clip{0, 0, 24, 20};
  std::mt19937 rng(20261212);
  std::uniform_real_distribution<double> coord(-4.0, 28.0);
  std::uniform_int_distribution<int> polygons(1, 4), corners(3, 9);
  double totalError = 0;
  size_t pixels = 0;
  for (int round = 0; round < 60; ++round) {
    Polygons polys(size_t(polygons(rng)));
    for (auto& p : polys) {
      p.resize(size_t(corners(rng)));
      for (PointD& q : p) q = {coord(rng), coord(rng)};
    }
    for (FillRule rule : {FillRule::kEvenOdd, FillRule::kNonZero}) {
      const std::vector<int> ours = Rasterize(polys, rule, clip);
      const std::vector<int> ref = Reference(polys, rule, clip);
      for (size_t i = 0; i < ours.size(); ++i) {
        const int diff = std::abs(ours[i] - ref[i]);
        totalError += diff;
        ++pixels;
        if (diff > kMaxPixelError) {
          ADD_FAILURE() << "round " << round << (rule == FillRule::kEvenOdd ? " even-odd" : " non-zero")
                        << ": pixel " << i % 24 << "," << i / 24 << " is " << ours[i] << ", reference " << ref[i]
                        << "\npolygons:\n"
                        << Describe(polys);
          return;
        }
      }
    }
  }
  EXPECT_LT(totalError / double(pixels), 0.25);
}

// One convex contour, or the band between two (an outline), takes the
// quicker per-edge path; the same contours given as loose edges take the
// general one. Both must match the reference, with or without the clip
// cutting the shape, in either direction round.
TEST(CoverageRasterizer, ConvexShapesAndBandsMatchTheReference) {
  constexpr int kMaxPixelError = 12;
  const IntRect clip{0, 0, 24, 20};
  std::mt19937 rng(1207);
  std::uniform_real_distribution<double> centre(-2.0, 26.0), radius(0.3, 9.0), angle(0.0, 6.283185307179586);
  std::uniform_int_distribution<int> corners(3, 24);
  const auto convex = [&](double cx, double cy, double rx, double ry, std::vector<double> angles, bool backwards) {
    std::sort(angles.begin(), angles.end());
    if (backwards) std::reverse(angles.begin(), angles.end());
    std::vector<PointD> p;
    for (double a : angles) p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    return p;
  };
  for (int round = 0; round < 80; ++round) {
    std::vector<double> angles(size_t(corners(rng)));
    for (double& a : angles) a = angle(rng);
    const double cx = centre(rng), cy = centre(rng) * 0.8, rx = radius(rng), ry = radius(rng);
    const bool band = round % 2 == 1, backwards = round % 4 >= 2;
    Polygons polys{convex(cx, cy, rx, ry, angles, backwards)};
    if (band) {
      // The inner contour: the outer one shrunk towards a point inside it,
      // and running the other way.
      PointD mid{0, 0};
      for (const PointD& q : polys[0]) mid = {mid.x + q.x / double(polys[0].size()), mid.y + q.y / double(polys[0].size())};
      std::vector<PointD> inner(polys[0].rbegin(), polys[0].rend());
      for (PointD& q : inner) q = {mid.x + (q.x - mid.x) * 0.6, mid.y + (q.y - mid.y) * 0.6};
      polys.push_back(inner);
    }
    for (FillRule rule : {FillRule::kEvenOdd, FillRule::kNonZero}) {
      CoverageRasterizer quick, general;
      quick.Reset(clip);
      general.Reset(clip);
      if (band) quick.AddBand(polys[0].data(), polys[0].size(), polys[1].data(), polys[1].size());
      else quick.AddPolygon(polys[0].data(), polys[0].size());
      for (const auto& p : polys)
        for (size_t i = 0; i < p.size(); ++i) general.AddEdge(p[i], p[(i + 1) % p.size()]);
      const std::vector<int> ref = Reference(polys, rule, clip);
      for (CoverageRasterizer* r : {&quick, &general}) {
        std::vector<CoverageSpan> spans;
        r->Sweep(rule, spans);
        std::vector<int> ours(ref.size(), 0);
        for (const CoverageSpan& sp : spans) {
          ASSERT_TRUE(sp.x >= clip.left && sp.x + sp.length <= clip.right && sp.y >= clip.top && sp.y < clip.bottom);
          for (int i = 0; i < sp.length; ++i) ours[size_t(sp.y) * 24 + size_t(sp.x + i)] += sp.coverage;
        }
        for (size_t i = 0; i < ours.size(); ++i) {
          ASSERT_LE(std::abs(ours[i] - ref[i]), kMaxPixelError)
              << "round " << round << (r == &quick ? " quick" : " general") << ": pixel " << i % 24 << ","
              << i / 24 << " is " << ours[i] << ", reference " << ref[i] << "\npolygons:\n"
              << Describe(polys);
        }
      }
    }
  }
}

}  // namespace
}  // namespace zel
