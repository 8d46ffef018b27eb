// What our Illustrator writer produces reads back through our reader with
// the same paths, paint, widths, texts, pictures and groups.
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "ai_test_util.h"
#include "interchange/ai/ai_writer.h"
#include "interchange/file_dispatch.h"
#include "model/shape.h"

namespace zel {
namespace {

using aitest::TempDir;

// A node with all three points on (x, y), so the segments meeting there are straight.
PathNode Corner(float x, float y) { return PathNode{{x, y}, {x, y}, {x, y}, 0}; }

std::unique_ptr<Shape> Path(std::vector<SubPath> contours, int pen, int brush, int width, ColorRef penColor,
                            ColorRef fill) {
  auto s = std::make_unique<Shape>(KindPath);
  s->path()->subPaths = std::move(contours);
  s->path()->penStyle = pen;
  s->path()->brushStyle = brush;
  s->path()->lineWidth = width;
  s->path()->penColor = penColor;
  s->fillColor = fill;
  // Bounds are recomputed after the contours are set, since the tests compare shapes that depend
  // on them.
  s->UpdateBounds();
  return s;
}

std::unique_ptr<Shape> Text(std::u16string text, PointF anchor, std::u16string face, float size, uint32_t style,
                            int alignment, float angle, ColorRef color) {
  auto s = std::make_unique<Shape>(KindText);
  TextContent& t = *s->text();
  t.text = std::move(text);
  t.anchor = anchor;
  t.faceName = std::move(face);
  t.size = size;
  t.styleBits = style;
  t.alignment = alignment;
  t.angle = angle;
  s->fillColor = color;
  s->UpdateBounds();
  return s;
}

SubPath Square(float x, float y, float side) {
  // Five corners with the last repeating the first, making a closed contour.
  return {Corner(x, y), Corner(x + side, y), Corner(x + side, y + side), Corner(x, y + side), Corner(x, y)};
}

// Each channel may differ by one level; both colours are printed in hex on failure.
void ExpectColorNear(ColorRef a, ColorRef b) {
  EXPECT_NEAR(RedOf(a), RedOf(b), 1) << std::hex << a << " " << b;
  EXPECT_NEAR(GreenOf(a), GreenOf(b), 1) << std::hex << a << " " << b;
  EXPECT_NEAR(BlueOf(a), BlueOf(b), 1) << std::hex << a << " " << b;
}

void ExpectPointNear(PointF a, PointF b, float tolerance = 0.05f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
}

// Exports page 0 to AI and imports it into a fresh drawing.
void RoundTrip(Drawing& source, Drawing& back, const std::string& name = "out.ai") {
  TempDir dir;
  // Page 0 is exported; on failure the drawing's last error, narrowed char by char, is printed.
  ASSERT_TRUE(ExportFile(source, dir / name, 0, -1, -1)) << std::string(source.LastError().begin(), source.LastError().end());
  ImportReport report;
  ASSERT_TRUE(ImportFile(back, dir / name, &report));
  // Any report entry on our own output counts as a failure; gtest builds the message only when the
  // check fails, so front() is not called on an empty report.
  EXPECT_TRUE(report.Empty()) << report.Lines().front();
}

TEST(AiRoundTrip, PathsKeepGeometryPaintWidthsAndGroups) {
  Drawing d;
  d.SetPageSize(1480, 2100);
  // Closed, filled and outlined.
  d.Add(Path({Square(-300, -400, 200)}, kPenSolid, kBrushSolid, 3, MakeColor(10, 20, 30), MakeColor(200, 100, 50)));
  // Open curve, outline only.
  SubPath curve = {PathNode{{-100, 0}, {-100, 0}, {-50, -80}, 0}, PathNode{{50, -80}, {100, 0}, {100, 0}, 0}};
  d.Add(Path({curve}, kPenSolid, kBrushNull, 9, MakeColor(0, 0, 255), 0));
  // Compound path with a hole, fill only.
  d.Add(Path({Square(0, 200, 300), Square(100, 300, 100)}, kPenNull, kBrushSolid, 0, 0, MakeColor(255, 0, 255)));
  // Neither outline nor fill: still a shape, so group indices stay aligned.
  d.Add(Path({Square(400, 400, 50)}, kPenNull, kBrushNull, 0, 0, 0));
  // Open and filled: the writer closes it.
  d.Add(Path({{Corner(-600, 800), Corner(-500, 900), Corner(-400, 800)}}, kPenSolid, kBrushSolid, 6,
             MakeColor(1, 2, 3), MakeColor(40, 200, 90)));
  // Shapes 0 and 1 share group 1, shapes 3 and 4 group 2, and shape 2 keeps its default.
  d.GetShape(0)->groupId = 1;
  d.GetShape(1)->groupId = 1;
  d.GetShape(3)->groupId = 2;
  d.GetShape(4)->groupId = 2;

  Drawing back;
  RoundTrip(d, back);
  ASSERT_EQ(back.Count(), 5);
  EXPECT_NEAR(back.GetPageSize().width, 1480, 0.1);
  EXPECT_NEAR(back.GetPageSize().height, 2100, 0.1);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const PathContent& a = *d.GetShape(i)->path();
    const PathContent* b = back.GetShape(i)->path();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->penStyle, a.penStyle);
    EXPECT_EQ(b->brushStyle, a.brushStyle);
    // Width and pen colour are compared only where there is an outline, fill colour only where
    // there is a fill.
    if (a.penStyle != kPenNull) {
      EXPECT_EQ(b->lineWidth, a.lineWidth);
      ExpectColorNear(b->penColor, a.penColor);
    }
    if (a.brushStyle != kBrushNull) ExpectColorNear(back.GetShape(i)->fillColor, d.GetShape(i)->fillColor);
    ASSERT_EQ(b->subPaths.size(), a.subPaths.size());
    EXPECT_EQ(back.GetShape(i)->groupId, d.GetShape(i)->groupId);
  }
  // Node by node, handles included.
  for (int i : {0, 1, 2}) {
    const auto& a = d.GetShape(i)->path()->subPaths;
    const auto& b = back.GetShape(i)->path()->subPaths;
    for (size_t k = 0; k < a.size(); ++k) {
      ASSERT_EQ(b[k].size(), a[k].size());
      for (size_t n = 0; n < a[k].size(); ++n) {
        ExpectPointNear(b[k][n].anchor, a[k][n].anchor);
        ExpectPointNear(b[k][n].in, a[k][n].in);
        ExpectPointNear(b[k][n].out, a[k][n].out);
      }
    }
  }
  // The open filled path came back closed by one more node.
  const SubPath& closed = back.GetShape(4)->path()->subPaths[0];
  // Three nodes went out; the closing node back at the first corner makes four.
  ASSERT_EQ(closed.size(), 4u);
  ExpectPointNear(closed.back().anchor, {-600, 800});
}

