// The enhanced metafile reader on small files built record by record.
// The builder's reference device makes one logical unit one tenth of a
// millimetre, and the reader centres the picture on the origin, so tests
// compare sizes and relative positions.
#include <gtest/gtest.h>

#include <cmath>

#include "model/shape.h"
#include "tests/metafile/metafile_test_util.h"

namespace zel {
namespace {

using test::Bytes;
using test::EmfBuilder;
using test::ImportBytes;
using test::Imported;

// Record type numbers the tests write. The 16-bit point records have no constant: the first test
// reaches them by adding 83 to the 32-bit type (2, 3 and 4 become 85, 86 and 87).
constexpr uint32_t kPolyBezier = 2, kPolygon = 3, kPolyline = 4, kPolyPolygon = 8, kSetWindowExt = 9,
                   kSetViewportExt = 11, kSetMapMode = 17, kSetTextAlign = 22, kMoveTo = 27, kSaveDc = 33,
                   kRestoreDc = 34, kModifyWorld = 36, kSelect = 37, kCreatePen = 38, kCreateBrush = 39,
                   kDelete = 40, kRectangle = 43, kLineTo = 54, kBeginPath = 59, kEndPath = 60,
                   kCloseFigure = 61, kFillPath = 62, kStrokePath = 64, kComment = 70, kStretchDiBits = 81,
                   kCreateFont = 82, kTextA = 83, kTextW = 84, kExtCreatePen = 95;

// Point record payload: a 16-byte bounds rectangle left zero, the point count, then each point as
// two 32-bit integers. The type argument is not used.
Bytes Points32(uint32_t type, const std::vector<std::pair<int, int>>& pts) {
  Bytes b;
  b.Zeros(16).U32(uint32_t(pts.size()));
  for (auto [x, y] : pts) b.I32(x).I32(y);
  (void)type;
  return b;
}

// The same layout with 16-bit coordinates. Values are cut to int16_t, so callers keep them small.
Bytes Points16(const std::vector<std::pair<int, int>>& pts) {
  Bytes b;
  b.Zeros(16).U32(uint32_t(pts.size()));
  for (auto [x, y] : pts) b.I16(int16_t(x)).I16(int16_t(y));
  return b;
}

// Brush payload: handle, style, colour and a zero hatch. The tests use style 0 and expect a solid
// fill.
Bytes Brush(uint32_t handle, uint32_t style, uint32_t color) { return Bytes().U32(handle).U32(style).U32(color).U32(0); }
// Pen payload: handle, style, a width in x, a zero y width, then the colour.
Bytes Pen(uint32_t handle, uint32_t style, int width, uint32_t color) {
  return Bytes().U32(handle).U32(style).I32(width).I32(0).U32(color);
}
Bytes Value(uint32_t v) { return Bytes().U32(v); }
Bytes Point(int x, int y) { return Bytes().I32(x).I32(y); }
// Rectangle order is left, top, right, bottom, as the record stores it.
Bytes Box(int l, int t, int r, int b) { return Bytes().I32(l).I32(t).I32(r).I32(b); }

Bytes Font(uint32_t handle, int height, const std::u16string& face, int weight = 400, int escapement = 0) {
  Bytes b;
  b.U32(handle).I32(height).I32(0).I32(escapement).I32(escapement).I32(weight).U8(0).U8(0).U8(0).U8(0).Zeros(4);
  for (size_t i = 0; i < 32; ++i) b.U16(i < face.size() ? face[i] : 0);
  return b;
}

// Text payload ahead of the string: bounds (16), mode 1, x and y scale 1.0, reference point,
// count, string offset, options, a 16-byte rectangle and a spacing offset, 68 bytes in all. The
// string offset is 76 because the record's own 8-byte header comes first. For wide text the count
// is bytes / 2.
Bytes TextRecord(int x, int y, const std::string& bytesOfText, bool wide) {
  const uint32_t n = uint32_t(wide ? bytesOfText.size() / 2 : bytesOfText.size());
  Bytes b;
  b.Zeros(16).U32(1).F32(1).F32(1).I32(x).I32(y).U32(n).U32(76).U32(0).Zeros(16).U32(0).Raw(bytesOfText);
  while (b.size() % 4) b.U8(0);
  return b;
}

std::string Utf16(const std::u16string& s) {
  Bytes b;
  for (char16_t c : s) b.U16(c);
  return b.str();
}

float Width(const RectF& r) { return r.xmax - r.xmin; }
float Height(const RectF& r) { return r.ymax - r.ymin; }

// Four points give 5 nodes as a polygon (the closing node added), 4 as a polyline, and 2 as a
// Bézier (the start plus one cubic segment ending at the fourth point).
TEST(EmfReader, PointRecordsOfBothSizesGiveTheSameShapes) {
  const std::vector<std::pair<int, int>> pts = {{0, 0}, {100, 0}, {100, 50}, {40, 80}};
  struct Case {
    uint32_t type32;
    bool closed;
    size_t nodes;
  } cases[] = {{kPolygon, true, 5}, {kPolyline, false, 4}, {kPolyBezier, false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type32);
    EmfBuilder wide, narrow;
    wide.Record(kCreateBrush, Brush(1, 0, 0xFF)).Record(kSelect, Value(1)).Record(c.type32, Points32(c.type32, pts));
    // The 16-bit twin of the same record, built from the same points.
    narrow.Record(kCreateBrush, Brush(1, 0, 0xFF)).Record(kSelect, Value(1)).Record(c.type32 + 83, Points16(pts));
    Imported a = ImportBytes(wide.File()), b = ImportBytes(narrow.File());
    ASSERT_TRUE(a.ok && b.ok);
    ASSERT_EQ(a.drawing.Count(), 1);
    ASSERT_EQ(b.drawing.Count(), 1);
    const PathContent& p = *a.drawing.GetShape(0)->path();
    ASSERT_EQ(p.subPaths.size(), 1u);
    EXPECT_EQ(p.subPaths[0].size(), c.nodes);
    EXPECT_EQ(IsClosed(p.subPaths[0]), c.closed);
    // Both builds select a brush, but only the closed polygon is filled; open shapes come back
    // unfilled.
    EXPECT_EQ(p.brushStyle, c.closed ? kBrushSolid : kBrushNull);
    EXPECT_EQ(b.drawing.GetShape(0)->path()->subPaths[0].size(), c.nodes);
    // Equal widths show that both coordinate sizes go through the same scaling.
    EXPECT_FLOAT_EQ(Width(a.drawing.GetShape(0)->bounds), Width(b.drawing.GetShape(0)->bounds));
  }
  // Two rings of one POLYPOLYGON make one compound path.
  Bytes rings;
  // Ring count 2, total point count 8, then each ring's count (4 and 4), followed by the outer
  // square 0–100 and the inner square 25–75.
  rings.Zeros(16).U32(2).U32(8).U32(4).U32(4);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {25, 25}, {75, 25}, {75, 75}, {25, 75}})
    rings.I32(x).I32(y);
  Imported r = ImportBytes(EmfBuilder().Record(kPolyPolygon, rings).File());
  ASSERT_EQ(r.drawing.Count(), 1);
  EXPECT_EQ(r.drawing.GetShape(0)->path()->subPaths.size(), 2u);
}

