// SVG export: what the file says, how a real peer (rsvg-convert) draws it
// compared with our picture of the page, and round trips through our own
// reader that keep geometry, styles, texts and groups.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "interchange/file_dispatch.h"
#include "interchange/picture/picture_decoder.h"
#include "interchange/svg/svg_reader.h"
#include "interchange/svg/svg_writer.h"
#include "platform/utf16.h"
#include "svg/svg_test_util.h"

namespace zel {
namespace {

using namespace zel::svgtest;

// Builds a path shape from finished contours. Fill colour and group sit on the shape; brush, pen
// colour, pen style and width sit on its path content. Bounds are recomputed last so they cover
// the contours. The default group 0 is what ExpectSameShapes counts as ungrouped.
std::unique_ptr<Shape> Path(std::vector<SubPath> contours, ColorRef fill, int brush, ColorRef pen, int pen_style,
                            int width, int group = 0) {
  auto s = std::make_unique<Shape>(KindPath);
  s->path()->subPaths = std::move(contours);
  s->path()->brushStyle = brush;
  s->path()->penStyle = pen_style;
  s->path()->penColor = pen;
  s->path()->lineWidth = width;
  s->fillColor = fill;
  s->groupId = group;
  s->UpdateBounds();
  return s;
}

// Every node has its in, anchor and out at the same point, so each segment is straight. Closing
// appends a copy of the first node, so a closed square of four corners holds five nodes.
SubPath Poly(std::initializer_list<PointF> points, bool close) {
  SubPath s;
  for (PointF p : points) s.push_back(PathNode{p, p, p, 0});
  if (close) s.push_back(s.front());
  return s;
}

// Text colour is stored as the shape's fill colour. The corner only matters for paragraph texts,
// which is also the only case where ExpectSameShapes compares it.
std::unique_ptr<Shape> Text(const char16_t* text, const char16_t* face, float size, uint32_t style, int align,
                            float angle, PointF anchor, ColorRef colour, int type = kTextArtistic,
                            PointF corner = {}) {
  auto s = std::make_unique<Shape>(KindText);
  TextContent& t = *s->text();
  t.text = text;
  t.faceName = face;
  t.size = size;
  t.styleBits = style;
  t.alignment = align;
  t.angle = angle;
  t.anchor = anchor;
  t.corner = corner;
  t.textType = type;
  s->fillColor = colour;
  s->UpdateBounds();
  return s;
}

// A page of every kind of shape and style the program has, and a second
// page with one shape.
void BuildSample(Drawing& d) {
  // Page size is in tenths of a millimetre with the origin at the page centre. That is why the
  // file should say 200mm by 150mm with a viewBox starting at -1000 -750.
  d.SetPageSize(2000, 1500);
  d.SetPageCount(2);
  d.Add(Path({Poly({{-900, -650}, {-500, -650}, {-500, -400}, {-900, -400}}, true)}, MakeColor(255, 0, 0),
             kBrushSolid, 0, kPenSolid, 5));
  auto ellipse = MakeEllipse(RectF{-400, 0, -650, -400});
  ellipse->fillColor = MakeColor(0, 160, 0);
  // The bounds are refreshed after the pen change, so they match the shape as it is finally drawn.
  ellipse->path()->penStyle = kPenNull;
  ellipse->UpdateBounds();
  d.Add(std::move(ellipse));
  // A square with a square hole: the even-odd rule.
  d.Add(Path({Poly({{100, -650}, {500, -650}, {500, -250}, {100, -250}}, true),
              Poly({{200, -550}, {400, -550}, {400, -350}, {200, -350}}, true)},
             MakeColor(255, 0, 255), kBrushSolid, MakeColor(0, 0, 128), kPenSolid, 3));
  // An open Bezier arch, a hairline and a thick line.
  SubPath arch = {PathNode{{-900, 0}, {-900, 0}, {-800, -300}}, PathNode{{-600, -300}, {-500, 0}, {-500, 0}}};
  // Fill 0 with a null brush means unfilled, so the round trip never compares this shape's fill
  // colour.
  d.Add(Path({arch}, 0, kBrushNull, MakeColor(0, 0, 255), kPenSolid, 8));
  // A width of 0 is the hairline case.
  d.Add(Path({Poly({{-900, 100}, {-500, 100}}, false)}, 0, kBrushNull, 0, kPenSolid, 0));
  d.Add(Path({Poly({{-900, 200}, {-500, 300}}, false)}, 0, kBrushNull, MakeColor(128, 0, 128), kPenSolid, 20));
  // A group of two.
  d.Add(Path({Poly({{600, -650}, {900, -650}, {900, -450}}, true)}, MakeColor(255, 255, 0), kBrushSolid, 0,
             kPenSolid, 3, 1));
  // Both triangles share group 1, which the export writes as a single zel:group="1" element.
  d.Add(Path({Poly({{600, -400}, {900, -400}, {750, -250}}, true)}, MakeColor(0, 255, 255), kBrushSolid, 0,
             kPenSolid, 3, 1));
  // The dotted brush.
  d.Add(Path({Poly({{-400, 600}, {-100, 600}, {-100, 700}, {-400, 700}}, true)}, MakeColor(0, 0, 160), kBrushDotted,
             0, kPenSolid, 0));
  // The ampersand and angle brackets check that the writer escapes text content.
  d.Add(Text(u"Plain & <sans>", u"Arial", 80, 0, kAlignLeft, 0, {-400, 0}, 0));
  d.Add(Text(u"Bold italic underlined", u"Arial", 60, kTextBold | kTextItalic | kTextUnderline, kAlignLeft, 0,
             {-400, 150}, MakeColor(192, 0, 0)));
  d.Add(Text(u"Rotated 30", u"Times New Roman", 70, 0, kAlignLeft, 30, {300, 300}, MakeColor(0, 0, 192)));
  // CRLF separators and an empty third line check that line breaks, blank lines included, survive
  // export and reading.
  d.Add(Text(u"Centred\r\nin three lines\r\n\r\nafter a blank one", u"DejaVu Sans", 50, 0, kAlignCenter, 0,
             {-900, 400}, 0));
  // A paragraph text, with its box running from the anchor to the corner.
  d.Add(Text(u"Paragraph text wraps inside its box of forty millimetres", u"Courier New", 50, 0, kAlignLeft, 0,
             {-400, 400}, MakeColor(0, 128, 0), kTextParagraph, {0, 700}));
  DibImage quad;
  PictureError error;
  // ASSERT inside a void helper only leaves BuildSample. The calling test goes on with a drawing
  // that lacks the picture.
  ASSERT_TRUE(LoadPictureFile(DataPath("svg-sources/quad40x30.png"), &quad, &error));
  auto image = std::make_unique<Shape>(KindImage);
  image->image()->dib = quad;
  image->image()->placement = RectF{400, 800, 350, 650};
  image->UpdateBounds();
  d.Add(std::move(image));
  auto second = Path({Poly({{0, 0}, {100, 0}, {100, 100}}, true)}, 0, kBrushSolid, 0, kPenSolid, 3);
  // The only shape on the second page. Exporting page 0 must leave it out, and exporting page 1
  // must contain nothing else.
  second->pageIndex = 1;
  d.Add(std::move(second));
  for (int i = 0; i < d.Count(); ++i) d.GetShape(i)->setSelected(false);
}

// Returns the bytes written, so tests can search the file's text. On failure the error is reported
// and whatever is at the path is still read.
std::string Export(Drawing& d, const std::string& path, int page = 0) {
  EXPECT_TRUE(ExportFile(d, path, page, -1, -1)) << ToUtf8(d.LastError());
  return ReadFileBytes(path);
}

TEST(SvgExportTest, FileSaysPageTextGroupsAndPictures) {
  TempDir dir;
  Drawing d;
  BuildSample(d);
  const std::string svg = Export(d, dir / "sample.svg");
  // 2000 tenths is 200 mm, and the viewBox origin is minus half the page in each direction.
  EXPECT_NE(svg.find("width=\"200mm\" height=\"150mm\" viewBox=\"-1000 -750 2000 1500\""), std::string::npos);
  EXPECT_NE(svg.find("fill-rule=\"evenodd\""), std::string::npos);
  EXPECT_NE(svg.find(">Plain &amp; &lt;sans&gt;</tspan>"), std::string::npos);  // real, selectable text
  // The text's angle of 30 comes out as rotate(-30) about its anchor.
  EXPECT_NE(svg.find("transform=\"rotate(-30 300 300)\""), std::string::npos);
  EXPECT_NE(svg.find("<g zel:group=\"1\">"), std::string::npos);
  EXPECT_NE(svg.find("xlink:href=\"data:image/png;base64,"), std::string::npos);
  EXPECT_EQ(svg.find("M0 0 L100 0"), std::string::npos);  // page 2 stays out
  // A second, independent XML parser finds the file well-formed.
  if (HaveTool("xmllint")) {
    const auto r = RunCommand("xmllint --noout " + Quote(dir / "sample.svg"));
    EXPECT_EQ(r.status, 0) << r.output;
  }
  // The second page on its own.
  const std::string page2 = Export(d, dir / "page2.svg", 1);
  // The closed triangle has four nodes, the last repeating the first, so it is written as M, three
  // L commands and Z.
  EXPECT_NE(page2.find("M0 0 L100 0 L100 100 L0 0 Z"), std::string::npos);
  EXPECT_EQ(page2.find("<text"), std::string::npos);
}

TEST(SvgExportTest, PeerDrawsOurFileAsWeDrawThePage) {
  TempDir dir;
  Drawing d;
  BuildSample(d);
  // Our renderer frames a paragraph's box with dots, as the editor shows
  // it; the file has no frame. The paragraph's lines are compared in the
  // round trip instead.
  for (int i = d.Count() - 1; i >= 0; --i) {
    if (d.GetShape(i)->text() && d.GetShape(i)->text()->paragraph()) d.RemoveRange(i, 1);
  }
  Export(d, dir / "sample.svg");
  Picture peer;
  ASSERT_TRUE(RsvgRender(dir / "sample.svg", dir / "peer.png", &peer));
  // Our picture is drawn at the peer's pixel size so the two compare pixel for pixel.
  const Picture ours = RenderOurs(d, 0, peer.w, peer.h);
  Dump("export-sample", peer, ours);
  const Verdict v = CompareInk(peer, ours, 8);  // the enlarged picture is smoothed by the peer
  EXPECT_TRUE(v.InkAgrees()) << v.Describe();
  // Beyond agreeing ink, no cluster of differing pixels may reach 1200.
  EXPECT_LT(v.largest, 1200u) << v.Describe();
  std::printf("exported sample: %s\n", v.Describe().c_str());
}

// Shapes compared field by field; coordinates within 0.01 mm.
void ExpectSameShapes(const Drawing& a, const Drawing& b) {
  ASSERT_EQ(a.Count(), b.Count());
  constexpr float kTol = 0.1f;  // mm/10
  auto near = [&](PointF p, PointF q) { return std::fabs(p.x - q.x) <= kTol && std::fabs(p.y - q.y) <= kTol; };
  for (int i = 0; i < a.Count(); ++i) {
    SCOPED_TRACE("shape " + std::to_string(i));
    const Shape& s = *a.GetShape(i);
    const Shape& t = *b.GetShape(i);
    ASSERT_EQ(s.kind(), t.kind());
    // Only whether a shape is grouped is compared, not its group number.
    EXPECT_EQ(s.groupId != 0, t.groupId != 0);
    if (const PathContent* p = s.path()) {
      const PathContent* q = t.path();
      // The brush is compared only as dotted or not dotted.
      EXPECT_EQ(p->brushStyle == kBrushDotted, q->brushStyle == kBrushDotted);
      EXPECT_EQ(p->filled(), q->filled());
      // A fill colour counts only on filled shapes; unfilled ones may carry any value there.
      if (p->filled()) {
        EXPECT_EQ(s.fillColor, t.fillColor);
      }
      EXPECT_EQ(p->penStyle, q->penStyle);
      // Pen colour and width count only when a pen is drawn.
      if (p->penStyle != kPenNull) {
        EXPECT_EQ(p->penColor, q->penColor);
        EXPECT_EQ(p->lineWidth, q->lineWidth);
      }
      ASSERT_EQ(p->subPaths.size(), q->subPaths.size());
      for (size_t c = 0; c < p->subPaths.size(); ++c) {
        ASSERT_EQ(p->subPaths[c].size(), q->subPaths[c].size());
        for (size_t n = 0; n < p->subPaths[c].size(); ++n) {
          const PathNode& x = p->subPaths[c][n];
          const PathNode& y = q->subPaths[c][n];
          EXPECT_TRUE(near(x.anchor, y.anchor) && near(x.in, y.in) && near(x.out, y.out))
              << "contour " << c << " node " << n << ": (" << x.anchor.x << ", " << x.anchor.y << ") vs ("
              << y.anchor.x << ", " << y.anchor.y << ")";
        }
      }
    } else if (const TextContent* p = s.text()) {
      const TextContent* q = t.text();
      EXPECT_EQ(p->text, q->text);
      EXPECT_EQ(p->faceName, q->faceName);
      EXPECT_NEAR(p->size, q->size, 1e-3);
      EXPECT_EQ(p->styleBits, q->styleBits);
      EXPECT_EQ(p->alignment, q->alignment);
      EXPECT_EQ(p->textType, q->textType);
      // Adding 360 before fmod maps both -30 and 330 to 330, so the same direction compares equal.
      EXPECT_NEAR(std::fmod(p->angle + 360.0f, 360.0f), std::fmod(q->angle + 360.0f, 360.0f), 0.01);
      EXPECT_TRUE(near(p->anchor, q->anchor))
          << p->anchor.x << ", " << p->anchor.y << " vs " << q->anchor.x << ", " << q->anchor.y;
      if (p->paragraph()) {
        EXPECT_TRUE(near(p->corner, q->corner));
      }
      EXPECT_EQ(s.fillColor, t.fillColor);
    } else if (const ImageContent* p = s.image()) {
      const ImageContent* q = t.image();
      // Placement is compared corner by corner within the same tolerance as path points.
      EXPECT_TRUE(near({p->placement.xmin, p->placement.ymin}, {q->placement.xmin, q->placement.ymin}));
      EXPECT_TRUE(near({p->placement.xmax, p->placement.ymax}, {q->placement.xmax, q->placement.ymax}));
      // Pixel bytes must match exactly; header fields are not compared.
      EXPECT_EQ(p->dib.bits, q->dib.bits);
    }
  }
}

TEST(SvgExportTest, OurDrawingComesBackFromItsSvg) {
  TempDir dir;
  Drawing d;
  BuildSample(d);
  Export(d, dir / "sample.svg");
  Drawing back;
  ImportReport report;
  ASSERT_TRUE(ImportFile(back, dir / "sample.svg", &report)) << ToUtf8(back.LastError());
  // A file we wrote ourselves must import with no report lines at all.
  EXPECT_TRUE(report.Empty()) << ::testing::PrintToString(report.Lines());
  Drawing page0;
  page0.CopyFrom(d);
  // Only page 0 was exported, so the shape on page 2 is removed before comparing.
  page0.DeletePages(1, 1);
  ExpectSameShapes(page0, back);
  EXPECT_EQ(back.GetPageSize().width, 2000);
  EXPECT_EQ(back.GetPageSize().height, 1500);
}

// SVG -> drawing -> SVG -> drawing keeps what the first reading gave.
TEST(SvgExportTest, SourceDrawingsSurviveARoundTrip) {
  TempDir dir;
  // Each file is compared with its first reading, not with the source file. This checks that
  // export keeps whatever import produced.
  for (const char* name : {"shapes.svg", "curves.svg", "groups.svg", "text.svg", "image.svg", "mixed.svg"}) {
    SCOPED_TRACE(name);
    Drawing first;
    ASSERT_TRUE(ImportFile(first, DataPath(std::string("svg-sources/") + name)));
    Export(first, dir / "again.svg");
    Drawing second;
    ImportReport report;
    ASSERT_TRUE(ImportFile(second, dir / "again.svg", &report)) << ToUtf8(second.LastError());
    EXPECT_TRUE(report.Empty()) << ::testing::PrintToString(report.Lines());
    ExpectSameShapes(first, second);
  }
}

TEST(SvgExportTest, FailedExportLeavesTheOldFile) {
  TempDir dir;
  Drawing d;
  BuildSample(d);
  // A target in a folder that does not exist cannot be opened, and the drawing records
  // kFailedToOpen.
  EXPECT_FALSE(ExportFile(d, dir / "no-such-folder/out.svg", 0, -1, -1));
  EXPECT_EQ(d.LastError(), kFailedToOpen);
  // A picture that cannot be encoded fails the export; the file stays.
  const std::string old = dir / "old.svg";
  WriteFileBytes(old, "old content");
  auto broken = std::make_unique<Shape>(KindImage);
  broken->image()->dib.header.width = 2;
  broken->image()->dib.header.height = 2;
  broken->image()->dib.header.bitCount = 8;
  broken->image()->dib.colors.assign(256, 0);
  broken->image()->dib.bits.assign(8, 0);
  broken->image()->placement = RectF{0, 10, 0, 10};
  d.Add(std::move(broken));
  // The picture fails while the file is being produced, so the existing target must not be
  // replaced or truncated before encoding succeeds.
  EXPECT_FALSE(ExportFile(d, old, 0, -1, -1));
  EXPECT_EQ(ReadFileBytes(old), "old content");
}

TEST(SvgExportTest, NumberedPagePaths) {
  // Page numbers in names start at 1, so index 0 gives plan-1 and index 11 gives plan-12. A dot in
  // a folder name is not taken as an extension, and a name without an extension gets the number at
  // its end.
  EXPECT_EQ(NumberedPagePath("plan.svg", 0), "plan-1.svg");
  EXPECT_EQ(NumberedPagePath("/a.b/plan.svg", 11), "/a.b/plan-12.svg");
  EXPECT_EQ(NumberedPagePath("/a.b/plan", 1), "/a.b/plan-2");
}

}  // namespace
}  // namespace zel