TEST(AiRoundTrip, TextsKeepFontStyleAlignmentAngleAndAwkwardCharacters) {
  Drawing d;
  d.SetPageSize(1480, 2100);
  d.Add(Text(u"f(x) = 2", {-500, -800}, u"Liberation Sans", 70, 0, kAlignLeft, 0, MakeColor(200, 0, 0)));
  // A backslash, double quotes and nested parentheses, all of which need escaping in a PostScript
  // string.
  d.Add(Text(u"back\\slash \"quoted\" (nested (parens))", {-500, -600}, u"Liberation Serif", 50, kTextBold,
             kAlignLeft, 0, 0));
  d.Add(Text(u"Centred\r\ntwo lines", {0, -300}, u"Liberation Sans", 60, kTextItalic, kAlignCenter, 30,
             MakeColor(0, 128, 0)));
  d.Add(Text(u"Right at 200", {300, 0}, u"Liberation Mono", 45, kTextBold | kTextItalic, kAlignRight, 200,
             MakeColor(0, 0, 255)));
  d.Add(Text(u"Underlined\r\ntwice", {-500, 300}, u"Liberation Sans", 55, kTextUnderline, kAlignLeft, 0, 0));
  // The paths after an underlined text must survive its underline bands.
  d.Add(Path({Square(200, 500, 100)}, kPenSolid, kBrushSolid, 3, 0, MakeColor(9, 9, 9)));
  d.Add(Text(u"One underlined line", {-500, 700}, u"Liberation Sans", 55, kTextUnderline, kAlignCenter, 0, 0));
  d.Add(Path({Square(200, 800, 100)}, kPenSolid, kBrushNull, 3, 0, 0));
  auto paragraph = Text(u"A paragraph that wraps inside its box, with an (escaped) bracket.", {-600, 900},
                        u"Liberation Serif", 40, 0, kAlignRight, 0, MakeColor(50, 60, 70));
  // The paragraph's type and corner are set after Text built it, so its bounds are updated again.
  paragraph->text()->textType = kTextParagraph;
  paragraph->text()->corner = {-100, 1050};
  paragraph->UpdateBounds();
  d.Add(std::move(paragraph));

  Drawing back;
  RoundTrip(d, back);
  // Equal counts mean the underline bands added no shapes and the squares after underlined texts
  // were kept.
  ASSERT_EQ(back.Count(), d.Count());
  for (int i = 0; i < d.Count(); ++i) {
    SCOPED_TRACE(i);
    const Shape& a = *d.GetShape(i);
    const Shape& b = *back.GetShape(i);
    ASSERT_EQ(b.kind(), a.kind());
    // Path shapes are checked only for kind here.
    if (a.kind() != KindText) continue;
    const TextContent& ta = *a.text();
    const TextContent& tb = *b.text();
    EXPECT_EQ(tb.text, ta.text);
    EXPECT_EQ(tb.faceName, ta.faceName);
    EXPECT_NEAR(tb.size, ta.size, 0.01);
    EXPECT_EQ(tb.styleBits, ta.styleBits);
    EXPECT_EQ(tb.alignment, ta.alignment);
    EXPECT_EQ(tb.textType, ta.textType);
    EXPECT_NEAR(tb.angle, ta.angle, 0.001);
    // Text anchors get 0.5 mm/10 of tolerance instead of the default 0.05.
    ExpectPointNear(tb.anchor, ta.anchor, 0.5f);
    if (ta.paragraph()) ExpectPointNear(tb.corner, ta.corner, 0.5f);
    ExpectColorNear(b.fillColor, a.fillColor);
  }
}