TEST(EmfReader, APathBracketBecomesOnePathAndNeverSwallowsOtherShapes) {
  EmfBuilder b;
  b.Record(kCreateFont, Font(3, -40, u"DejaVu Sans")).Record(kSelect, Value(3));
  b.Record(kCreateBrush, Brush(1, 0, 0x00FF00)).Record(kSelect, Value(1));
  b.Record(kBeginPath).Record(kTextW, TextRecord(0, 0, Utf16(u"inside"), true));
  b.Record(kMoveTo, Point(0, 0)).Record(kLineTo, Point(100, 0)).Record(kLineTo, Point(100, 100)).Record(kCloseFigure);
  b.Record(kMoveTo, Point(20, 20)).Record(kLineTo, Point(80, 20)).Record(kLineTo, Point(50, 80)).Record(kCloseFigure);
  // The all-zero-to-minus-one rectangle only fills the bounds field that FILLPATH and STROKEPATH
  // carry.
  b.Record(kEndPath).Record(kFillPath, Box(0, 0, -1, -1));
  // Painting again without a bracket paints nothing and merges nothing.
  b.Record(kRectangle, Box(200, 0, 300, 50)).Record(kRectangle, Box(200, 100, 300, 150));
  b.Record(kFillPath, Box(0, 0, -1, -1)).Record(kStrokePath, Box(0, 0, -1, -1));
  Imported r = ImportBytes(b.File());
  ASSERT_TRUE(r.ok);
  // The text, the bracketed path and the two rectangles; the later FILLPATH and STROKEPATH with no
  // open bracket add no fifth shape.
  ASSERT_EQ(r.drawing.Count(), 4);
  EXPECT_EQ(r.drawing.GetShape(0)->kind(), KindText);
  EXPECT_EQ(r.drawing.GetShape(0)->text()->text, u"inside");
  const PathContent& path = *r.drawing.GetShape(1)->path();
  EXPECT_EQ(path.subPaths.size(), 2u);
  EXPECT_EQ(path.penStyle, kPenNull) << "FILLPATH fills without an outline";
  EXPECT_EQ(r.drawing.GetShape(1)->fillColor, 0x00FF00u);
  EXPECT_EQ(r.drawing.GetShape(2)->path()->subPaths.size(), 1u);
  EXPECT_EQ(r.drawing.GetShape(3)->path()->subPaths.size(), 1u);
}

