// A page drawn in bands on several threads is byte for byte the page drawn
// in one piece: paths of every pen and brush (holes, dots, thick and dashed
// outlines) and text (turned, and paragraphs) and pictures crossing the band
// edges, sharp and smooth.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/drawing.h"
#include "model/shape.h"
#include "model/viewport.h"
#include "render/page_bands.h"
#include "render/page_bitmap.h"
#include "render/band_picture.h"
#include "render/surface.h"

namespace zel {
namespace {

using testing::BandPicture;

std::unique_ptr<Shape> Text(std::u16string text, PointF anchor, float size, float angle, bool paragraph) {
  auto s = std::make_unique<Shape>(KindText);
  TextContent* t = s->text();
  t->text = std::move(text);
  t->faceName = u"DejaVu Sans";
  t->anchor = anchor;
  t->corner = {anchor.x + 900, anchor.y + 700};
  t->size = size;
  t->angle = angle;
  if (paragraph) t->textType = kTextParagraph;
  s->fillColor = MakeColor(0, 0, 160);
  s->UpdateBounds();
  return s;
}

// 240 shapes over a 4000 x 3000 page, many of them across its middle rows.
Drawing VariedPage() {
  Drawing d;
  const int pens[] = {kPenSolid, 1, 2, 3, 4, kPenNull};
  const int brushes[] = {kBrushSolid, kBrushDotted, kBrushNull};
  const int widths[] = {0, 1, 14, 35, 90};
  for (int i = 0; i < 200; ++i) {
    const float x = float((i * 373) % 3800 - 2000), y = float((i * 211) % 1400 - 700 + (i % 3) * 100);
    const float w = float(40 + (i * 97) % 700), h = float(30 + (i * 53) % 900);
    auto s = (i % 2) ? MakeEllipse({x, x + w, y, y + h}) : MakeRectangle({x, x + w, y, y + h});
    if (i % 7 == 0) {  // a frame with a hole
      auto inner = MakeRectangle({x + w / 4, x + 3 * w / 4, y + h / 4, y + 3 * h / 4});
      s->path()->subPaths.push_back(inner->path()->subPaths[0]);
    }
    s->path()->penStyle = pens[i % 6];
    s->path()->brushStyle = brushes[(i / 2) % 3];
    s->path()->lineWidth = widths[(i / 3) % 5];
    s->path()->penColor = MakeColor((i * 40) % 256, (i * 90) % 256, (i * 150) % 256);
    s->fillColor = MakeColor((i * 70) % 256, (i * 20) % 256, (i * 110) % 256);
    s->setSelected(false);
    s->UpdateBounds();
    d.Add(std::move(s));
  }
  for (int i = 0; i < 20; ++i) {
    auto s = std::make_unique<Shape>(KindPath);
    SubPath nodes;
    for (PointF p : {PointF{-2000.0f + 190 * i, -1500}, PointF{1900.0f - 150 * i, 1400}, PointF{-1800, 40.0f * i}})
      nodes.push_back(PathNode{p, p, p, 0});
    s->path()->subPaths.push_back(std::move(nodes));
    s->path()->brushStyle = kBrushNull;
    s->path()->penStyle = i % 5;
    s->path()->lineWidth = widths[i % 5];
    s->path()->penColor = MakeColor(200, (i * 30) % 256, 40);
    s->UpdateBounds();
    d.Add(std::move(s));
  }
  for (int i = 0; i < 10; ++i) {
    d.Add(Text(u"Bands of text\r\ncross the middle", {-1800.0f + 350 * i, -300.0f + 40 * i}, 180.0f + 20 * i,
               float(i * 25), i % 3 == 2));
    d.Add(BandPicture({-1500.0f + 300 * i, -1100.0f + 300 * i, -200.0f + 30 * i, 150.0f + 40 * i},
                  i % 2 ? kRasterSrcCopy : 0x008800C6 /* SRCAND */));
  }
  return d;
}

std::vector<uint8_t> Draw(const Drawing& d, bool smooth, int bands) {
  constexpr int kW = 403, kH = 311;  // odd sizes: bands of unequal height
  auto dib = CreateSection24(kW, kH);
  Surface dc(dib.get());
  dc.FillRect({0, 0, kW, kH}, 0xFFFFFF);
  Viewport vp;
  const IntRect target{1, 1, kW - 2, kH - 2};
  const RectF b = d.PageBounds(0);
  vp.fitRect(b.xmin, b.ymin, b.xmax, b.ymax, target);
  RenderPageInBands(d, dc, vp, target, 0, smooth, bands);
  return dib->bits;
}

TEST(PageBands, BandsDrawExactlyTheOnePiecePage) {
  const Drawing d = VariedPage();
  for (bool smooth : {false, true}) {
    SCOPED_TRACE(smooth ? "smooth" : "sharp");
    const std::vector<uint8_t> whole = Draw(d, smooth, 1);
    // The page is not blank: most of it is painted.
    size_t painted = 0;
    for (uint8_t v : whole) painted += v != 0xFF;
    EXPECT_GT(painted, whole.size() / 4);
    for (int bands : {2, 3, 7}) {
      SCOPED_TRACE(bands);
      EXPECT_TRUE(Draw(d, smooth, bands) == whole);
    }
    // The export picks its bands itself (this page is large enough) and
    // draws what one piece draws.
    auto exported = RenderPageToBitmap(d, 403, 311, smooth, 0);
    ASSERT_TRUE(exported);
    EXPECT_TRUE(exported->bits == whole);
  }
}

}  // namespace
}  // namespace zel
