// The Windows metafile reader on small files built record by record.
// Parameters are listed in file order (most records store their last
// argument first).
#include <gtest/gtest.h>

#include <cmath>

#include "model/shape.h"
#include "tests/metafile/metafile_test_util.h"

namespace zel {
namespace {

using test::Bytes;
using test::ImportBytes;
using test::Imported;
using test::WmfBuilder;

// Function numbers that WmfBuilder::Record writes after each record's size word. The size it
// writes is three words of header plus one per parameter.
constexpr uint16_t kSetMapMode = 0x0103, kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C, kSelect = 0x012D,
                   kDelete = 0x01F0, kCreatePen = 0x02FA, kCreateBrush = 0x02FC, kCreateFont = 0x02FB,
                   kPolygon = 0x0324, kPolyline = 0x0325, kPolyPolygon = 0x0538, kRectangle = 0x041B,
                   kArc = 0x0817, kTextOut = 0x0521, kExtTextOut = 0x0A32, kSetTextAlign = 0x012E,
                   kSaveDc = 0x001E, kRestoreDc = 0x0127, kStretchDib = 0x0F43, kDibBitBlt = 0x0940,
                   kStretchBlt = 0x0B23, kDibStretchBlt = 0x0B41, kPatBlt = 0x061D, kMoveTo = 0x0214, kLineTo = 0x0213;

// Point-list parameters: the count word, then each point as x and y, so {{0, 0}, {10, 0}} becomes
// {2, 0, 0, 10, 0}.
std::vector<int> Poly(const std::vector<std::pair<int, int>>& pts) {
  std::vector<int> w{int(pts.size())};
  for (auto [x, y] : pts) w.insert(w.end(), {x, y});
  return w;
}

// Rectangle words: bottom, right, top, left.
std::vector<int> Box(int l, int t, int r, int b) { return {b, r, t, l}; }

// Font parameters: height, width, escapement written twice, weight 400, three zero bytes, the
// charset byte, four more zero bytes, then the face. The face is zero-padded to 32 bytes. A longer
// face is written whole, so the record grows. In the text test, -100 comes in as size 100 and 450
// as an angle of 45.
Bytes Font16(int height, const std::string& face, int escapement = 0, uint8_t charset = 0) {
  Bytes b;
  b.I16(int16_t(height)).I16(0).I16(int16_t(escapement)).I16(int16_t(escapement)).I16(400);
  b.U8(0).U8(0).U8(0).U8(charset).Zeros(4).Raw(face);
  b.Zeros(32 - std::min<size_t>(32, face.size()));
  return b;
}

// Extents of a shape's bounds in drawing units, tenths of a millimetre.
float Width(const RectF& r) { return r.xmax - r.xmin; }
float Height(const RectF& r) { return r.ymax - r.ymin; }

// The placeable box is 1440 by 720 units at 1440 units per inch, so one inch by half an inch,
// which is 254 by 127 tenths of a millimetre.
TEST(WmfReader, ThePlaceableBoxGivesThePhysicalSizeCentredOnTheOrigin) {
  WmfBuilder b;
  // Window words are in file order, y before x: the extent {720, 1440} is 720 high and 1440 wide,
  // matching the box.
  b.Placeable(0, 0, 1440, 720, 1440).Record(kSetWindowOrg, {0, 0}).Record(kSetWindowExt, {720, 1440});
  // A small shape in one corner: the box, not the shape, sets the scale.
  b.Record(kRectangle, Box(0, 0, 144, 72));
  // This rectangle fills the window, so its bounds are the whole box: -127 to 127 across, -63.5 to
  // 63.5 down.
  b.Record(kRectangle, Box(0, 0, 1440, 720));
  Imported r = ImportBytes(b.File(), ".wmf");
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.drawing.Count(), 2);
  // One inch by half an inch, in tenths of a millimetre.
  const RectF corner = r.drawing.GetShape(0)->bounds, box = r.drawing.GetShape(1)->bounds;
  EXPECT_NEAR(Width(box), 254.0f, 0.1f);
  EXPECT_NEAR(Height(box), 127.0f, 0.1f);
  EXPECT_NEAR(box.xmin, -127.0f, 0.1f) << "the box is centred on the origin";
  EXPECT_NEAR(box.ymin, -63.5f, 0.1f);
  EXPECT_NEAR(Width(corner), 25.4f, 0.1f);
  EXPECT_NEAR(corner.xmin, -127.0f, 0.1f);
}

// At 1000 units per inch the box is 254 tenths of a millimetre on each side, and the window spans
// 100 units of it.
TEST(WmfReader, WindowOriginAndExtentMapOntoTheBox) {
  WmfBuilder b;
  b.Placeable(0, 0, 1000, 1000, 1000).Record(kSetMapMode, {8});
  // Extent words {-100, 100} are y then x, so the y extent is negative.
  b.Record(kSetWindowOrg, {-500, -500}).Record(kSetWindowExt, {-100, 100});  // y up, 10x smaller units
  // Moving x by 50 of the 100 window units gives half of 254, which is 127. Moving y by 20 gives
  // 20/100 of 254, which is 50.8, negated because the y extent is negative.
  b.Record(kPolyline, Poly({{-500, -500}, {-450, -500}, {-450, -480}}));
  Imported r = ImportBytes(b.File(), ".wmf");
  ASSERT_EQ(r.drawing.Count(), 1);
  const SubPath& s = r.drawing.GetShape(0)->path()->subPaths[0];
  // The window is 100 units across a box of one inch.
  EXPECT_NEAR(s[1].anchor.x - s[0].anchor.x, 127.0f, 0.05f);
  EXPECT_NEAR(s[2].anchor.y - s[1].anchor.y, -50.8f, 0.05f) << "y grows upwards";
}

// Map mode 4 has no placeable box. The triangle's base spans 200 units of 0.01 inch, which is 2
// inches or 508 tenths of a millimetre.
TEST(WmfReader, EnglishMapModeComesInUpright) {
  WmfBuilder b;
  b.Record(kSetMapMode, {4});  // 0.01 inch, y up
  b.Record(kPolygon, Poly({{0, -200}, {100, 0}, {200, -200}}));  // apex at the top
  Imported r = ImportBytes(b.File(), ".wmf");
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.drawing.Count(), 1);
  const SubPath& s = r.drawing.GetShape(0)->path()->subPaths[0];
  EXPECT_LT(s[1].anchor.y, s[0].anchor.y) << "the apex stays above the base";
  EXPECT_NEAR(Width(r.drawing.GetShape(0)->bounds), 508.0f, 0.5f) << "2 inches";
}