TEST(EmfReader, RoundedRectanglesArcsChordsPiesAndArcTo) {
  constexpr uint32_t kRoundRect = 44, kArc = 45, kChord = 46, kPie = 47, kArcTo = 55;
  EmfBuilder b;
  b.Record(kCreateBrush, Brush(1, 0, 0xFF)).Record(kSelect, Value(1));
  // Box 200 × 100, followed by corner width 40 and height 20.
  b.Record(kRoundRect, Bytes().Raw(Box(0, 0, 200, 100).str()).I32(40).I32(20));
  // Box (0,0)-(200,200), from the rightmost point to the bottommost one.
  for (uint32_t type : {kArc, kChord, kPie}) {
    b.Record(type, Bytes().Raw(Box(0, 0, 200, 200).str()).Raw(Point(200, 100).str()).Raw(Point(100, 200).str()));
  }
  b.Record(kBeginPath).Record(kMoveTo, Point(-100, 100));
  b.Record(kArcTo, Bytes().Raw(Box(0, 0, 200, 200).str()).Raw(Point(0, 100).str()).Raw(Point(200, 100).str()));
  b.Record(kEndPath).Record(kStrokePath, Box(0, 0, -1, -1));
  Imported r = ImportBytes(b.File());
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.drawing.Count(), 5);
  const PathContent& round = *r.drawing.GetShape(0)->path();
  ASSERT_EQ(round.subPaths[0].size(), 9u);
  EXPECT_TRUE(IsClosed(round.subPaths[0]));
  EXPECT_NEAR(Width(r.drawing.GetShape(0)->bounds), 200.0f, 0.5f);
  EXPECT_NEAR(round.subPaths[0][1].anchor.x - round.subPaths[0][0].anchor.x, 160.0f, 0.01f) << "corners 40 wide";
  const SubPath& arc = r.drawing.GetShape(1)->path()->subPaths[0];
  // The arc is left open and unfilled though a brush is selected. The chord adds one closing node
  // (29), and the pie adds the centre at both ends (30).
  EXPECT_EQ(arc.size(), 28u);
  EXPECT_FALSE(IsClosed(arc));
  EXPECT_EQ(r.drawing.GetShape(1)->path()->brushStyle, kBrushNull);
  const SubPath& chord = r.drawing.GetShape(2)->path()->subPaths[0];
  EXPECT_EQ(chord.size(), 29u);
  EXPECT_TRUE(IsClosed(chord));
  EXPECT_EQ(r.drawing.GetShape(2)->path()->brushStyle, kBrushSolid);
  const SubPath& pie = r.drawing.GetShape(3)->path()->subPaths[0];
  EXPECT_EQ(pie.size(), 30u) << "the centre, the arc, and the centre again";
  EXPECT_TRUE(IsClosed(pie));
  // ARCTO: a line from the current position to the arc's start, then the
  // half turn from left to right, counter-clockwise: through the bottom.
  const SubPath& to = r.drawing.GetShape(4)->path()->subPaths[0];
  // The start point, then the arc's nodes. The middle node lies near the bottom of the 0–200
  // circle, about 100 below the start in y.
  EXPECT_EQ(to.size(), 20u);
  EXPECT_NEAR(to[1].anchor.x - to[0].anchor.x, 100.0f, 0.01f);
  EXPECT_GT(to[10].anchor.y, to[1].anchor.y + 90.0f);
}

