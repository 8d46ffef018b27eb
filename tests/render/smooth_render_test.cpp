// Antialiased painting: coverage of paths at fractional positions, the dot
// pattern, thin pens on the pixel grid, pictures filtered bilinearly, and the
// export drawing with them instead of smoothing afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "model/drawing.h"
#include "model/shape.h"
#include "model/viewport.h"
#include "render/page_bitmap.h"
#include "render/picture_filter.h"
#include "render/smooth.h"
#include "render/smooth_renderer.h"
#include "render/surface.h"

namespace zel {
namespace {

// A white picture and a viewport of one pixel per mm/10 with the origin at
// the top-left corner.
struct Canvas {
  explicit Canvas(int w, int h) : dib(CreateSection24(w, h)), dc(dib.get()), vp(1.0f) {
    dc.FillRect({0, 0, w, h}, 0xFFFFFF);
    vp.setOrigin(0, 0, 0, 0);
  }
  int Red(int x, int y) const { return RedOf(dc.GetPixel(x, y)); }
  std::unique_ptr<DibImage> dib;
  Surface dc;
  Viewport vp;
};

std::unique_ptr<Shape> Box(RectF r, int brush, int pen, int width = 0) {
  auto s = MakeRectangle(r);
  s->fillColor = 0x000000;
  s->path()->brushStyle = brush;
  s->path()->penStyle = pen;
  s->path()->lineWidth = width;
  s->path()->penColor = 0x000000;
  s->UpdateBounds();
  return s;
}

TEST(SmoothRender, FillCoverageAtFractionalEdges) {
  Canvas c(8, 4);
  SmoothShapeRenderer r(c.dc, c.vp);
  // x 1.25 .. 4.5, y 1 .. 3: quarter and half pixels at the ends.
  r.DrawShape(*Box({1.25f, 4.5f, 1.0f, 3.0f}, kBrushSolid, kPenNull));
  EXPECT_EQ(c.Red(0, 1), 255);
  EXPECT_NEAR(c.Red(1, 1), 64, 1);  // three quarters black
  EXPECT_EQ(c.Red(2, 2), 0);
  EXPECT_NEAR(c.Red(4, 2), 128, 1);
  EXPECT_EQ(c.Red(5, 2), 255);
  EXPECT_EQ(c.Red(2, 0), 255);
  EXPECT_EQ(c.Red(2, 3), 255);
}

// The flattened cache holds far more points than a pixel shows; those the
// renderer leaves out move the outline by at most 0.1 pixel, so every pixel of
// a disc stays within 26 levels of its true area (plus the reference's own
// 16 x 16 sampling), and the mean far closer.
TEST(SmoothRender, LeftOutPointsKeepTheTrueOutline) {
  Canvas c(24, 24);
  auto disc = MakeEllipse({2.5f, 21.5f, 2.5f, 21.5f});
  disc->fillColor = 0x000000;
  disc->path()->penStyle = kPenNull;
  disc->UpdateBounds();
  SmoothShapeRenderer r(c.dc, c.vp);
  r.DrawShape(*disc);
  double total = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      int inside = 0;
      for (int sy = 0; sy < 16; ++sy) {
        for (int sx = 0; sx < 16; ++sx) {
          const double dx = x + (sx + 0.5) / 16 - 12, dy = y + (sy + 0.5) / 16 - 12;
          inside += dx * dx + dy * dy <= 9.5 * 9.5;
        }
      }
      const int expected = 255 - (inside * 255 + 128) / 256, got = c.Red(x, y);
      EXPECT_NEAR(got, expected, 34) << x << "," << y;
      total += std::abs(got - expected);
    }
  }
  EXPECT_LT(total / (24 * 24), 1.5);
}

TEST(SmoothRender, DottedFillWritesOnlyTheDotPattern) {
  Canvas c(12, 9);  // stride 36: the dots fall on every third pixel
  SmoothShapeRenderer r(c.dc, c.vp);
  r.DrawShape(*Box({0, 12, 0, 9}, kBrushDotted, kPenNull));
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 12; ++x) EXPECT_EQ(c.Red(x, y), x % 3 == 0 && y % 3 == 0 ? 0 : 255) << x << "," << y;
  }
}