TEST(WmfReader, WithoutAPlaceableHeaderUnitsAreTenthsOfAMillimetre) {
  // Logical units are taken as drawing units unchanged, so Box(100, 200, 400, 300) keeps xmin 100
  // and ymax 300.
  Imported r = ImportBytes(WmfBuilder().Record(kRectangle, Box(100, 200, 400, 300)).File(), ".wmf");
  ASSERT_EQ(r.drawing.Count(), 1);
  const RectF box = r.drawing.GetShape(0)->bounds;
  EXPECT_FLOAT_EQ(box.xmin, 100.0f);
  EXPECT_FLOAT_EQ(box.ymax, 300.0f);
}

TEST(WmfReader, ObjectsStylesAndCompoundPaths) {
  WmfBuilder b;
  // Pen style 5 fills slot 0 and the brush with style 1 fills slot 1. With both selected, the
  // first polygon has neither outline nor fill, yet the test expects it to come in with a solid
  // pen.
  b.RecordBytes(kCreatePen, Bytes().U16(5).I16(0).I16(0).U32(0));        // slot 0: null pen
  b.RecordBytes(kCreateBrush, Bytes().U16(1).U32(0).U16(0));             // slot 1: null brush
  b.Record(kSelect, {0}).Record(kSelect, {1});
  b.Record(kPolygon, Poly({{0, 0}, {10, 0}, {10, 10}}));
  b.Record(kDelete, {0});
  // Deleting slot 0 frees it, so this solid brush is stored there, ahead of any unused higher
  // slot.
  b.RecordBytes(kCreateBrush, Bytes().U16(0).U32(0x0000FF).U16(0));      // takes free slot 0
  b.Record(kSelect, {0}).Record(kSelect, {0x8007});
  // Two rings of four points each: the outer square is 0 to 100 and the inner one is 25 to 75.
  // Both land in one shape as two subpaths.
  b.RecordBytes(kPolyPolygon, Bytes().U16(2).U16(4).U16(4).I16(0).I16(0).I16(100).I16(0).I16(100).I16(100).I16(0)
                                  .I16(100).I16(25).I16(25).I16(75).I16(25).I16(75).I16(75).I16(25).I16(75));
  // Selecting a slot that holds nothing adds no shape, so the count stays at 3.
  b.Record(kSelect, {300});  // no such slot
  // The green pen of width 40 is selected only after the save, and it goes into slot 2 because
  // slots 0 and 1 are taken.
  b.Record(kSaveDc, {}).RecordBytes(kCreatePen, Bytes().U16(0).I16(40).I16(0).U32(0x00FF00)).Record(kSelect, {2});
  // 0xFFFF is -1 as a signed word, the state saved just before. The restore brings back the pen
  // with colour 0 for the last rectangle.
  b.Record(kRestoreDc, {0xFFFF}).Record(kRectangle, Box(0, 0, 5, 5));
  Imported r = ImportBytes(b.File(), ".wmf");
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.drawing.Count(), 3);
  EXPECT_EQ(r.drawing.GetShape(0)->path()->penStyle, kPenSolid) << "an invisible shape gets an outline";
  const PathContent& ring = *r.drawing.GetShape(1)->path();
  EXPECT_EQ(ring.subPaths.size(), 2u);
  EXPECT_EQ(ring.brushStyle, kBrushSolid);
  EXPECT_EQ(r.drawing.GetShape(1)->fillColor, 0x0000FFu);
  EXPECT_EQ(r.drawing.GetShape(2)->path()->penColor, 0u) << "RESTOREDC brings back the pen";
}