TEST(EmfReader, PensBrushesAndStockObjects) {
  EmfBuilder b;
  // Extended pen: handle, 16 zero bytes, style, width 40, brush style 0, colour blue, hatch 0 and
  // no style entries. 40 units is 4 mm, which the reader limits to 10.
  b.Record(kExtCreatePen, Bytes().U32(1).Zeros(16).U32(0x00010000).U32(40).U32(0).U32(0x0000FF).U32(0).U32(0));
  b.Record(kSelect, Value(1)).Record(kRectangle, Box(0, 0, 10, 10));  // geometric pen 4 mm wide
  b.Record(kExtCreatePen, Bytes().U32(2).Zeros(16).U32(0x00000005).U32(1).U32(0).U32(0).U32(0).U32(0));
  b.Record(kSelect, Value(2)).Record(kRectangle, Box(0, 0, 10, 10));  // PS_NULL
  // Style 1 on a plain pen is the dashed case, reported and drawn solid.
  b.Record(kCreatePen, Pen(3, 1, 3, 0x00FF00)).Record(kSelect, Value(3)).Record(kRectangle, Box(0, 0, 10, 10));
  // Two stock selections before shape 3; the assertions expect a black pen and a solid black fill.
  b.Record(kSelect, Value(0x80000007)).Record(kSelect, Value(0x80000004)).Record(kRectangle, Box(0, 0, 10, 10));
  // Handle 3 is deleted and then selected again before shape 4, which comes back with a null brush
  // and the black pen.
  b.Record(kSelect, Value(0x80000005)).Record(kDelete, Value(3)).Record(kSelect, Value(3));
  b.Record(kRectangle, Box(0, 0, 10, 10));
  Imported r = ImportBytes(b.File());
  ASSERT_EQ(r.drawing.Count(), 5);
  auto pen = [&](int i) { return *r.drawing.GetShape(i)->path(); };
  EXPECT_EQ(pen(0).lineWidth, 10) << "widths are limited to 1 mm";
  EXPECT_EQ(pen(0).penColor, 0x0000FFu);
  EXPECT_EQ(pen(1).penStyle, kPenNull);
  EXPECT_EQ(pen(2).penStyle, kPenSolid) << "dashes are drawn solid";
  EXPECT_EQ(pen(2).lineWidth, 3);
  EXPECT_EQ(pen(3).penColor, 0u);
  EXPECT_EQ(pen(3).brushStyle, kBrushSolid);
  EXPECT_EQ(r.drawing.GetShape(3)->fillColor, 0u);
  EXPECT_EQ(pen(4).brushStyle, kBrushNull) << "a deleted handle selects nothing";
  EXPECT_EQ(pen(4).penColor, 0u) << "the stock black pen stays";
  // The report is not empty, and its first entry is the dashed pen from shape 2.
  ASSERT_FALSE(r.report.Empty());
  EXPECT_EQ(r.report.Entries()[0].what, "dashed pen drawn solid");
}

