// Pages written as enhanced metafiles and read back: what the writer puts
// down, the reader must give back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "interchange/metafile/emf_writer.h"
#include "interchange/metafile/record_view.h"
#include "model/shape.h"
#include "tests/metafile/metafile_test_util.h"

namespace zel {
namespace {

using test::ImportBytes;
using test::Imported;

// Gives the pen colour, width, brush and fill values unlike any default, so a round trip that
// loses one of them fails the checks below.
std::unique_ptr<Shape> Rect(float x0, float y0, float x1, float y1) {
  auto s = MakeRectangle(RectF{x0, x1, y0, y1});
  s->path()->penColor = 0x123456;
  s->path()->lineWidth = 6;
  s->path()->brushStyle = kBrushSolid;
  s->fillColor = 0x00A0FF;
  return s;
}

// Encodes one page in memory and reads the bytes straight back, with no file on disk. A maxW or
// maxH of -1 leaves the drawn size alone, as the other tests use it.
Imported RoundTrip(const Drawing& d, int page = 0, int maxW = -1, int maxH = -1) {
  const std::vector<uint8_t> bytes = metafile::EncodeEmf(d, page, maxW, maxH);
  return ImportBytes(std::string(bytes.begin(), bytes.end()));
}

// The reader moves the picture, so the tests compare positions after removing the shift between
// the centres of the written and read drawings.
PointF Centre(const RectF& r) { return {(r.xmin + r.xmax) / 2, (r.ymin + r.ymax) / 2}; }

TEST(EmfRoundTrip, RectangleComesBackAsTheSameClosedPath) {
  Drawing d;
  d.Add(Rect(-200, -100, 300, 150));
  Imported r = RoundTrip(d);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.drawing.Count(), 1);
  const Shape& s = *r.drawing.GetShape(0);
  ASSERT_NE(s.path(), nullptr);
  ASSERT_EQ(s.path()->subPaths.size(), 1u);
  const SubPath& nodes = s.path()->subPaths[0];
  // Four corners plus the node that closes the figure. No handles means every edge comes back
  // straight.
  ASSERT_EQ(nodes.size(), 5u);
  EXPECT_TRUE(IsClosed(nodes));
  for (const PathNode& n : nodes) EXPECT_TRUE(HasNoHandles(n));
  EXPECT_NEAR(s.bounds.xmax - s.bounds.xmin, 500.0f, 0.01f);
  EXPECT_NEAR(s.bounds.ymax - s.bounds.ymin, 250.0f, 0.01f);
  EXPECT_EQ(s.path()->penColor, 0x123456u);
  EXPECT_EQ(s.path()->lineWidth, 6);
  EXPECT_EQ(s.path()->brushStyle, kBrushSolid);
  EXPECT_EQ(s.fillColor, 0x00A0FFu);
  // An empty report means the reader met nothing it had to warn about.
  EXPECT_TRUE(r.report.Empty());
}

TEST(EmfRoundTrip, PathsTextsPicturesAndGroupsKeepTheirPlaces) {
  Drawing d;
  // A compound path with a hole and a curve with handles.
  auto holed = Rect(-400, -300, 0, 100);
  // The inner rectangle becomes a second figure of the same shape, the hole of the compound path.
  SubPath inner = MakeRectangle(RectF{-300, -100, -200, 0})->path()->subPaths[0];
  holed->path()->subPaths.push_back(inner);
  d.Add(std::move(holed));
  auto curve = std::make_unique<Shape>(KindPath);
  curve->path()->brushStyle = kBrushNull;
  curve->path()->penStyle = kPenSolid;
  // Nodes are read as in, anchor, out, which is how the checks below read them. The first node's
  // out handle sits at (100, -50), the second node's in handle at (200, -50), and the last node
  // has no handles.
  curve->path()->subPaths.push_back(
      {PathNode{{50, 50}, {50, 50}, {100, -50}}, PathNode{{200, -50}, {250, 50}, {250, 50}},
       PathNode{{250, 100}, {250, 100}, {250, 100}}});
  // A one-node figure beside it is dropped, the others are written.
  curve->path()->subPaths.push_back({PathNode{{100, 0}, {100, 0}, {100, 0}}});
  d.Add(std::move(curve));
  // Checks that a pattern brush and an absent pen both survive the trip.
  auto dotted = Rect(300, -300, 400, -200);
  dotted->path()->brushStyle = kBrushDotted;
  dotted->path()->penStyle = kPenNull;
  d.Add(std::move(dotted));
  auto text = std::make_unique<Shape>(KindText);
  text->text()->text = u"f(x) = 2 \u00e9";
  text->text()->faceName = u"DejaVu Sans";
  text->text()->size = 48;
  text->text()->styleBits = kTextBold | kTextItalic;
  text->text()->angle = 30;
  text->text()->anchor = {100, 200};
  text->fillColor = 0x0000C0;
  d.Add(std::move(text));
  auto picture = std::make_unique<Shape>(KindImage);
  ASSERT_TRUE(picture->image()->dib.Create24(4, 3));
  // Byte values of i * 7 differ from row to row, so a flipped or shifted row would fail the
  // byte-for-byte comparison at the end.
  for (size_t i = 0; i < picture->image()->dib.bits.size(); ++i) picture->image()->dib.bits[i] = uint8_t(i * 7);
  picture->image()->placement = RectF{-100, 100, 250, 400};
  d.Add(std::move(picture));
  // Shapes 0, 1 and 3 share a group and 2 and 4 stand alone. The reader must give back one shared
  // non-zero id for the first three and 0 for the others.
  for (int i : {0, 1, 3}) d.GetShape(i)->groupId = 1;
  // The bounds set here are the ones compared with the read shapes below.
  for (int i = 0; i < d.Count(); ++i) d.GetShape(i)->UpdateBounds();

  Imported r = RoundTrip(d);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.drawing.Count(), 5);
  EXPECT_TRUE(r.report.Empty());
  // The reader centres the picture; everything moves by the same offset.
  const PointF was = Centre(d.Bounds(false)), is = Centre(r.drawing.Bounds(false));
  const float dx = is.x - was.x, dy = is.y - was.y;
  // Only the left and top edges are compared. The 1.5 tolerance allows for coordinates rounded on
  // the way.
  for (int i = 0; i < 5; ++i) {
    const RectF a = d.GetShape(i)->bounds, b = r.drawing.GetShape(i)->bounds;
    EXPECT_NEAR(b.xmin - dx, a.xmin, 1.5f) << "shape " << i;
    EXPECT_NEAR(b.ymax - dy, a.ymax, 1.5f) << "shape " << i;
    EXPECT_EQ(r.drawing.GetShape(i)->kind(), d.GetShape(i)->kind());
  }
  const PathContent& compound = *r.drawing.GetShape(0)->path();
  EXPECT_EQ(compound.subPaths.size(), 2u);
  const PathContent& bezier = *r.drawing.GetShape(1)->path();
  ASSERT_EQ(bezier.subPaths.size(), 1u);
  ASSERT_EQ(bezier.subPaths[0].size(), 3u);
  // Taking dx and dy off undoes the centring, so the handles must land at their drawn values.
  EXPECT_NEAR(bezier.subPaths[0][0].out.x - dx, 100.0f, 0.01f);
  EXPECT_NEAR(bezier.subPaths[0][1].in.y - dy, -50.0f, 0.01f);
  EXPECT_EQ(bezier.brushStyle, kBrushNull);

