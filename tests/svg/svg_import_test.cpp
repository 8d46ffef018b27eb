// SVG import of the source drawings of the corpus, of awkward and damaged
// files, and a comparison of our picture of each drawing with the peer's
// (rsvg-convert) picture of the file itself.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interchange/file_dispatch.h"
#include "interchange/svg/svg_reader.h"
#include "platform/utf16.h"
#include "svg/svg_test_util.h"

namespace zel {
namespace {

using namespace zel::svgtest;

// Page coordinates of the file (mm, y down, origin top-left) of a bound.
struct MmBox {
  double xmin, xmax, ymin, ymax;
};

MmBox ToMm(const Drawing& d, const RectF& r) {
  const PageSize p = d.GetPageSize();
  return {(r.xmin + p.width / 2) / 10, (r.xmax + p.width / 2) / 10, (r.ymin + p.height / 2) / 10,
          (r.ymax + p.height / 2) / 10};
}

bool Import(const std::string& name, Drawing& d, ImportReport* report = nullptr) {
  const bool ok = ImportFile(d, DataPath("svg-sources/" + name), report);
  EXPECT_TRUE(ok) << name << ": " << ToUtf8(d.LastError());
  return ok;
}

// What each source drawing holds, as its manifest describes it.
struct CorpusFile {
  const char* name;
  float widthMm, heightMm;
  int paths, texts, images, groups;
  double margin;  // mm by which shapes may pass the page's edge
};

// The two lines of text.svg stand further apart than the program puts
// lines, so they stay two texts where the file places them. big.svg's
// random blobs reach past the page.
constexpr CorpusFile kCorpus[] = {
    {"shapes.svg", 200, 150, 12, 0, 0, 0, 0.5}, {"text.svg", 200, 150, 0, 11, 0, 0, 0.5},
    {"curves.svg", 200, 200, 10, 0, 0, 0, 0.5}, {"image.svg", 120, 90, 1, 0, 2, 0, 0.5},
    {"mixed.svg", 150, 100, 4, 1, 1, 0, 0.5},   {"groups.svg", 160, 120, 8, 0, 0, 3, 0.5},
    {"big.svg", 400, 400, 1500, 0, 0, 0, 16},
};

TEST(SvgImportTest, EverySourceDrawingImportsWithItsShapesAndPage) {
  for (const CorpusFile& f : kCorpus) {
    SCOPED_TRACE(f.name);
    Drawing d;
    ImportReport report;
    if (!Import(f.name, d, &report)) continue;
    EXPECT_FLOAT_EQ(d.GetPageSize().width, f.widthMm * 10);
    EXPECT_FLOAT_EQ(d.GetPageSize().height, f.heightMm * 10);
    int paths = 0, texts = 0, images = 0;
    std::vector<int> groups;
    for (int i = 0; i < d.Count(); ++i) {
      const Shape& s = *d.GetShape(i);
      paths += s.path() != nullptr;
      texts += s.text() != nullptr;
      images += s.image() != nullptr;
      if (s.groupId && std::find(groups.begin(), groups.end(), s.groupId) == groups.end()) groups.push_back(s.groupId);
      EXPECT_EQ(s.pageIndex, 0);
      // Everything lies on the page.
      const MmBox b = ToMm(d, s.bounds);
      EXPECT_GE(b.xmin, -f.margin);
      EXPECT_LE(b.xmax, f.widthMm + f.margin);
      EXPECT_GE(b.ymin, -f.margin);
      EXPECT_LE(b.ymax, f.heightMm + f.margin);
    }
    EXPECT_EQ(paths, f.paths);
    EXPECT_EQ(texts, f.texts);
    EXPECT_EQ(images, f.images);
    EXPECT_EQ(int(groups.size()), f.groups);
  }
}

// Key shapes: where they lie (mm, within half a millimetre) and their paint.
struct KeyShape {
  const char* file;
  int index;
  MmBox box;
  int fill;  // 0xRRGGBB, -1: not filled
  int pen;   // 0xRRGGBB, -1: no line
  int width; // mm/10
};

constexpr KeyShape kKeyShapes[] = {
    {"shapes.svg", 0, {10, 50, 10, 35}, 0xff0000, 0x000000, 5},       // red rectangle
    {"shapes.svg", 1, {60, 100, 10, 35}, 0x00a000, -1, 0},            // rounded, no outline
    {"shapes.svg", 2, {110, 150, 10, 34}, 0x0000ff, 0x202020, 3},     // ellipse
    {"shapes.svg", 3, {163, 187, 10, 34}, -1, 0xff8000, 10},          // circle
    {"shapes.svg", 8, {60, 100, 85, 125}, 0xff00ff, 0x000000, 3},     // square with a hole
    {"shapes.svg", 10, {110, 190, 100, 140}, 0xff8080, 0x000000, 3},  // half-transparent red over white
    {"curves.svg", 8, {40, 160, 40, 160}, -1, 0xff0000, 5},           // circle r 60
    {"curves.svg", 9, {40, 160, 70, 100}, -1, 0x0000ff, 5},           // half ellipse ry 30, upper side
    {"mixed.svg", 3, {90, 130, 55, 90}, 0x00c000, 0x004000, 3},       // triangle
    {"groups.svg", 0, {10, 40, 10, 30}, 0xff8080, 0x000000, 3},       // translated
    {"groups.svg", 1, {53, 77, 13, 37}, 0x80ff80, 0x000000, 5},       // scaled 1.5: r 12 at (65, 25)
    {"groups.svg", 3, {20, 40, 60, 70}, 0x8080ff, 0x000000, 3},       // first <use> of the symbol
};

int Rgb(ColorRef c) { return (RedOf(c) << 16) | (GreenOf(c) << 8) | BlueOf(c); }

TEST(SvgImportTest, KeyShapesKeepPlaceColourAndWidth) {
  for (const KeyShape& k : kKeyShapes) {
    SCOPED_TRACE(std::string(k.file) + " shape " + std::to_string(k.index));
    Drawing d;
    if (!Import(k.file, d)) continue;
    const Shape* s = d.GetShape(k.index);
    ASSERT_TRUE(s && s->path());
    const MmBox b = ToMm(d, s->bounds);
    EXPECT_NEAR(b.xmin, k.box.xmin, 0.5);
    EXPECT_NEAR(b.xmax, k.box.xmax, 0.5);
    EXPECT_NEAR(b.ymin, k.box.ymin, 0.5);
    EXPECT_NEAR(b.ymax, k.box.ymax, 0.5);
    const PathContent& p = *s->path();
    EXPECT_EQ(p.filled() ? Rgb(s->fillColor) : -1, k.fill);
    EXPECT_EQ(p.penStyle == kPenNull ? -1 : Rgb(p.penColor), k.pen);
    if (p.penStyle != kPenNull) {
      EXPECT_EQ(p.lineWidth, k.width);
    }
  }
}

TEST(SvgImportTest, HoleIsASecondContourAndArcsAreCurves) {
  Drawing d;
  ASSERT_TRUE(Import("shapes.svg", d));
  EXPECT_EQ(d.GetShape(8)->path()->subPaths.size(), 2u);  // donut
  // The quadratic and the arc of shape 8 come as curves, closed.
  const SubPath& quadArc = d.GetShape(7)->path()->subPaths.at(0);
  EXPECT_TRUE(IsClosed(quadArc));
  EXPECT_FALSE(HasNoHandles(quadArc[0]));
  // The rotated rectangle: corners turned 30 degrees about (30, 125) mm.
  const SubPath& rot = d.GetShape(11)->path()->subPaths.at(0);
  const double c = std::cos(30 * 3.14159265358979 / 180), s = std::sin(30 * 3.14159265358979 / 180);
  const double x = 15 - 30, y = 115 - 125;  // first corner relative to the centre
  EXPECT_NEAR((rot[0].anchor.x + 1000) / 10, 30 + c * x - s * y, 0.01);
  EXPECT_NEAR((rot[0].anchor.y + 750) / 10, 125 + s * x + c * y, 0.01);
}

struct KeyText {
  int index;
  const char16_t* text;
  const char16_t* face;
  float sizeMm;
  uint32_t style;
  int32_t alignment;
  int angle;
  int colour;
};

constexpr KeyText kKeyTexts[] = {
    {0, u"Plain Arial 10", u"Arial", 10, 0, kAlignLeft, 0, 0x000000},
    {1, u"Bold red", u"Arial", 8, kTextBold, kAlignLeft, 0, 0xc00000},
    {2, u"Italic Times", u"Times New Roman", 8, kTextItalic, kAlignLeft, 0, 0x0000c0},
    {3, u"Courier 6 mono", u"Courier New", 6, 0, kAlignLeft, 0, 0x008000},
    {4, u"Centred at x=100", u"Arial", 8, 0, kAlignCenter, 0, 0},
    {5, u"Right at x=190", u"Arial", 8, 0, kAlignRight, 0, 0},
    {6, u"Rotated 45", u"Arial", 7, 0, kAlignLeft, 45, 0},
    {7, u"Line one", u"Arial", 7, 0, kAlignLeft, 0, 0},
    {8, u"Line two", u"Arial", 7, 0, kAlignLeft, 0, 0},
    {9, u"Gr\u00f6\u00dfe caf\u00e9 \u03a9 \u20ac 25\u00b0", u"DejaVu Sans", 7, 0, kAlignLeft, 0, 0},
    {10, u"Bold italic underlined", u"Arial", 7, kTextBold | kTextItalic | kTextUnderline, kAlignLeft, 0, 0},
};

TEST(SvgImportTest, TextsKeepCharactersFontStyleAlignmentAndAngle) {
  Drawing d;
  ASSERT_TRUE(Import("text.svg", d));
  for (const KeyText& k : kKeyTexts) {
    SCOPED_TRACE(ToUtf8(k.text));
    const Shape* s = d.GetShape(k.index);
    ASSERT_TRUE(s && s->text());
    const TextContent& t = *s->text();
    EXPECT_EQ(t.text, k.text);
    EXPECT_EQ(t.faceName, k.face);
    EXPECT_NEAR(t.size, k.sizeMm * 10, 0.01);
    EXPECT_EQ(t.styleBits, k.style);
    EXPECT_EQ(t.alignment, k.alignment);
    EXPECT_NEAR(t.angle, k.angle, 0.01);
    EXPECT_EQ(Rgb(s->fillColor), k.colour);
  }
  // The centred text is centred on x = 100 mm, the right one ends at 190 mm.
  EXPECT_NEAR((d.GetShape(4)->bounds.xmin + d.GetShape(4)->bounds.xmax) / 2 / 10 + 100, 100, 0.5);
  EXPECT_NEAR(d.GetShape(5)->bounds.xmax / 10 + 100, 190, 0.5);
}

TEST(SvgImportTest, PicturesBecomeTwentyFourBitDibsWhereTheFilePlacesThem) {
  Drawing d;
  ASSERT_TRUE(Import("image.svg", d));
  const ImageContent* first = d.GetShape(1)->image();
  const ImageContent* stretched = d.GetShape(2)->image();
  ASSERT_TRUE(first && stretched);
  for (const ImageContent* im : {first, stretched}) {
    EXPECT_EQ(im->dib.header.bitCount, 24);
    EXPECT_GT(im->dib.header.height, 0);  // bottom-up
    EXPECT_EQ(im->dib.header.width, 40);
    EXPECT_EQ(im->dib.header.height, 30);
  }
  const MmBox b = ToMm(d, d.GetShape(2)->bounds);
  EXPECT_NEAR(b.xmin, 60, 0.01);
  EXPECT_NEAR(b.xmax, 110, 0.01);
  EXPECT_NEAR(b.ymin, 10, 0.01);
  EXPECT_NEAR(b.ymax, 70, 0.01);
  // Top-left pixel red (inside the 1-pixel border), as the manifest says.
  const uint8_t* px = first->dib.bits.data() + first->dib.RowOffsetFromTop(5) + 3 * 5;
  EXPECT_EQ(px[2], 255);
  EXPECT_EQ(px[1], 0);
  EXPECT_EQ(px[0], 0);
}

// Our picture of each imported drawing against the peer's picture of the
// file. The shapes' edge noise stays near 500 pixels; texts are drawn by two
// different glyph rasterisers (the underline's position differs by a pixel
// or two), so their limit is higher. The dashed line of shapes.svg, drawn
// solid, leaves only dash-sized clusters.
constexpr size_t kMaxCluster = 800;
constexpr size_t kMaxTextCluster = 1200;
struct PeerCase {
  const char* file;
  size_t maxCluster;
  int radius;
};

constexpr PeerCase kPeerCases[] = {
    {"shapes.svg", kMaxCluster, kRadius}, {"curves.svg", kMaxCluster, kRadius},
    {"groups.svg", kMaxCluster, kRadius}, {"image.svg", kMaxCluster, 8},
    {"mixed.svg", kMaxCluster, 8},        {"text.svg", kMaxTextCluster, kRadius},
};

TEST(SvgImportTest, OurPictureOfEachImportMatchesThePeers) {
  TempDir dir;
  for (const PeerCase& c : kPeerCases) {
    SCOPED_TRACE(c.file);
    Drawing d;
    if (!Import(c.file, d)) continue;
    Picture peer;
    if (!RsvgRender(DataPath(std::string("svg-sources/") + c.file), dir / "peer.png", &peer)) continue;
    const Picture ours = RenderOurs(d, 0, peer.w, peer.h);
    Dump(std::string("import-") + c.file, peer, ours);
    const Verdict v = CompareInk(peer, ours, c.radius);
    EXPECT_TRUE(v.InkAgrees()) << v.Describe();
    EXPECT_LT(v.largest, c.maxCluster) << v.Describe();
    std::printf("%s: %s\n", c.file, v.Describe().c_str());
  }
}

// The limit catches the faults it is there for: any shape of shapes.svg
// moved by a millimetre, left out, or painted in another colour. The dashed
// line (shape 9) is drawn solid, so the peer's dashes match it anywhere
// along its length: it is left out of this check.
TEST(SvgImportTest, PeerComparisonCatchesMovedMissingAndRecolouredShapes) {
  TempDir dir;
  Drawing d;
  ASSERT_TRUE(Import("shapes.svg", d));
  Picture peer;
  ASSERT_TRUE(RsvgRender(DataPath("svg-sources/shapes.svg"), dir / "peer.png", &peer));
  ASSERT_LT(CompareInk(peer, RenderOurs(d, 0, peer.w, peer.h)).largest, kMaxCluster);
  for (int i = 0; i < d.Count(); ++i) {
    if (i == 9) continue;
    SCOPED_TRACE("shape " + std::to_string(i));
    Drawing moved, missing, recoloured;
    for (Drawing* copy : {&moved, &missing, &recoloured}) copy->CopyFrom(d);
    Transform t;
    t.Translate(-10.0f, 0.0f);
    moved.GetShape(i)->Transform(t);
    missing.RemoveRange(i, 1);
    PathContent* p = recoloured.GetShape(i)->path();
    if (p->filled()) {
      recoloured.GetShape(i)->fillColor ^= 0x808080;
    } else {
      p->penColor ^= 0x808080;
    }
    EXPECT_GE(CompareInk(peer, RenderOurs(moved, 0, peer.w, peer.h)).largest, kMaxCluster) << "moved";
    EXPECT_GE(CompareInk(peer, RenderOurs(missing, 0, peer.w, peer.h)).largest, kMaxCluster) << "missing";
    EXPECT_GE(CompareInk(peer, RenderOurs(recoloured, 0, peer.w, peer.h)).largest, kMaxCluster) << "recoloured";
  }
}

}  // namespace
}  // namespace zel