TEST(EmfReader, MappingModesWorldTransformAndSavedStates) {
  // Anisotropic: 1000 logical units are 100 device pixels (10 mm), y up.
  EmfBuilder b;
  // 1000 logical units map to 100 device units, with y flipped by the negative extent. At the
  // builder's scale 1000 units come out as 100, so a 1000 × 500 line spans 100 × 50 before the
  // transform.
  b.Record(kSetMapMode, Value(8)).Record(kSetWindowExt, Point(1000, 1000)).Record(kSetViewportExt, Point(100, -100));
  b.Record(kSaveDc);
  // Left-multiplied: x is doubled before the page mapping.
  b.Record(kModifyWorld, Bytes().F32(2).F32(0).F32(0).F32(1).F32(0).F32(0).U32(2));
  // Lines drawn outside a bracket become shape 0 on their own; the STROKEPATH that follows has no
  // bracket and adds nothing.
  b.Record(kMoveTo, Point(0, 0)).Record(kLineTo, Point(1000, 0)).Record(kLineTo, Point(1000, 500));
  b.Record(kStrokePath, Box(0, 0, -1, -1));
  b.Record(kBeginPath).Record(kMoveTo, Point(0, 0)).Record(kLineTo, Point(1000, 0)).Record(kLineTo, Point(1000, 500));
  b.Record(kEndPath).Record(kStrokePath, Box(0, 0, -1, -1));
  // −1 restores the most recent save.
  b.Record(kRestoreDc, Value(uint32_t(-1)));
  b.Record(kPolyline, Points32(kPolyline, {{0, 0}, {1000, 0}, {1000, 500}}));
  b.Record(kSetMapMode, Value(2));  // 0.1 mm, y up
  // In this mode 300 units stay 300, and the +100 step in y becomes −100, because y grows upwards
  // in the file but downwards in the drawing.
  b.Record(kPolyline, Points32(kPolyline, {{0, 0}, {300, 0}, {300, 100}}));
  Imported r = ImportBytes(b.File());
  ASSERT_TRUE(r.ok);
  // Lines drawn outside a bracket, the same lines in a bracket, the
  // polyline after RESTOREDC, the polyline in 0.1 mm units.
  ASSERT_EQ(r.drawing.Count(), 4);
  for (int i = 0; i < 2; ++i) {
    const RectF doubled = r.drawing.GetShape(i)->bounds;
    // 1000 × 0.1 × 2 = 200 wide and 500 × 0.1 = 50 high, for the unbracketed and bracketed lines
    // alike.
    EXPECT_NEAR(Width(doubled), 200.0f, 0.5f);
    EXPECT_NEAR(Height(doubled), 50.0f, 0.5f);
  }
  EXPECT_NEAR(Width(r.drawing.GetShape(2)->bounds), 100.0f, 0.5f) << "RESTOREDC brings back the identity";
  const SubPath& up = r.drawing.GetShape(2)->path()->subPaths[0];
  EXPECT_LT(up[2].anchor.y, up[1].anchor.y) << "y grows upwards";
  const SubPath& metric = r.drawing.GetShape(3)->path()->subPaths[0];
  EXPECT_NEAR(metric[1].anchor.x - metric[0].anchor.x, 300.0f, 0.01f);
  EXPECT_NEAR(metric[2].anchor.y - metric[1].anchor.y, -100.0f, 0.01f);
}

TEST(EmfReader, TextAlignmentHeightsAndCodePages) {
  EmfBuilder b;
  b.Record(kCreateFont, Font(1, -100, u"DejaVu Sans")).Record(kSelect, Value(1));
  b.Record(kTextW, TextRecord(1000, 1000, Utf16(u"top left"), true));
  b.Record(kSetTextAlign, Value(24 | 6));  // baseline, centre
  b.Record(kTextW, TextRecord(1000, 1000, Utf16(u"top left"), true));
  b.Record(kCreateFont, Font(2, 100, u"dejavu sans", 700, 900)).Record(kSelect, Value(2));
  b.Record(kSetTextAlign, Value(0));
  b.Record(kTextA, TextRecord(0, 0, "\x80 caf\xe9", false));
  // A face name without its terminating zero stops at 32 characters.
  Bytes longFace = Font(3, -50, u"");
  std::string padded = longFace.str();
  // Payload byte 32 is where the face starts (record offset 40 minus the 8-byte header). Every one
  // of the 32 units gets 'A' in its first byte, leaving no terminating zero, and the Bs appended
  // after must not be read as part of the name.
  for (size_t i = 0; i < 32; ++i) padded[40 - 8 + 2 * i] = 'A';
  b.Record(kCreateFont, Bytes().Raw(padded).Raw(Utf16(u"BBBBBBBB"))).Record(kSelect, Value(3));
  b.Record(kTextW, TextRecord(0, 0, Utf16(u"x"), true));
  Imported r = ImportBytes(b.File());
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.drawing.Count(), 4);
  const TextContent& plain = *r.drawing.GetShape(0)->text();
  const TextContent& centred = *r.drawing.GetShape(1)->text();
  EXPECT_FLOAT_EQ(plain.size, 100.0f);
  EXPECT_EQ(plain.faceName, u"DejaVu Sans");
  const RectF pb = r.drawing.GetShape(0)->bounds;
  // Centre alignment moves the anchor left by about half the plain text's width.
  EXPECT_NEAR(centred.anchor.x - plain.anchor.x, -Width(pb) / 2, 2.0f);
  EXPECT_NEAR(plain.anchor.y - centred.anchor.y, 93.0f, 3.0f) << "moved up by the ascent";
  const TextContent& ansi = *r.drawing.GetShape(2)->text();
  EXPECT_EQ(ansi.text, u"\u20ac caf\u00e9");
  EXPECT_LT(ansi.size, 100.0f) << "a positive height is the cell height";
  EXPECT_GT(ansi.size, 70.0f);
  EXPECT_EQ(ansi.styleBits, kTextBold);
  EXPECT_NEAR(ansi.angle, 90.0f, 0.01f);
  EXPECT_EQ(ansi.faceName, u"DejaVu Sans");
  EXPECT_EQ(r.drawing.GetShape(3)->text()->text, u"x");
}

