// The polygon-set filler: spans of tiny polygons, the written pixels, the dot
// pattern, and a slow reference compared on random polygons.
#include "render/poly_poly_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace zel {
namespace {

// A polygon set in the flat form the filler reads: every vertex in one array, and counts giving
// how many of them belong to each polygon, in order; Add appends both and returns the set so calls
// chain.
struct Polys {
  std::vector<IntPoint> points;
  std::vector<int> counts;
  Polys& Add(std::vector<IntPoint> p) {
    points.insert(points.end(), p.begin(), p.end());
    counts.push_back(int(p.size()));
    return *this;
  }
};

// Spans come back as {row, first column, end column}, with the end column excluded, for a bitmap w
// wide and h tall.
SpanList SpansOf(const Polys& p, int w, int h) {
  CPolyPolyFill f;
  SpanList out;
  f.MakeSpans(w, h, p.points.data(), p.points.size(), p.counts.data(), int(p.counts.size()), out);
  return out;
}

// Corners top-left, top-right, bottom-right, bottom-left; r and b are not inclusive, so Box(2, 2,
// 6, 5) fills rows 2 to 4 and columns 2 to 5.
std::vector<IntPoint> Box(int l, int t, int r, int b) { return {{l, t}, {r, t}, {r, b}, {l, b}}; }

TEST(PolyPolyFill, SpansOfSmallSets) {
  struct Case {
    const char* name;
    Polys polys;
    int w, h;
    SpanList expected;
  } cases[] = {
      {"rectangle", Polys().Add(Box(2, 2, 6, 5)), 10, 10, {{2, 2, 6}, {3, 2, 6}, {4, 2, 6}}},
      {"ring leaves its hole", Polys().Add(Box(0, 0, 6, 4)).Add(Box(2, 1, 4, 3)), 10, 10,
       {{0, 0, 6}, {1, 0, 2}, {1, 4, 6}, {2, 0, 2}, {2, 4, 6}, {3, 0, 6}}},
      {"overlap of two polygons stays empty", Polys().Add(Box(0, 0, 4, 2)).Add(Box(2, 0, 6, 2)), 10, 10,
       {{0, 0, 2}, {0, 4, 6}, {1, 0, 2}, {1, 4, 6}}},
      // Edges are held to column width - 1 and row height - 1, spans exclude their end.
      {"whole bitmap", Polys().Add(Box(-50, -50, 50, 50)), 5, 4, {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}}},
      {"partly left of the bitmap", Polys().Add(Box(-3, 1, 2, 3)), 8, 8, {{1, 0, 2}, {2, 0, 2}}},
      {"triangle on one row", Polys().Add({{1, 3}, {5, 3}, {7, 3}}), 8, 8, {}},
      {"entirely outside", Polys().Add(Box(20, 20, 30, 30)), 8, 8, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SpansOf(c.polys, c.w, c.h), c.expected) << c.name;
}

TEST(PolyPolyFill, WritesColourIntoBottomUpRows) {
  DibImage dib;
  ASSERT_TRUE(dib.Create24(7, 5));
  Polys p = Polys().Add(Box(2, 2, 6, 5));
  CPolyPolyFill f;
  ASSERT_TRUE(f.fill(dib, p.points.data(), p.points.size(), p.counts.data(), 1, MakeColor(10, 20, 30), false));
  const uint64_t stride = dib.stride();
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      // Rows are stored bottom-up, so row y from the top starts at stride * (4 - y); px[0] is blue
      // and px[2] red, hence 30 and 10 for MakeColor(10, 20, 30).
      const uint8_t* px = dib.bits.data() + stride * uint64_t(4 - y) + 3 * uint64_t(x);
      bool in = x >= 2 && x < 6 && y >= 2 && y < 4;  // row 4 is the last row: never filled
      EXPECT_EQ(px[0], in ? 30 : 0) << x << "," << y;
      EXPECT_EQ(px[2], in ? 10 : 0) << x << "," << y;
    }
  }
}

TEST(PolyPolyFill, DottedFillWritesEveryThirdPixelOfEveryThirdRow) {
  DibImage dib;
  ASSERT_TRUE(dib.Create24(12, 10));  // stride 36, a multiple of 9
  Polys p = Polys().Add(Box(-5, -5, 50, 50));
  CPolyPolyFill f;
  ASSERT_TRUE(f.fill(dib, p.points.data(), p.points.size(), p.counts.data(), 1, 0xFFFFFF, true));
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 12; ++x) {
      bool written = dib.bits[dib.RowOffsetFromTop(y) + 3 * uint64_t(x)] != 0;
      // The box is held to column 11 and row 9, which spans exclude, so column 11 and row 9 get no
      // dot even where the pattern would place one.
      bool expected = y % 3 == 0 && x % 3 == 0 && x < 11 && y < 9;
      EXPECT_EQ(written, expected) << x << "," << y;
    }
  }
}