  EXPECT_EQ(r.drawing.GetShape(2)->path()->brushStyle, kBrushDotted);
  EXPECT_EQ(r.drawing.GetShape(2)->path()->penStyle, kPenNull);

  const TextContent& t = *r.drawing.GetShape(3)->text();
  EXPECT_EQ(t.text, u"f(x) = 2 \u00e9");
  EXPECT_EQ(t.faceName, u"DejaVu Sans");
  EXPECT_FLOAT_EQ(t.size, 48.0f);
  EXPECT_EQ(t.styleBits, kTextBold | kTextItalic);
  EXPECT_NEAR(t.angle, 30.0f, 0.01f);
  EXPECT_NEAR(t.anchor.x - dx, 100.0f, 0.01f);
  EXPECT_NEAR(t.anchor.y - dy, 200.0f, 0.01f);
  EXPECT_EQ(r.drawing.GetShape(3)->fillColor, 0x0000C0u);

  const ImageContent& img = *r.drawing.GetShape(4)->image();
  EXPECT_EQ(img.dib.header.width, 4);
  EXPECT_EQ(img.dib.header.height, 3);
  EXPECT_EQ(img.dib.header.bitCount, 24);
  EXPECT_EQ(img.dib.bits, d.GetShape(4)->image()->dib.bits);

  EXPECT_EQ(r.drawing.GetShape(0)->groupId, r.drawing.GetShape(1)->groupId);
  EXPECT_EQ(r.drawing.GetShape(0)->groupId, r.drawing.GetShape(3)->groupId);
  EXPECT_NE(r.drawing.GetShape(0)->groupId, 0);
  EXPECT_EQ(r.drawing.GetShape(2)->groupId, 0);
  EXPECT_EQ(r.drawing.GetShape(4)->groupId, 0);
}