// A 32-bit picture with alpha: top-down rows of opaque red and
// half-transparent blue.
Bytes StretchDiBits(int w, int h, int bits, int destW, int destH) {
  // A 40-byte bitmap header. The negative height marks the rows as top-down.
  Bytes header;
  header.U32(40).I32(w).I32(-h).U16(1).U16(uint16_t(bits)).U32(0).U32(0).I32(0).I32(0).U32(0).U32(0);
  Bytes pixels;
  // At 32 bits, row 0 is opaque red and every other row is blue with alpha 128. At 24 bits each
  // pixel just holds its x and y. Rows are padded to 4 bytes.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (bits == 32) {
        if (y == 0) pixels.U8(0).U8(0).U8(255).U8(255);
        else pixels.U8(255).U8(0).U8(0).U8(128);
      } else {
        pixels.U8(uint8_t(x)).U8(uint8_t(y)).U8(0);
      }
    }
    while (pixels.size() % 4) pixels.U8(0);
  }
  Bytes r;
  // 72 payload bytes (bounds, six integers, four offset and size fields, then usage, raster op and
  // destination size) plus the 8-byte record header put the bitmap header at 80; its 40 bytes put
  // the pixels at 120.
  r.Zeros(16).I32(0).I32(0).I32(0).I32(0).I32(w).I32(h).U32(80).U32(40).U32(120).U32(uint32_t(pixels.size()));
  r.U32(0).U32(0xCC0020).I32(destW).I32(destH).Raw(header.str()).Raw(pixels.str());
  return r;
}

TEST(EmfReader, PicturesBecome24BitBottomUpAndLargeOnesAreResampled) {
  Imported r = ImportBytes(EmfBuilder().Record(kStretchDiBits, StretchDiBits(2, 2, 32, 20, 20)).File());
  ASSERT_EQ(r.drawing.Count(), 1);
  const DibImage& dib = r.drawing.GetShape(0)->image()->dib;
  // Output is 24-bit and bottom-up, so the first stored row is the source's lower,
  // half-transparent blue row blended over white: blue stays 255 and red comes out near 127.
  EXPECT_EQ(dib.header.bitCount, 24);
  ASSERT_GT(dib.header.height, 0);
  const uint8_t* bottom = dib.bits.data();                  // first stored row: the bottom one
  const uint8_t* top = dib.bits.data() + dib.stride();
  EXPECT_EQ(top[2], 255);
  EXPECT_EQ(top[0], 0);
  EXPECT_NEAR(bottom[0], 255, 1);  // blue over white
  EXPECT_NEAR(bottom[2], 127, 2);

  // 640 × 480 is resampled to 220 × 165, keeping the 4:3 ratio, while the placement keeps its
  // 640-unit width.
  Imported big = ImportBytes(EmfBuilder().Record(kStretchDiBits, StretchDiBits(640, 480, 24, 640, 480)).File());
  ASSERT_EQ(big.drawing.Count(), 1);
  const ImageContent& img = *big.drawing.GetShape(0)->image();
  EXPECT_EQ(img.dib.header.width, 220);
  EXPECT_EQ(img.dib.header.height, 165);
  EXPECT_NEAR(img.placement.xmax - img.placement.xmin, 640.0f, 0.01f) << "the placement keeps its size";
}