TEST(AiRoundTrip, PicturesKeepPixelsAndPlacement) {
  for (int w : {1, 3, 10, 11}) {
    SCOPED_TRACE(w);
    const int h = 3;
    auto s = std::make_unique<Shape>(KindImage);
    ASSERT_TRUE(s->image()->dib.Create24(w, h));
    for (int y = 0; y < h; ++y) {
      uint8_t* row = s->image()->dib.bits.data() + s->image()->dib.RowOffsetFromTop(y);
      // The bytes wrap modulo 256, e.g. x = 10, y = 2 gives 370 + 182 = 552, stored as 40; the
      // varied values make swapped channels or rows show.
      for (int x = 0; x < 3 * w; ++x) row[x] = uint8_t(x * 37 + y * 91);
    }
    // The rectangle is xmin -200, xmax 100, ymin -50, ymax 90, as the checks below read it.
    s->image()->placement = RectF{-200, 100, -50, 90};
    s->UpdateBounds();
    Drawing d;
    // The pixels are copied before the shape is moved into the drawing.
    const DibImage original = s->image()->dib;
    d.Add(std::move(s));
    Drawing back;
    RoundTrip(d, back, "Picture.Ai");  // the extension in any case
    ASSERT_EQ(back.Count(), 1);
    const ImageContent* image = back.GetShape(0)->image();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->dib.header.width, w);
    EXPECT_EQ(image->dib.header.height, h);
    EXPECT_EQ(image->dib.header.bitCount, 24);
    EXPECT_EQ(image->dib.bits, original.bits);
    EXPECT_NEAR(image->placement.xmin, -200, 0.05);
    EXPECT_NEAR(image->placement.xmax, 100, 0.05);
    EXPECT_NEAR(image->placement.ymin, -50, 0.05);
    EXPECT_NEAR(image->placement.ymax, 90, 0.05);
  }
}