TEST(WmfReader, NewObjectsTakeTheLowestFreeSlot) {
  WmfBuilder b;
  // The four brushes fill slots 0 to 3 in order.
  for (uint32_t color : {0x000001u, 0x000002u, 0x000003u, 0x000004u})  // slots 0 to 3
    b.RecordBytes(kCreateBrush, Bytes().U16(0).U32(color).U16(0));
  // Slots 3 and 1 are freed. The second delete of slot 1 finds it already free and changes
  // nothing.
  b.Record(kDelete, {3}).Record(kDelete, {1}).Record(kDelete, {1});  // freed twice, free once
  // Free slots are reused lowest first: 1, then 3. After that come the unused slots 4 and 5.
  for (uint32_t color : {0x0000AAu, 0x0000BBu, 0x0000CCu, 0x0000DDu})  // slots 1, 3, 4, 5
    b.RecordBytes(kCreateBrush, Bytes().U16(0).U32(color).U16(0));
  // Selecting slots 1, 3, 4, 5 and then 0 picks the four new colours and then the first brush,
  // which was never deleted.
  for (uint16_t slot : {1, 3, 4, 5, 0}) b.Record(kSelect, {slot}).Record(kRectangle, Box(0, 0, 5, 5));
  Imported r = ImportBytes(b.File(), ".wmf");
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.drawing.Count(), 5);
  const ColorRef expected[] = {0x0000AA, 0x0000BB, 0x0000CC, 0x0000DD, 0x000001};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r.drawing.GetShape(i)->fillColor, expected[i]) << "shape " << i;
}