TEST(EmfReader, HostileCountsOffsetsAndFramingNeverReachPastTheirRecord) {
  struct Case {
    const char* name;
    std::string file;
    int shapes;
  };
  Bytes hugeCount;
  // 0x40000000 points of 8 bytes overflows 32 bits; the rectangle after the bad record still
  // reads, hence one shape.
  hugeCount.Zeros(16).U32(0x40000000).I32(0).I32(0);
  Bytes hugeRings;
  hugeRings.Zeros(16).U32(0x7FFFFFFF).U32(4).U32(4);
  Bytes badPicture = StretchDiBits(2, 2, 24, 10, 10);
  std::string picture = badPicture.str();
  picture[48 - 8] = char(0xF0);  // bitmap header offset far beyond the record
  Bytes hugeText = TextRecord(0, 0, "abc", false);
  std::string text = hugeText.str();
  // Sets the top byte of the character count, which sits at record offset 44.
  text[44 - 8 + 3] = char(0x7F);  // character count of two billion
  const std::string good = EmfBuilder().Record(kRectangle, Box(0, 0, 10, 10)).File(true);
  // A valid file followed by a record whose size field would wrap the read position; the valid
  // rectangle still yields one shape.
  std::string wrapped = good + Bytes().U32(kRectangle).U32(0xFFFFFFF8u).str();
  Case cases[] = {
      {"count times size overflows", EmfBuilder().Record(kPolygon, hugeCount).Record(kRectangle, Box(0, 0, 9, 9)).File(), 1},
      {"ring count beyond the record", EmfBuilder().Record(kPolyPolygon, hugeRings).File(), 0},
      {"picture offset beyond the record", EmfBuilder().Record(kStretchDiBits, Bytes().Raw(picture)).File(), 0},
      {"text count beyond the record", EmfBuilder().Record(kTextA, Bytes().Raw(text)).File(), 0},
      {"record size wraps", wrapped, 1},
      {"handle out of range",
       EmfBuilder()
           .Record(kCreateBrush, Brush(0xFFFFFFF0u, 0, 0))
           .Record(kSelect, Value(0xFFFFFFF0u))
           .Record(kRectangle, Box(0, 0, 9, 9))
           .File(),
       1},
      {"short record", EmfBuilder().Record(kRectangle, Bytes().I32(0)).File(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Imported r = ImportBytes(c.file);
    EXPECT_EQ(r.drawing.Count(), c.shapes);
    // Only cases that read shapes must also report success; the zero-shape cases do not check ok.
    if (c.shapes > 0) {
      EXPECT_TRUE(r.ok);
    }
  }
  // Damage before anything could be read fails with a message.
  std::string header = EmfBuilder().File(true);
  header[4] = char(0xFF);  // header size past the file
  Imported r = ImportBytes(header);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.drawing.LastError().empty());
}

TEST(EmfReader, GroupCommentRegroupsTheShapes) {
  EmfBuilder b;
  for (int i = 0; i < 4; ++i) b.Record(kRectangle, Box(i * 20, 0, i * 20 + 10, 10));
  // Comment payload: data size 16, the OGRP tag, a count of 2, then shape indices 1 and 3, which
  // must share a group while shapes 0 and 2 stay ungrouped.
  b.Record(kComment, Bytes().U32(16).Raw("OGRP").I32(2).I32(1).I32(3));
  Imported r = ImportBytes(b.File());
  ASSERT_EQ(r.drawing.Count(), 4);
  EXPECT_EQ(r.drawing.GetShape(0)->groupId, 0);
  EXPECT_NE(r.drawing.GetShape(1)->groupId, 0);
  EXPECT_EQ(r.drawing.GetShape(1)->groupId, r.drawing.GetShape(3)->groupId);
  EXPECT_EQ(r.drawing.GetShape(2)->groupId, 0);
}

TEST(EmfReader, AFileWithoutTheSignatureIsReadAsAWindowsMetafile) {
  // Metafile content under an .emf name must read the same as the same kind of file named .wmf,
  // compared by shape count.
  Imported r = ImportBytes(test::ReadAll(test::DataPath("emf/wmf_content_named_emf.emf")));
  ASSERT_TRUE(r.ok);
  Imported w = ImportBytes(test::ReadAll(test::DataPath("wmf/inkscape_shapes.wmf")), ".wmf");
  ASSERT_TRUE(w.ok);
  EXPECT_EQ(r.drawing.Count(), w.drawing.Count());
  EXPECT_GT(r.drawing.Count(), 10);
  Imported junk = ImportBytes("neither kind of metafile");
  EXPECT_FALSE(junk.ok);
  // Content that is neither kind fails with this exact message.
  EXPECT_EQ(junk.drawing.LastError(), u"The file is not a Windows or Enhanced Metafile.");
}

}  // namespace
}  // namespace zel