TEST(AiWriter, ExportedFileIsTitledWithItsOwnName) {
  // The writer sees only a temporary file (one without a name, where the file
  // system allows): the title must come from the name the file gets.
  Drawing d;
  TempDir dir;
  // A name with a space; the title has to carry it inside parentheses.
  ASSERT_TRUE(ExportFile(d, dir / "Arrow up.ai", 0, -1, -1));
  std::ifstream in(dir / "Arrow up.ai", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("%%Title: (Arrow up.ai)\r\n"), std::string::npos) << text.substr(0, 120);
}

TEST(AiWriter, EmptyPageGivesACompleteFile) {
  Drawing d;
  // AiFileText gives the file as text without writing it, here for a drawing with no shapes.
  const std::string text = AiFileText(d, 0, "empty.ai");
  EXPECT_NE(text.find("%%Title: (empty.ai)\r\n"), std::string::npos);
  EXPECT_NE(text.find("%%BoundingBox: 0.0000 0.0000 0.0000 0.0000 \r\n"), std::string::npos);
  EXPECT_NE(text.find("%!!OV Begin Groups 0\r\n%!!OV End Groups\r\n%%PageTrailer\r\n%%Trailer\r\n%%EOF\r\n"),
            std::string::npos);
}

// Page 5 of a two-page drawing writes page 1: the square on page 0 is left out and only the
// picture on page 1 remains.
TEST(AiWriter, PageBeyondTheLastWritesTheLastAndPicturesCountTheirData) {
  Drawing d;
  d.SetPageSize(1480, 2100);
  d.SetPageCount(2);
  d.Add(Path({Square(0, 0, 10)}, kPenSolid, kBrushNull, 3, 0, 0));
  auto s = std::make_unique<Shape>(KindImage);
  ASSERT_TRUE(s->image()->dib.Create24(10, 3));
  s->image()->placement = RectF{0, 100, 0, 30};
  s->pageIndex = 1;
  s->UpdateBounds();
  d.Add(std::move(s));
  const std::string text = AiFileText(d, 5, "p.ai");
  EXPECT_EQ(text.find(" m\r\n"), std::string::npos);  // the page 0 path is not written
  // Half the page in points: 1480 / 3.52777 / 2 = 209.7642 and 2100 / 3.52777 / 2 = 297.6384.
  EXPECT_NE(text.find("%AI3_TemplateBox: 209.7642 297.6384 209.7642 297.6384\r\n"), std::string::npos);
  EXPECT_NE(text.find("%%BeginData: 187\r\nXI\r\n"), std::string::npos);
  // Three rows of ten zero pixels: 30 bytes, 60 hexadecimal digits a row, each row a line starting
  // with '%'.
  EXPECT_NE(text.find("\r\n%" + std::string(60, '0') + "\r\n%" + std::string(60, '0') + "\r\n%" +
                      std::string(60, '0') + "\r\n%%EndData"),
            std::string::npos);
}

TEST(AiWriter, FontNamesCarryTheStyleAndLinesStepByTheLeading) {
  Drawing d;
  d.Add(Text(u"x", {0, 0}, u"Liberation Sans", 70, kTextBold | kTextItalic, kAlignLeft, 0, 0));
  // 12 points: a leading of 14.5 points.
  d.Add(Text(u"one\r\ntwo", {0, 0}, u"Liberation Serif", 12 * 3.52777f, 0, kAlignLeft, 0, 0));
  const std::string text = AiFileText(d, 0, "f.ai");
  // Bold and italic go into the PostScript font name, and 70 mm/10 is 70 / 3.52777 = 19.8426 pt.
  EXPECT_NE(text.find("/_LiberationSans-BoldItalic 19.8426 Tf\r\n"), std::string::npos) << text;
  // The first line ends in an escaped \r, Td moves down by the leading, and the text ends with a
  // lone \r run shown by TX before TO.
  EXPECT_NE(text.find("(one\\r) Tx\r\n0.0000 -14.5 Td\r\n(two) Tx\r\n(\\r) TX\r\nTO\r\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace zel