TEST(WmfReader, ArcsRunCounterClockwiseEveryTenDegrees) {
  // Box (0,0)-(200,200): from the rightmost point to the bottommost one.
  WmfBuilder b;
  // Words are end y, end x, start y, start x, then the box's bottom, right, top and left. The arc
  // starts at (200, 100) and ends at (100, 200). Running counterclockwise through the top, it
  // covers 270 degrees.
  b.Record(kArc, {200, 100, 100, 200, 200, 200, 0, 0});
  // Start and end are both (200, 50), so the arc goes the full 360 degrees: 36 steps plus the end
  // point make the 37 nodes checked below.
  b.Record(kArc, {50, 200, 50, 200, 200, 200, 0, 0});  // same radial: the whole ellipse
  Imported r = ImportBytes(b.File(), ".wmf");
  ASSERT_EQ(r.drawing.Count(), 2);
  const PathContent& arc = *r.drawing.GetShape(0)->path();
  EXPECT_EQ(arc.brushStyle, kBrushNull);
  const SubPath& s = arc.subPaths[0];
  ASSERT_EQ(s.size(), 28u) << "27 steps of 10 degrees and the end point";
  const PointF c{(r.drawing.GetShape(0)->bounds.xmin + r.drawing.GetShape(0)->bounds.xmax) / 2,
                 (r.drawing.GetShape(0)->bounds.ymin + r.drawing.GetShape(0)->bounds.ymax) / 2};
  (void)c;
  // Through the top: the second node lies above the first.
  EXPECT_LT(s[1].anchor.y, s[0].anchor.y);
  // Nine steps of 10 degrees reach the top, one radius (100) left of the rightmost start.
  EXPECT_NEAR(s[9].anchor.x, s[0].anchor.x - 100.0f, 0.5f) << "90 degrees on: the top";
  // The end point is the bottommost point, one diameter (200) below the top.
  EXPECT_NEAR(s.back().anchor.y, s[9].anchor.y + 200.0f, 0.5f) << "ends at the bottom";
  EXPECT_EQ(r.drawing.GetShape(1)->path()->subPaths[0].size(), 37u);
}

TEST(WmfReader, RoundedRectanglesPiesAndChords) {
  constexpr uint16_t kRoundRect = 0x061C, kPie = 0x081A, kChord = 0x0830;
  WmfBuilder b;
  // Words are the corner ellipse's height 20 and width 40, then bottom 100, right 200, top 0 and
  // left 0. The shape is 200 wide.
  b.Record(kRoundRect, {20, 40, 100, 200, 0, 0});
  b.Record(kPie, {200, 100, 100, 200, 200, 200, 0, 0});
  b.Record(kChord, {200, 100, 100, 200, 200, 200, 0, 0});
  Imported r = ImportBytes(b.File(), ".wmf");
  ASSERT_EQ(r.drawing.Count(), 3);
  EXPECT_EQ(r.drawing.GetShape(0)->path()->subPaths[0].size(), 9u);
  EXPECT_NEAR(Width(r.drawing.GetShape(0)->bounds), 200.0f, 0.5f);
  // The pie and the chord use the arc of the previous test's first record. Their nodes are two and
  // one more than that arc's 28.
  EXPECT_EQ(r.drawing.GetShape(1)->path()->subPaths[0].size(), 30u);
  EXPECT_EQ(r.drawing.GetShape(2)->path()->subPaths[0].size(), 29u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(IsClosed(r.drawing.GetShape(i)->path()->subPaths[0])) << i;
}

TEST(WmfReader, TextAlignmentCharsetAndTheFlipAppliedToAnchors) {
  WmfBuilder b;
  // Map mode 2 counts in tenths of a millimetre with y up, so y = -500 lands 500 below the top.
  b.Record(kSetMapMode, {2});  // 0.1 mm, y up
  b.RecordBytes(kCreateFont, Font16(-100, "DejaVu Sans", 450)).Record(kSelect, {0});
  // Byte count 3, then the padded string, then y = -500 and x = 100, y first as in the other
  // records.
  b.RecordBytes(kTextOut, Bytes().U16(3).Raw("ab\x80").U8(0).I16(-500).I16(100));
  // This test's own comment treats this alignment value as baseline alignment. The anchor of the
  // next text moves by the ascent along the 45-degree turn.
  b.Record(kSetTextAlign, {24});
  // Here y and x come first, then the count 2, the option word 4, eight zero bytes and the string.
  b.RecordBytes(kExtTextOut, Bytes().I16(-500).I16(100).U16(2).U16(4).Zeros(8).Raw("cd"));
  Imported r = ImportBytes(b.File(), ".wmf");
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.drawing.Count(), 2);
  const TextContent& a = *r.drawing.GetShape(0)->text();
  const TextContent& c = *r.drawing.GetShape(1)->text();
  EXPECT_EQ(a.text, u"ab\u20ac");
  EXPECT_EQ(c.text, u"cd");
  EXPECT_FLOAT_EQ(a.size, 100.0f);
  EXPECT_NEAR(a.angle, 45.0f, 0.01f);
  EXPECT_FLOAT_EQ(a.anchor.y, 500.0f) << "y = -500 in a y-up mode is 500 below the top";
  EXPECT_FLOAT_EQ(a.anchor.x, 100.0f);
  // Baseline: the anchor moves up by the ascent, along the 45-degree turn.
  EXPECT_LT(c.anchor.y, a.anchor.y - 50.0f);
  EXPECT_LT(c.anchor.x, a.anchor.x - 50.0f);
}

