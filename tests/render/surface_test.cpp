// The drawing surface's lines, areas, modes and clipping.
#include "render/surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "render/line_trace.h"

#include "golden.h"

namespace zel {
namespace {

using testing::ExpectGolden;
using testing::WhiteBitmap;

// A bitmap of random pixels, so that a mode that damages any bit shows.
DibImage NoiseBitmap(int w, int h, unsigned seed) {
  DibImage dib;
  EXPECT_TRUE(dib.Create24(w, h));
  std::mt19937 rng(seed);
  for (uint8_t& b : dib.bits) b = uint8_t(rng());
  return dib;
}

TEST(Surface, PenModesFollowTheirTruthTables) {
  // Bit (p << 1) | d of mode - 1 is the result for pen bit p and pixel bit d.
  std::mt19937 rng(5);
  for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
    for (int trial = 0; trial < 20; ++trial) {
      ColorRef pen = rng() & 0xFFFFFF;
      uint8_t px[3] = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
      uint8_t before[3] = {px[0], px[1], px[2]};
      MakePenOp(mode, pen).Apply(px);
      uint8_t penBytes[3] = {uint8_t(BlueOf(pen)), uint8_t(GreenOf(pen)), uint8_t(RedOf(pen))};
      for (int ch = 0; ch < 3; ++ch) {
        for (int bit = 0; bit < 8; ++bit) {
          int p = (penBytes[ch] >> bit) & 1, d = (before[ch] >> bit) & 1;
          int expected = ((mode - 1) >> ((p << 1) | d)) & 1;
          ASSERT_EQ((px[ch] >> bit) & 1, expected) << "mode " << mode;
        }
      }
    }
  }
}

TEST(Surface, LinesLeaveOutTheirEndPixel) {
  DibImage dib = WhiteBitmap(8, 4);
  Surface dc(&dib);
  dc.MoveTo(1, 1);
  dc.LineTo(5, 1);
  EXPECT_EQ(dc.GetPixel(1, 1), 0u);
  EXPECT_EQ(dc.GetPixel(4, 1), 0u);
  EXPECT_EQ(dc.GetPixel(5, 1), 0xFFFFFFu);
  EXPECT_EQ(dc.currentPosition(), (IntPoint{5, 1}));
  IntPoint poly[] = {{0, 3}, {3, 3}, {3, 0}};
  dc.Polyline(poly, 3);
  EXPECT_EQ(dc.GetPixel(3, 3), 0u);    // the joint
  EXPECT_EQ(dc.GetPixel(3, 1), 0u);
  EXPECT_EQ(dc.GetPixel(3, 0), 0xFFFFFFu);  // the last point
}

TEST(Surface, LinesInEveryDirection) {
  DibImage dib = WhiteBitmap(25, 25);
  Surface dc(&dib);
  const IntPoint ends[] = {{24, 12}, {24, 18}, {18, 24}, {12, 24}, {6, 24}, {0, 18}, {0, 12}, {0, 6},
                           {6, 0},   {12, 0},  {18, 0},  {24, 6},  {24, 0}, {0, 0},  {0, 24}, {24, 24}};
  for (const IntPoint& e : ends) {
    dc.MoveTo(12, 12);
    dc.LineTo(e.x, e.y);
  }
  ExpectGolden(dib, "surface_lines");
}

TEST(Surface, PenWidthsAndStyles) {
  DibImage dib = WhiteBitmap(48, 50);
  Surface dc(&dib);
  int y = 3;
  for (int w : {0, 1, 2, 3, 4, 7}) {
    dc.SelectPen({PS_SOLID, w, 0x000000});
    dc.MoveTo(3, y);
    dc.LineTo(20, y);
    dc.MoveTo(26 + w, y - 1);
    dc.LineTo(44, y + 2);
    y += w < 2 ? 3 : w + 3;
  }
  // Gaps of styled pens show the background colour only in opaque mode.
  dc.SetBkColor(0x0000FF);
  y = 34;
  for (int mode : {TRANSPARENT, OPAQUE}) {
    dc.SetBkMode(mode);
    for (int style = PS_DASH; style <= PS_DASHDOTDOT; ++style, y += 2) {
      dc.SelectPen({style, 0, 0x000000});
      IntPoint pts[] = {{1, y}, {47, y}};
      dc.Polyline(pts, 2);
    }
  }
  ExpectGolden(dib, "surface_pens");
}

TEST(Surface, DashPatternsKeepTheirPhase) {
  // The same dashed line drawn whole and in two pieces by LineTo looks the same.
  DibImage a = WhiteBitmap(60, 3), b = WhiteBitmap(60, 3);
  Surface da(&a), db(&b);
  for (Surface* dc : {&da, &db}) dc->SelectPen({PS_DASHDOT, 0, 0}), dc->SetBkMode(TRANSPARENT);
  da.MoveTo(0, 1);
  da.LineTo(59, 1);
  db.MoveTo(0, 1);
  db.LineTo(17, 1);
  db.LineTo(59, 1);
  EXPECT_EQ(a.bits, b.bits);
}

TEST(Surface, PolygonsRectanglesEllipses) {
  DibImage dib = WhiteBitmap(48, 32);
  Surface dc(&dib);
  dc.SelectBrush({BS_SOLID, 0x00C000, 0});
  dc.SelectPen({PS_SOLID, 0, 0x000000});
  // A five-pointed star: its centre stays open under the alternate rule and
  // is filled under the winding rule.
  IntPoint star[] = {{8, 1}, {13, 15}, {1, 6}, {15, 6}, {3, 15}};
  dc.Polygon(star, 5);
  dc.SetPolyFillMode(WINDING);
  for (IntPoint& p : star) p.x += 16;
  dc.Polygon(star, 5);
  dc.SetPolyFillMode(ALTERNATE);
  dc.SelectBrush({BS_SOLID, 0xFF0000, 0});
  dc.Rectangle(34, 2, 46, 10);
  dc.Rectangle(34, 12, 35, 16);  // one pixel wide
  dc.SelectPen({PS_SOLID, 3, 0x0000FF});
  dc.Rectangle(38, 13, 46, 17);
  dc.SelectPen(kNullPen);
  dc.Ellipse(2, 19, 14, 30);
  dc.SelectPen(kBlackPen);
  dc.SelectBrush(kNullBrush);
  dc.Ellipse(16, 19, 30, 30);
  dc.SelectBrush({BS_SOLID, 0x00FFFF, 0});
  dc.Ellipse(33, 21, 38, 26);  // the 5 x 5 disc of a handle
  dc.FillRect({40, 20, 47, 31}, 0x808080);
  ExpectGolden(dib, "surface_areas");
}

TEST(Surface, FocusRectangleInvertsEveryOtherFramePixel) {
  DibImage dib = WhiteBitmap(10, 8);
  Surface dc(&dib);
  dc.DrawFocusRect({1, 1, 9, 7});
  ExpectGolden(dib, "surface_focus_rect");
}

TEST(Surface, ExclusiveOrDrawingTwiceRestoresEveryPixel) {
  DibImage dib = NoiseBitmap(40, 30, 99);
  const std::vector<uint8_t> original = dib.bits;
  Surface dc(&dib);
  IntPoint zigzag[] = {{-5, 3}, {20, 28}, {22, 2}, {45, 25}, {10, 12}};
  auto drawAll = [&] {
    for (int width : {0, 1, 2, 5}) {
      dc.SelectPen({PS_SOLID, width, MakeColor(200, 30, 90)});
      dc.Polyline(zigzag, 5);
      dc.SelectPen({PS_DASH, width, MakeColor(10, 250, 0)});
      dc.Polygon(zigzag, 5);
    }
    dc.SelectBrush({BS_SOLID, 0x123456, 0});
    dc.Polygon(zigzag, 5);
    dc.Rectangle(3, 4, 30, 20);
    dc.Ellipse(-10, 5, 25, 40);
    dc.SelectBrush(kNullBrush);
    dc.Rectangle(5, 5, 6, 25);
    dc.DrawFocusRect({2, 2, 38, 27});
    dc.DrawFocusRect({7, 7, 8, 8});
    dc.MoveTo(0, 0);
    dc.LineTo(39, 29);
  };
  for (int mode : {R2_NOTXORPEN, R2_XORPEN, R2_NOT}) {
    dc.SetROP2(mode);
    for (int bk : {TRANSPARENT, OPAQUE}) {
      dc.SetBkMode(bk);
      drawAll();
      ASSERT_NE(dib.bits, original) << "mode " << mode;
      drawAll();
      ASSERT_EQ(dib.bits, original) << "mode " << mode << " background " << bk;
    }
  }
}

TEST(Surface, DrawingAcrossEveryEdgeStaysInsideTheClip) {
  // Shapes reaching far past every side of the bitmap and of a clip inside it:
  // nothing outside the clip changes (and under AddressSanitizer nothing
  // outside the bitmap is touched).
  const int big = 1 << 30;
  for (int w : {1, 2, 3, 4, 7, 13}) {
    DibImage dib = NoiseBitmap(w, 9, unsigned(w));
    const std::vector<uint8_t> original = dib.bits;
    Surface dc(&dib);
    IntRect clip{w > 2 ? 1 : 0, 2, w > 2 ? w - 1 : w, 7};
    dc.SetClipRect(clip);
    dc.SelectBrush({BS_SOLID, 0x00FF00, 0});
    for (int width : {0, 1, 3, 8}) {
      dc.SelectPen({PS_SOLID, width, 0xFF00FF});
      IntPoint across[] = {{-big, -big}, {big, 4}, {3, big}, {-big, big}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}};
      dc.Polygon(across, 6);
      dc.Polyline(across, 6);
      dc.Rectangle(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
      dc.Ellipse(-big, -3, big, 12);
      dc.MoveTo(INT32_MIN, 5);
      dc.LineTo(INT32_MAX, 6);
    }
    dc.DrawFocusRect({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
    dc.FillRect({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 0x0000FF);
    dc.ResetClip();
    Surface probe(&dib);
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < w; ++x) {
        bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        if (inside) continue;
        const uint64_t o = dib.RowOffsetFromTop(y) + 3 * uint64_t(x);
        ASSERT_EQ(dib.bits[o], original[o]) << "width " << w << " pixel " << x << "," << y;
      }
    }
  }
}

// What a solid one-pixel pen drew before it had its own walk: the pen mode
// applied to each pixel TraceLine visits, through the pixel's address.
void TracedLine(DibImage& dib, const IntRect& clip, int64_t ax, int64_t ay, int64_t bx, int64_t by,
                const PenOp& op) {
  TraceLine(ax, ay, bx, by, clip, [&](int x, int y, int64_t) {
    ASSERT_TRUE(x >= 0 && x < dib.header.width && y >= 0 && y < std::abs(dib.header.height));
    op.Apply(dib.bits.data() + dib.RowOffsetFromTop(y) + 3 * size_t(x));
  });
}

struct LineCase {
  const char* what;
  IntPoint a, b;
};

// Lines on a 40 x 30 picture clipped to (5, 4)-(35, 26).
const LineCase kLineCases[] = {
    {"single pixel right", {10, 10}, {11, 10}},
    {"single pixel left", {10, 10}, {9, 10}},
    {"single pixel up", {10, 10}, {10, 9}},
    {"single pixel diagonal", {10, 10}, {11, 11}},
    {"no length", {12, 12}, {12, 12}},
    {"horizontal", {6, 8}, {30, 8}},
    {"horizontal reversed", {30, 9}, {6, 9}},
    {"vertical", {20, 5}, {20, 25}},
    {"vertical reversed", {21, 25}, {21, 5}},
    {"diagonal", {6, 5}, {26, 25}},
    {"anti-diagonal reversed", {30, 5}, {10, 25}},
    {"shallow", {6, 10}, {33, 17}},
    {"shallow reversed", {33, 18}, {6, 11}},
    {"steep", {10, 5}, {17, 25}},
    {"steep reversed", {17, 25}, {10, 5}},
    {"steep leftwards up", {30, 24}, {22, 6}},
    {"half-way ties", {7, 7}, {11, 9}},
    {"half-way ties steep", {8, 7}, {10, 11}},
    {"ends on the clip's right edge", {10, 12}, {35, 14}},
    {"starts on the clip's last column", {34, 12}, {20, 20}},
    {"clipped left", {-7, 3}, {15, 20}},
    {"clipped right", {15, 6}, {60, 19}},
    {"clipped top", {12, -9}, {16, 15}},
    {"clipped bottom", {22, 10}, {25, 44}},
    {"through the whole clip", {-3, -5}, {44, 33}},
    {"steep through the whole clip", {30, 40}, {11, -12}},
    {"wholly left of the clip", {0, 5}, {4, 25}},
    {"wholly below the clip", {6, 26}, {34, 29}},
    {"outside the picture", {-50, -50}, {-20, -40}},
    {"far beyond every edge", {INT32_MIN, -7}, {INT32_MAX, 40}},
    {"from the far corner", {INT32_MIN, INT32_MIN}, {20, 20}},
    {"one pixel inside at a corner", {4, 3}, {6, 5}},
};

// The one-pixel pen's own walk draws exactly the pixels TraceLine gave the
// general per-pixel path, in every pen mode, for every line of the table.
TEST(Surface, SolidThinLinesDrawTheTracedPixels) {
  const IntRect clip{5, 4, 35, 26};
  for (int mode : {R2_NOTXORPEN, R2_XORPEN, R2_COPYPEN, R2_MASKPEN, R2_NOT}) {
    for (const LineCase& c : kLineCases) {
      DibImage drawn = NoiseBitmap(40, 30, 3), expected = drawn;
      Surface dc(&drawn);
      dc.SetClipRect(clip);
      dc.SetROP2(mode);
      dc.SelectPen({PS_SOLID, 1, 0x3C82E1});
      dc.MoveTo(c.a.x, c.a.y);
      dc.LineTo(c.b.x, c.b.y);
      TracedLine(expected, clip, c.a.x, c.a.y, c.b.x, c.b.y, MakePenOp(mode, 0x3C82E1));
      ASSERT_EQ(drawn.bits, expected.bits) << c.what << ", mode " << mode;
    }
  }
  // A line that draws something draws; the clip is where the table says.
  DibImage white = WhiteBitmap(40, 30);
  Surface dc(&white);
  dc.SetClipRect(clip);
  dc.MoveTo(0, 5);
  dc.LineTo(4, 25);
  EXPECT_EQ(white.bits, WhiteBitmap(40, 30).bits);
  dc.MoveTo(7, 7);
  dc.LineTo(11, 9);
  // Half a pixel off the row at x = 8 and 10: the next row is taken. The end
  // (11, 9) is left out.
  for (IntPoint q : {IntPoint{7, 7}, IntPoint{8, 8}, IntPoint{9, 8}, IntPoint{10, 9}}) EXPECT_EQ(dc.GetPixel(q.x, q.y), 0u);
  for (IntPoint q : {IntPoint{8, 7}, IntPoint{10, 8}, IntPoint{11, 9}}) EXPECT_EQ(dc.GetPixel(q.x, q.y), 0xFFFFFFu);
}

// Polylines and polygon outlines, open and closed, wholly inside the clip
// (tested once for the whole line) or partly outside (tested per segment),
// crossing themselves so that not-XOR pixels are inverted twice, and moved by
// an offset, against the same lines traced segment by segment.
TEST(Surface, ThinPolylinesAndTheirOffsetDrawTheTracedPixels) {
  std::mt19937 rng(17);
  const IntRect clip{3, 2, 61, 45};
  for (int trial = 0; trial < 300; ++trial) {
    std::uniform_int_distribution<int> start(-10, 74), step(-6, 6), count(1, 12);
    const bool inside = trial % 3 != 0;
    std::vector<IntPoint> p{{inside ? 20 + trial % 20 : start(rng), inside ? 15 + trial % 10 : start(rng)}};
    const int n = count(rng);
    for (int i = 1; i < n; ++i) p.push_back({p.back().x + step(rng) * (trial % 5 == 0 ? 9 : 1), p.back().y + step(rng)});
    const IntPoint offset = trial % 4 == 0 ? IntPoint{0, 0} : IntPoint{step(rng) * 3, step(rng) * 2};
    const int mode = trial % 2 ? R2_NOTXORPEN : R2_COPYPEN;
    const PenOp op = MakePenOp(mode, 0x102030);
    const auto traced = [&](DibImage& dib, IntPoint off, bool closed) {
      const size_t segments = closed ? p.size() : p.size() - 1;
      for (size_t i = 0; i < segments && p.size() > 1; ++i) {
        const IntPoint a = p[i], b = p[(i + 1) % p.size()];
        TracedLine(dib, clip, int64_t(a.x) + off.x, int64_t(a.y) + off.y, int64_t(b.x) + off.x, int64_t(b.y) + off.y, op);
      }
    };
    DibImage drawn = NoiseBitmap(64, 48, unsigned(trial)), expected = drawn;
    Surface dc(&drawn);
    dc.SetClipRect(clip);
    dc.SetROP2(mode);
    dc.SelectPen({PS_SOLID, 0, 0x102030});
    dc.SelectBrush(kNullBrush);
    dc.Polyline(p.data(), p.size(), offset);
    if (p.size() > 1) traced(expected, offset, false);
    ASSERT_EQ(drawn.bits, expected.bits) << "polyline moved, trial " << trial;
    dc.Polyline(p.data(), p.size());
    if (p.size() > 1) traced(expected, {0, 0}, false);
    ASSERT_EQ(drawn.bits, expected.bits) << "polyline, trial " << trial;
    dc.Polygon(p.data(), p.size());
    if (p.size() > 1) traced(expected, {0, 0}, true);
    ASSERT_EQ(drawn.bits, expected.bits) << "polygon, trial " << trial;
  }
}

TEST(Surface, MovedPolylinesReachingPastTheIntRangeDoNotWrap) {
  DibImage drawn = NoiseBitmap(30, 20, 9), expected = drawn;
  Surface dc(&drawn);
  dc.SetROP2(R2_NOTXORPEN);
  // Points at the end of the int range brought into view, and sent beyond it.
  const IntPoint near[] = {{INT32_MAX - 20, 3}, {INT32_MAX - 2, 15}, {INT32_MAX - 25, 18}};
  dc.Polyline(near, 3, {-(INT32_MAX - 30), 0});
  const PenOp op = MakePenOp(R2_NOTXORPEN, 0);
  const IntRect all{0, 0, 30, 20};
  TracedLine(expected, all, 10, 3, 28, 15, op);
  TracedLine(expected, all, 28, 15, 5, 18, op);
  EXPECT_EQ(drawn.bits, expected.bits);
  const std::vector<uint8_t> before = drawn.bits;
  dc.Polyline(near, 3, {INT32_MAX, INT32_MAX});
  const IntPoint far[] = {{INT32_MIN, 5}, {INT32_MIN + 40, 9}};
  dc.Polyline(far, 2, {INT32_MIN, 0});
  EXPECT_EQ(drawn.bits, before);
  // A dashed pen takes the moved points as well.
  dc.SelectPen({PS_DOT, 0, 0});
  const IntPoint dots[] = {{100, 5}, {120, 5}};
  dc.Polyline(dots, 2, {-95, 0});
  EXPECT_NE(drawn.bits, before);
  dc.Polyline(dots, 2, {-95, 0});
  EXPECT_EQ(drawn.bits, before);
}

TEST(Surface, OnlyDrawableBitmapsAreDrawnOn) {
  DibImage eight;
  eight.header.width = 4;
  eight.header.height = 4;
  eight.header.bitCount = 8;
  eight.colors.assign(256, 0);
  eight.bits.assign(16, 7);
  Surface dc(&eight);
  EXPECT_EQ(dc.width(), 0);
  dc.FillRect({0, 0, 4, 4}, 0xFFFFFF);
  dc.MoveTo(0, 0);
  dc.LineTo(3, 3);
  EXPECT_EQ(eight.bits, std::vector<uint8_t>(16, 7));
  EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);

  DibImage dib = WhiteBitmap(3, 2);
  EXPECT_EQ(dc.SelectBitmap(&dib), &eight);
  EXPECT_EQ(dc.GetPixel(2, 1), 0xFFFFFFu);
  EXPECT_EQ(dc.GetPixel(3, 1), CLR_INVALID);
  EXPECT_EQ(dc.GetPixel(-1, 0), CLR_INVALID);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
  EXPECT_EQ(dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE, 0);
}

TEST(Surface, SelectAndSetReturnWhatWasThere) {
  Surface dc;
  EXPECT_EQ(dc.SelectPen({PS_DOT, 2, 5}), kBlackPen);
  EXPECT_EQ(dc.SelectPen(kBlackPen), (Pen{PS_DOT, 2, 5}));
  EXPECT_EQ(dc.SelectBrush(kNullBrush), kWhiteBrush);
  EXPECT_EQ(dc.SetROP2(R2_NOTXORPEN), R2_COPYPEN);
  EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
  EXPECT_EQ(dc.SetTextColor(0x123456), 0u);
  EXPECT_EQ(dc.SetBkColor(0), 0xFFFFFFu);
}

}  // namespace
}  // namespace zel
