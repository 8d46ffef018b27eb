// The desktop clipboard's formats: copied shapes as a tight SVG and PNG,
// and another program's SVG or picture as shapes; which clipboard Paste
// takes.
#include <string>

#include <gtest/gtest.h>

#include "interchange/picture/png_decoder.h"
#include "interchange/svg/svg_clipboard.h"
#include "svg/svg_test_util.h"

namespace zel {
namespace {

using namespace zel::svgtest;

TEST(SvgClipboardTest, CopiedShapesTravelAsSvgAndPng) {
  Drawing copied;
  auto rect = MakeRectangle(RectF{500, 700, 300, 400});  // 20 x 10 mm, far from the centre
  rect->fillColor = MakeColor(255, 0, 0);
  rect->pageIndex = 3;
  copied.Add(std::move(rect));
  std::string svg;
  ASSERT_TRUE(CopiedShapesToSvg(copied, &svg));
  // The page is the shapes with a millimetre around them.
  EXPECT_NE(svg.find("width=\"22mm\" height=\"12mm\""), std::string::npos) << svg.substr(0, 400);
  Drawing back;
  ImportReport report;
  ASSERT_TRUE(ShapesFromClipboardSvg(svg, back, report));
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(back.GetShape(0)->fillColor, MakeColor(255, 0, 0));
  EXPECT_NEAR(back.GetShape(0)->bounds.xmax - back.GetShape(0)->bounds.xmin, 200, 0.01);

  std::vector<uint8_t> png;
  ASSERT_TRUE(CopiedShapesToPng(copied, &png));
  DibImage picture;
  PictureError error;
  ASSERT_TRUE(DecodePng(png, &picture, &error));
  const Picture p = FromDib(picture);
  const uint8_t* centre = p.at(p.w / 2, p.h / 2);
  EXPECT_EQ(centre[0], 255);
  EXPECT_EQ(centre[1], 0);
  ASSERT_TRUE(ShapesFromClipboardPicture(png, back));
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(back.GetShape(0)->image()->dib.header.width, p.w);

  EXPECT_FALSE(CopiedShapesToSvg(Drawing(), &svg));
  const uint8_t junk[] = {1, 2, 3};
  EXPECT_FALSE(ShapesFromClipboardPicture(junk, back));
  EXPECT_FALSE(back.LastError().empty());
}

TEST(SvgClipboardTest, PasteTakesTheNewestClipboard) {
  struct Case {
    bool own, ours, svg, picture;
    PasteSource want;
  };
  const Case cases[] = {
      {true, true, true, true, PasteSource::kOwn},        // our copy is the newest
      {true, false, true, true, PasteSource::kSvg},       // another program copied since
      {true, false, false, true, PasteSource::kPicture},
      {false, false, false, true, PasteSource::kPicture},  // ours is empty
      {true, false, false, false, PasteSource::kOwn},      // nothing we read out there
      {false, false, false, false, PasteSource::kNothing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChoosePasteSource(c.own, c.ours, c.svg, c.picture), c.want)
        << c.own << c.ours << c.svg << c.picture;
  }
}

}  // namespace
}  // namespace zel