// A 40-byte info header for 24 bits, then each pixel as the bytes 255, 0, 0. Each row is padded to
// four bytes, counted from the end of the header. Width 3 gives 9 bytes plus 3 of padding.
Bytes PackedDib(int w, int h) {
  Bytes b;
  b.U32(40).I32(w).I32(h).U16(1).U16(24).U32(0).U32(0).I32(0).I32(0).U32(0).U32(0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) b.U8(255).U8(0).U8(0);
    while ((b.size() - 40) % 4) b.U8(0);
  }
  return b;
}

TEST(WmfReader, PicturesOfEveryBlitRecord) {
  WmfBuilder b;
  // STRETCHDIB: rop, usage, source h, w, y, x, destination h, w, y, x.
  b.RecordBytes(kStretchDib, Bytes().U32(0xCC0020).U16(0).I16(2).I16(3).I16(0).I16(0).I16(20).I16(30).I16(0).I16(0)
                                 .Raw(PackedDib(3, 2).str()));
  // DIBBITBLT: rop, source y, x, height, width, destination y, x.
  b.RecordBytes(kDibBitBlt, Bytes().U32(0xCC0020).I16(0).I16(0).I16(2).I16(3).I16(50).I16(50).Raw(PackedDib(3, 2).str()));
  // DIBSTRETCHBLT: rop, source h, w, y, x, destination h, w, y, x.
  b.RecordBytes(kDibStretchBlt, Bytes().U32(0xCC0020).I16(2).I16(3).I16(0).I16(0).I16(40).I16(60).I16(0).I16(300)
                                    .Raw(PackedDib(3, 2).str()));
  // STRETCHBLT of a monochrome device bitmap 8 x 2.
  b.RecordBytes(kStretchBlt, Bytes().U32(0xCC0020).I16(2).I16(8).I16(0).I16(0).I16(20).I16(80).I16(100).I16(0)
                                 .U16(0).I16(8).I16(2).U16(2).U8(1).U8(1).U8(0xF0).U8(0).U8(0x0F).U8(0));
  // A 200 x 100 picture is brought within 160 x 160.
  b.RecordBytes(kStretchDib, Bytes().U32(0xCC0020).U16(0).I16(100).I16(200).I16(0).I16(0).I16(100).I16(200).I16(0)
                                 .I16(200).Raw(PackedDib(200, 100).str()));
  // The test's own message calls this operation blackness. It yields a filled shape of colour 0
  // with no outline.
  b.RecordBytes(kPatBlt, Bytes().U32(0x000042).I16(10).I16(10).I16(300).I16(300));
  Imported r = ImportBytes(b.File(), ".wmf");
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.drawing.Count(), 6);
  // The DIBSTRETCHBLT picture comes in 60 units wide, its destination width.
  EXPECT_NEAR(Width(r.drawing.GetShape(2)->bounds), 60.0f, 0.01f);
  // Removing it shifts the later shapes down one, so indices 0 to 3 are the four other pictures
  // and index 4 is the PATBLT shape.
  r.drawing.RemoveRange(2, 1);
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(r.drawing.GetShape(i)->kind(), KindImage) << i;
    // The monochrome bitmap also comes in with 24 bits per pixel.
    EXPECT_EQ(r.drawing.GetShape(i)->image()->dib.header.bitCount, 24);
  }
  EXPECT_NEAR(Width(r.drawing.GetShape(0)->bounds), 30.0f, 0.01f);
  EXPECT_EQ(r.drawing.GetShape(1)->image()->dib.header.width, 3);
  const DibImage& mono = r.drawing.GetShape(2)->image()->dib;
  EXPECT_EQ(mono.header.width, 8);
  EXPECT_EQ(mono.bits[mono.stride() + 0], 255) << "top row starts white";
  EXPECT_EQ(mono.bits[0], 0) << "bottom row starts black";
  // 200 by 100 scaled to fit 160 keeps its 2:1 proportion, giving 160 by 80.
  EXPECT_EQ(r.drawing.GetShape(3)->image()->dib.header.width, 160);
  EXPECT_EQ(r.drawing.GetShape(3)->image()->dib.header.height, 80);
  EXPECT_EQ(r.drawing.GetShape(4)->fillColor, 0u) << "blackness";
  EXPECT_EQ(r.drawing.GetShape(4)->path()->penStyle, kPenNull);
}