TEST(SmoothRender, ThinPensLandOnWholePixels) {
  Canvas c(10, 10);
  SmoothShapeRenderer r(c.dc, c.vp);
  // A frame 1.2 pixels wide through x = 2.3: one crisp column, not two grey ones.
  auto frame = Box({2.3f, 7.3f, 2.3f, 7.3f}, kBrushNull, kPenSolid, 1);
  frame->path()->lineWidth = 1;
  r.DrawShape(*frame);
  EXPECT_EQ(c.Red(2, 5), 0);
  EXPECT_EQ(c.Red(1, 5), 255);
  EXPECT_EQ(c.Red(3, 5), 255);
  EXPECT_EQ(c.Red(5, 2), 0);
}

TEST(SmoothRender, PicturesAreFilteredBilinearly) {
  DibImage pic;
  ASSERT_TRUE(pic.Create24(2, 1));
  pic.bits[3] = pic.bits[4] = pic.bits[5] = 255;  // black, white
  auto dib = CreateSection24(10, 1);
  Surface dc(dib.get());
  dc.FillRect({0, 0, 10, 1}, 0x0000FF);  // red background
  // Over x 0 .. 8: pixel centres sample the picture at (i + 0.5) / 4 - 0.5.
  DrawPictureBilinear(*dib, {0, 0, 10, 1}, pic, 0.0, 0.0, 8.0, 1.0);
  const int expected[] = {0, 0, 32, 96, 159, 223, 255, 255};
  for (int x = 0; x < 8; ++x) EXPECT_NEAR(RedOf(dc.GetPixel(x, 0)), expected[x], 1) << x;
  EXPECT_EQ(dc.GetPixel(8, 0), 0x0000FFu);
  // Mirrored, and half a pixel in from each end: the end pixels are half
  // picture, half background.
  dc.FillRect({0, 0, 10, 1}, 0x0000FF);
  DrawPictureBilinear(*dib, {0, 0, 10, 1}, pic, 8.5, 0.0, 0.5, 1.0);
  EXPECT_NEAR(GreenOf(dc.GetPixel(0, 0)), 128, 1);  // half white over red
  EXPECT_NEAR(RedOf(dc.GetPixel(0, 0)), 255, 1);
  EXPECT_NEAR(RedOf(dc.GetPixel(8, 0)), 128, 1);  // half black over red
  EXPECT_EQ(GreenOf(dc.GetPixel(8, 0)), 0);
  // Nothing outside the clip.
  dc.FillRect({0, 0, 10, 1}, 0x0000FF);
  DrawPictureBilinear(*dib, {2, 0, 4, 1}, pic, 0.0, 0.0, 8.0, 1.0);
  EXPECT_EQ(dc.GetPixel(1, 0), 0x0000FFu);
  EXPECT_EQ(dc.GetPixel(4, 0), 0x0000FFu);
}

TEST(SmoothRender, ExportDrawsWithCoverageNotTheSmoothingFilter) {
  Drawing d;
  auto s = MakeEllipse({-200, 200, -100, 100});
  s->fillColor = 0x000000;
  s->path()->penStyle = kPenNull;
  s->UpdateBounds();
  d.Add(std::move(s));
  auto sharp = RenderPageToBitmap(d, 101, 51, false, 0);
  auto smooth = RenderPageToBitmap(d, 101, 51, true, 0);
  ASSERT_NE(sharp, nullptr);
  ASSERT_NE(smooth, nullptr);
  auto filtered = Smooth(*sharp);
  Surface a(smooth.get()), f(filtered.get());
  // The centre stays solid (the filter keeps it too), the 1-pixel margin
  // stays white (the filter would darken it next to content), and the
  // coverage differs from the filter's along the edge.
  EXPECT_EQ(a.GetPixel(50, 25), 0x000000u);
  for (int x = 0; x < 101; ++x) EXPECT_EQ(a.GetPixel(x, 0), 0xFFFFFFu) << x;
  int greys = 0, differ = 0;
  for (int y = 0; y < 51; ++y) {
    for (int x = 0; x < 101; ++x) {
      const ColorRef p = a.GetPixel(x, y);
      greys += p != 0 && p != 0xFFFFFF;
      differ += p != f.GetPixel(x, y);
    }
  }
  EXPECT_GT(greys, 100);
  EXPECT_GT(differ, 100);
}

}  // namespace
}  // namespace zel