TEST(PolyPolyFill, DepthsAndCounts) {
  Polys p = Polys().Add(Box(0, 0, 3, 3));
  CPolyPolyFill f;
  DibImage dib16;
  dib16.header.width = 4;
  dib16.header.height = 4;
  dib16.header.bitCount = 16;
  // Every byte starts at 0x11 so that any write at this unsupported depth would show in the
  // comparison below.
  dib16.bits.assign(size_t(dib16.RequiredBits()), 0x11);
  std::vector<uint8_t> before = dib16.bits;
  EXPECT_TRUE(f.fill(dib16, p.points.data(), p.points.size(), p.counts.data(), 1, 0xFFFFFF, false));
  EXPECT_EQ(dib16.bits, before);
  // With zero polygons fill reports failure.
  EXPECT_FALSE(f.fill(dib16, p.points.data(), p.points.size(), p.counts.data(), 0, 0xFFFFFF, false));

  // The same 4 x 4 header at 32 bits per pixel, with its bits resized for the new depth.
  DibImage dib32 = dib16;
  dib32.header.bitCount = 32;
  dib32.bits.assign(size_t(dib32.RequiredBits()), 0);
  EXPECT_TRUE(f.fill(dib32, p.points.data(), p.points.size(), p.counts.data(), 1, MakeColor(1, 2, 3), false));
  const uint8_t* px = dib32.bits.data() + dib32.RowOffsetFromTop(0);
  EXPECT_EQ(px[0], 3);  // 0x00RRGGBB stored little-endian
  EXPECT_EQ(px[1], 2);
  EXPECT_EQ(px[2], 1);

  // Counts beyond the points and negative counts read nothing past the array.
  int counts[3] = {4, -7, 1000};
  DibImage dib;
  ASSERT_TRUE(dib.Create24(4, 4));
  EXPECT_TRUE(f.fill(dib, p.points.data(), p.points.size(), counts, 3, 0xFFFFFF, false));
}

TEST(PolyPolyFill, ExtremeCoordinatesNeitherOverflowNorEscape) {
  // Differences of 32-bit coordinates exceed 32 bits; crossings must still land
  // on the right side, held inside the bitmap.
  Polys p = Polys().Add({{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX}});
  // Columns are held to 5 and the bottom edge to row 3, so a page-sized square fills rows 0 to 2,
  // each over columns 0 to 4.
  EXPECT_EQ(SpansOf(p, 6, 4), (SpanList{{0, 0, 5}, {1, 0, 5}, {2, 0, 5}}));
  // A steep sliver far left crossing every row: held to column 0, so nothing.
  Polys q = Polys().Add({{-2000000000, -2000000000}, {-1999999999, 2000000000}, {-1999999998, 2000000000}});
  EXPECT_TRUE(SpansOf(q, 6, 4).empty());
  // A diagonal from far above-left to far below-right, as in a deep zoom.
  Polys d = Polys().Add({{-1000000000, -1000000000}, {1000000000, 1000000000}, {-1000000000, 1000000000}});
  // The filled side is x <= y; row r crosses the held left edge at 0 and the diagonal at r, so row
  // 0 gives an empty span and is dropped, rows 1 to 3 give {r, 0, r}, and row 4 is the excluded
  // last row.
  EXPECT_EQ(SpansOf(d, 5, 5), (SpanList{{1, 0, 1}, {2, 0, 2}, {3, 0, 3}}));
}

TEST(PolyPolyFill, WritingCutsSpansToTheBitmap) {
  DibImage dib;
  ASSERT_TRUE(dib.Create24(5, 3));
  // Row -1, row 3 and the span starting at column 7 are dropped whole; the rest are cut to columns
  // 0 to 4, so row 0 covers 0 to 1, row 1 covers 3 to 4 and row 2 the whole row.
  SpanList spans{{-1, 0, 5}, {0, -10, 2}, {1, 3, 99}, {2, -5, 100}, {3, 0, 5}, {1, 7, 9}};
  CPolyPolyFill::WriteSpans(dib, spans, 0xFFFFFF, false);
  auto px = [&](int x, int y) { return dib.bits[dib.RowOffsetFromTop(y) + 3 * uint64_t(x)]; };
  EXPECT_EQ(px(0, 0), 0xFF);
  EXPECT_EQ(px(2, 0), 0);
  EXPECT_EQ(px(2, 1), 0);
  EXPECT_EQ(px(4, 1), 0xFF);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(px(x, 2), 0xFF);
}