TEST(WmfReader, HostileSizesAndCountsEndTheLoopSafely) {
  const std::string head = WmfBuilder().Record(kRectangle, Box(0, 0, 10, 10)).File();
  // Dropping the last six bytes removes the end record, so each case's bogus record follows the
  // valid rectangle.
  const std::string body = head.substr(0, head.size() - 6);
  struct Case {
    const char* name;
    std::string file;
    int shapes;
  } cases[] = {
      {"size of 0x80000000 words", body + Bytes().U32(0x80000000u).U16(kRectangle).str(), 1},
      {"size of 0xFFFFFFFF words", body + Bytes().U32(0xFFFFFFFFu).U16(kRectangle).str(), 1},
      {"point count beyond the record", WmfBuilder().Record(kPolygon, {30000, 0, 0}).File(), 0},
      {"ring count beyond the record", WmfBuilder().Record(kPolyPolygon, {60000, 3}).File(), 0},
      {"text count beyond the record", WmfBuilder().Record(kTextOut, {5000, 0x6161}).File(), 0},
      {"picture header beyond the record",
       WmfBuilder().RecordBytes(kStretchDib, Bytes().U32(0xCC0020).Zeros(20).U32(40000).I32(9)).File(), 0},
      {"slots out of range",
       WmfBuilder().Record(kSelect, {40000}).Record(kDelete, {40000}).Record(kRectangle, Box(0, 0, 9, 9)).File(), 1},
      {"restore of a state never saved",
       WmfBuilder().Record(kRestoreDc, {5}).Record(kRectangle, Box(0, 0, 9, 9)).File(), 1},
      {"truncated inside a record", body.substr(0, body.size() - 3), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Imported r = ImportBytes(c.file, ".wmf");
    // Where the rectangle precedes the bad record, it still counts, so those cases expect one
    // shape. Cutting three bytes cuts the rectangle's own record short and leaves none.
    EXPECT_EQ(r.drawing.Count(), c.shapes);
  }
  // Four bytes are not enough to be recognised as either format, so the import fails with this
  // message.
  Imported r = ImportBytes(std::string("\x01\x00\x07\x00", 4), ".wmf");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.drawing.LastError(), u"The file is not a Windows or Enhanced Metafile.");
}

TEST(WmfReader, AStrokeKeepsThePenItWasDrawnWith) {
  WmfBuilder b;
  b.RecordBytes(kCreatePen, Bytes().U16(0).I16(0).I16(0).U32(0x0000FF)).Record(kSelect, {0});
  // The move sets the current point. The line to (0, 100) becomes an unfilled stroke in the first
  // pen.
  b.Record(kMoveTo, {0, 0}).Record(kLineTo, {0, 100});
  b.RecordBytes(kCreatePen, Bytes().U16(0).I16(0).I16(0).U32(0x00FF00)).Record(kSelect, {1});
  // A pen change between line segments starts a new shape, so this segment keeps the second
  // colour.
  b.Record(kLineTo, {100, 100});
  Imported r = ImportBytes(b.File(), ".wmf");
  ASSERT_EQ(r.drawing.Count(), 2);
  EXPECT_EQ(r.drawing.GetShape(0)->path()->penColor, 0x0000FFu);
  EXPECT_EQ(r.drawing.GetShape(0)->path()->brushStyle, kBrushNull);
  EXPECT_EQ(r.drawing.GetShape(1)->path()->penColor, 0x00FF00u);
}

}  // namespace
}  // namespace zel