// Every 16-bit coordinate the writer puts into a POLYBEZIERTO16 record.
std::vector<int> WrittenCoordinates(const std::vector<uint8_t>& bytes) {
  const std::string_view file(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::vector<int> out;
  // Starts past the 88 bytes of the smallest EMF header record.
  size_t pos = 88;
  while (pos + 8 <= file.size()) {
    metafile::RecordView rec(file.substr(pos));
    uint32_t type = 0, size = 0, count = 0;
    // A size below 8 would never move pos forward, so the walk stops there.
    if (!rec.U32(0, &type) || !rec.U32(4, &size) || size < 8) break;
    // In type 88, POLYBEZIERTO16, the 16-byte bounds come after type and size, then the point
    // count at 24 and two 16-bit values per point from 28.
    if (type == 88 && rec.U32(24, &count)) {
      for (uint32_t i = 0; i < 2 * count; ++i) {
        int16_t v;
        if (rec.I16(28 + 2 * i, &v)) out.push_back(v);
      }
    }
    pos += size;
  }
  return out;
}

// The rectangle is 90000 wide, and the hook's handle lies 90000 below its anchor, both beyond what
// 16 bits hold. The writer must scale everything so that no written value passes 30000, and must
// not let a value wrap round.
TEST(EmfRoundTrip, FarShapesAndFarHandlesAreFittedWithoutWrapping) {
  Drawing d;
  d.Add(Rect(-45000, -10000, 45000, 10000));
  auto hook = std::make_unique<Shape>(KindPath);
  hook->path()->brushStyle = kBrushNull;
  // Anchors inside the bounds of the page, a handle far beyond them.
  hook->path()->subPaths.push_back({PathNode{{0, 0}, {0, 0}, {0, -90000}}, PathNode{{100, 0}, {100, 0}, {100, 0}}});
  d.Add(std::move(hook));
  for (int i = 0; i < d.Count(); ++i) d.GetShape(i)->UpdateBounds();
  const std::vector<uint8_t> bytes = metafile::EncodeEmf(d, 0, -1, -1);
  const std::vector<int> coords = WrittenCoordinates(bytes);
  ASSERT_FALSE(coords.empty());
  for (int v : coords) ASSERT_LE(std::abs(v), 30000);
  Imported r = ImportBytes(std::string(bytes.begin(), bytes.end()));
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.drawing.Count(), 2);
  const RectF b = r.drawing.GetShape(0)->bounds;
  // 90000 by 20000 gives 4.5, so scaling must keep the aspect.
  EXPECT_NEAR((b.xmax - b.xmin) / (b.ymax - b.ymin), 4.5f, 0.01f);
  // The handle still points up, far above its anchor.
  const SubPath& s = r.drawing.GetShape(1)->path()->subPaths[0];
  EXPECT_LT(s[0].out.y, s[0].anchor.y - 10000.0f);
}

// A 400 by 100 page asked to fit 200 by 200 keeps its aspect: the width meets 200 and the height
// comes out 200 * 100 / 400 = 50.
TEST(EmfRoundTrip, ARequestedSizeScalesThePage) {
  Drawing d;
  d.Add(Rect(0, 0, 400, 100));
  d.GetShape(0)->UpdateBounds();
  Imported r = RoundTrip(d, 0, 200, 200);
  ASSERT_TRUE(r.ok);
  const RectF b = r.drawing.Bounds(false);
  EXPECT_NEAR(b.xmax - b.xmin, 200.0f, 1.0f);
  EXPECT_NEAR(b.ymax - b.ymin, 50.0f, 1.0f);
}

// The drawing has two pages, so page 5 does not exist. The export still succeeds with one notice,
// and the 300-wide shape that comes back shows the second page was written.
TEST(EmfRoundTrip, ExportWritesOnlyTheRequestedPageAndRefusesWmf) {
  Drawing d;
  d.SetPageCount(2);
  d.Add(Rect(0, 0, 100, 100));
  auto second = Rect(0, 0, 300, 50);
  second->pageIndex = 1;
  d.Add(std::move(second));
  const std::string path = test::TempFile("page.emf");
  int notices = 0;
  ASSERT_TRUE(ExportFile(d, path, 5, -1, -1, [&](std::u16string_view) { ++notices; }));
  EXPECT_EQ(notices, 1);
  Drawing back;
  ASSERT_TRUE(ImportFile(back, path));
  ASSERT_EQ(back.Count(), 1);
  EXPECT_NEAR(back.GetShape(0)->bounds.xmax - back.GetShape(0)->bounds.xmin, 300.0f, 0.01f);
  std::remove(path.c_str());

  // The .wmf extension is refused with kFailedToOpen, and an unwritable folder fails too.
  EXPECT_FALSE(ExportFile(d, test::TempFile("page.wmf"), 0, -1, -1));
  EXPECT_EQ(d.LastError(), kFailedToOpen);
  EXPECT_FALSE(ExportFile(d, "/nonexistent-folder/page.emf", 0, -1, -1));
}

}  // namespace
}  // namespace zel