// The reference: every row, every clipped edge of every polygon, the crossing
// computed exactly from the edge's ends, held to the border columns, rounded
// half away from zero; sorted crossings pair up.
SpanList ReferenceSpans(const Polys& p, int w, int h) {
  // x is the crossing at row y0, y1 is the end row, excluded and held to h - 1, and dx, dy are the
  // edge's full extent.
  struct Edge {
    int64_t x, y0, y1, dx, dy;
  };
  std::vector<Edge> edges;
  size_t start = 0;
  for (int n : p.counts) {
    for (int k = 0; k < n; ++k) {
      IntPoint a = p.points[start + size_t(k)], b = p.points[start + size_t((k + 1) % n)];
      // Horizontal edges and edges lying wholly above row 0, or at or below row h - 1, would cross
      // no row that can be filled.
      if (a.y == b.y || (a.y <= 0 && b.y <= 0) || (a.y >= h - 1 && b.y >= h - 1)) continue;
      // Direction is dropped because crossings are paired in sorted order, an even-odd rule.
      if (a.y > b.y) std::swap(a, b);
      int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
      Edge e{a.x, a.y, std::min<int64_t>(b.y, h - 1), dx, dy};
      // An edge starting above the bitmap is moved down to row 0 by shifting x by -y0 * dx / dy;
      // for example y0 = -1, dx = 3, dy = 2 gives (6 + 2) / 4 = 2, so 1.5 rounds to 2 and -1.5 to
      // -2.
      if (e.y0 < 0) {
        __int128 shift = __int128(-e.y0) * dx;  // rounded half away from zero
        int64_t s = shift >= 0 ? int64_t((2 * shift + dy) / (2 * dy)) : -int64_t((-2 * shift + dy) / (2 * dy));
        e.x += s;
        e.y0 = 0;
      }
      edges.push_back(e);
    }
    start += size_t(n);
  }
  SpanList out;
  for (int r = 0; r < h; ++r) {
    std::vector<int> xs;
    for (const Edge& e : edges) {
      if (r < e.y0 || r >= e.y1) continue;
      // num is the crossing times dy, held to columns 0 and w - 1 before rounding; for example x =
      // 0, dx = 1, dy = 2, one row down gives num 1 and (2 + 2) / 4 = 1.
      __int128 num = __int128(e.x) * e.dy + __int128(r - e.y0) * e.dx;
      int64_t x;
      if (num < 0) {
        x = 0;
      } else if (num > __int128(w - 1) * e.dy) {
        x = w - 1;
      } else {
        x = int64_t((2 * num + e.dy) / (2 * e.dy));
      }
      xs.push_back(int(x));
    }
    std::sort(xs.begin(), xs.end());
    // Sorted crossings pair up as first with second and third with fourth; an odd one left over is
    // ignored, and so is a pair with equal columns.
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      if (xs[i] < xs[i + 1]) out.push_back({r, xs[i], xs[i + 1]});
  }
  return out;
}

TEST(PolyPolyFill, MatchesSlowReferenceOnRandomSets) {
  // The fixed seed makes a failing round repeat; coordinates from -15 to 45 reach well past
  // bitmaps of 1 to 30 pixels, so clipping is exercised in every round.
  std::mt19937 rng(7031);
  for (int round = 0; round < 500; ++round) {
    std::uniform_int_distribution<int> polygons(1, 3), count(3, 8), coord(-15, 45), size(1, 30);
    int w = size(rng), h = size(rng);
    Polys p;
    int n = polygons(rng);
    for (int i = 0; i < n; ++i) {
      std::vector<IntPoint> poly(size_t(count(rng)));
      for (IntPoint& q : poly) q = {coord(rng), coord(rng)};
      p.Add(poly);
    }
    SpanList fast = SpansOf(p, w, h);
    SpanList slow = ReferenceSpans(p, w, h);
    if (fast != slow) {
      std::string text;
      // k walks the flat point array while i and j walk polygons and their counts, printing each
      // polygon in brackets.
      for (size_t i = 0, k = 0; i < p.counts.size(); ++i) {
        text += "[";
        for (int j = 0; j < p.counts[i]; ++j, ++k)
          text.append("(").append(std::to_string(p.points[k].x)).append(",").append(std::to_string(p.points[k].y)).append(")");
        text += "]";
      }
      FAIL() << "round " << round << " size " << w << "x" << h << " polygons " << text;
    }
    // Each span must also lie inside the bitmap, with its end column at most w.
    for (const Span& s : fast) ASSERT_TRUE(s.y >= 0 && s.y < h && s.x0 >= 0 && s.x1 <= w);
  }
}

}  // namespace
}  // namespace zel
