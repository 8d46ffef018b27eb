// The DXF writer: the entities it writes for each shape, its handles, text
// escaping and pictures, and the round trip through our own reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "interchange/dxf/dxf_groups.h"
#include "interchange/dxf/dxf_palette.h"
#include "interchange/dxf/dxf_writer.h"
#include "tests/interchange/dxf_sample.h"
#include "tests/interchange/dxf_test_util.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// Holds a composed file both as its raw text and as the group list `SplitGroups` made of that
// text, so tests can search the text or walk the groups.
struct Written {
  std::string text;
  DxfGroupList groups;
  // The groups of every entity of a type, in file order.
  std::vector<std::vector<DxfGroup>> Entities(std::string_view type) const {
    std::vector<std::vector<DxfGroup>> out;
    for (size_t i = 0; i < groups.groups.size(); ++i) {
      if (groups.groups[i].code != 0 || groups.groups[i].value != type) continue;
      std::vector<DxfGroup> e;
      // An entity's groups are everything after its code-0 type group, up to the next code-0
      // group. The type group itself is left out, and an entity at the end of the list simply ends
      // there.
      for (size_t k = i + 1; k < groups.groups.size() && groups.groups[k].code != 0; ++k) e.push_back(groups.groups[k]);
      out.push_back(e);
    }
    return out;
  }
};

// Tests that check a picture file pass a path inside a temporary folder and then look for the
// picture beside it.
Written Compose(const Drawing& d, const std::string& target = "none") {
  Written w;
  w.text = ComposeDxf(target, d, 0);
  w.groups = SplitGroups(w.text);
  return w;
}

// Returns every value of one group code in entity order, or an empty list if the code is absent.
// Callers that index `[0]` assume at least one value exists.
std::vector<std::string_view> Values(const std::vector<DxfGroup>& e, int code) {
  std::vector<std::string_view> v;
  for (const DxfGroup& g : e) {
    if (g.code == code) v.push_back(g.value);
  }
  return v;
}

TEST(DxfPalette, NearestIndex) {
  EXPECT_EQ(NearestAci(MakeColor(255, 0, 0)), 1);
  EXPECT_EQ(NearestAci(MakeColor(0, 0, 0)), 7);
  EXPECT_EQ(NearestAci(MakeColor(255, 255, 255)), 7);
  EXPECT_EQ(NearestAci(MakeColor(206, 206, 206)), 254);
  EXPECT_EQ(AciColor(11), MakeColor(0xFF, 0xAA, 0xAA));
  EXPECT_EQ(AciColor(12), MakeColor(0xBD, 0, 0));
  EXPECT_EQ(AciColor(20), MakeColor(0xFF, 0x3F, 0));
  EXPECT_EQ(AciColor(160), MakeColor(0, 0x3F, 0xFF));
  EXPECT_EQ(AciColor(252), MakeColor(0x69, 0x69, 0x69));
  // Compares colours, not indices, so two indices that share a colour still pass even when the
  // nearest match returns the other one.
  for (int i = 1; i < 256; ++i) {
    if (i != 7 && i != 255) {
      EXPECT_EQ(AciColor(NearestAci(AciColor(i))), AciColor(i)) << i;
    }
  }
}

TEST(DxfWriter, RectangleSplineAndLineweights) {
  struct Case {
    int width;
    const char* lineweight;
  };
  // The pairs are line width and the expected code-370 lineweight string, e.g. width 3 is written
  // as "30" and width 0 as "0".
  for (const Case& c : {Case{3, "30"}, Case{25, "211"}, Case{0, "0"}, Case{11, "106"}}) {
    Drawing d;
    auto r = MakeRectangle({0, 100, 0, 50});
    r->path()->brushStyle = kBrushNull;
    r->path()->lineWidth = c.width;
    test::AddShape(d, std::move(r));
    const Written w = Compose(d);
    const auto splines = w.Entities("SPLINE");
    ASSERT_EQ(splines.size(), 1u);
    // The rectangle's brush is null, so only the outline is written and no fill entity appears.
    EXPECT_TRUE(w.Entities("HATCH").empty());
    const auto& s = splines[0];
    EXPECT_EQ(Values(s, 5)[0], "2E");  // the first entity of every file
    EXPECT_EQ(Values(s, 370)[0], c.lineweight) << c.width;
    EXPECT_EQ(Values(s, 70)[0], "9");  // closed
    // There are 17 knots and 13 control points, which makes a cubic spline (13 + 3 + 1 = 17). Each
    // interior knot is tripled, so each of the four segments is a Bézier piece: 4 × 3 + 1 = 13
    // points.
    EXPECT_EQ(Values(s, 40), (std::vector<std::string_view>{"0.0", "0.0", "0.0", "0.0", "1.0", "1.0", "1.0", "2.0", "2.0",
                                                           "2.0", "3.0", "3.0", "3.0", "4.0", "4.0", "4.0", "4.0"}));
    EXPECT_EQ(Values(s, 10).size(), 13u);
  }
}

TEST(DxfWriter, FillsOutlinesAndEmptyPages) {
  Drawing d;
  auto both = MakeRectangle({0, 100, 0, 50});
  both->path()->brushStyle = kBrushSolid;
  both->fillColor = MakeColor(255, 0, 0);
  test::AddShape(d, std::move(both));
  const Written w = Compose(d);
  // Outline first, then the fill.
  size_t spline = w.text.find("SPLINE"), hatch = w.text.find("HATCH");
  ASSERT_NE(spline, std::string::npos);
  ASSERT_NE(hatch, std::string::npos);
  EXPECT_LT(spline, hatch);
  // Group 62 holds the palette index, and 1 is the index `NearestAci` gives for pure red.
  EXPECT_EQ(Values(w.Entities("HATCH")[0], 62)[0], "1");

  Drawing empty;
  const Written e = Compose(empty);
  // With no entities the seed stays at 2E, the handle the first entity takes in the spline test.
  // The match also pins the CR LF line endings and the right-aligned group codes.
  EXPECT_NE(e.text.find("$HANDSEED\r\n  5\r\n2E\r\n"), std::string::npos);
  EXPECT_NE(e.text.find("ENTITIES\r\n  0\r\nENDSEC"), std::string::npos);
}

TEST(DxfWriter, HandlesAreUniqueAfterPictures) {
  Drawing d;
  test::MakeDxfSample(d);
  auto after = MakeRectangle({0, 10, 0, 10});
  test::AddShape(d, std::move(after));  // an entity right after the picture
  const fs::path dir = test::DxfTempDir();
  const Written w = Compose(d, (dir / "handles.dxf").string());
  std::set<uint64_t> seen;
  uint64_t seed = 0, highest = 0;
  // Stopping one short of the end keeps `groups[i + 1]` in range for the `$HANDSEED` value.
  for (size_t i = 0; i + 1 < w.groups.groups.size(); ++i) {
    const DxfGroup& g = w.groups.groups[i];
    if (g.code == 9 && g.value == "$HANDSEED") ParseHandle(w.groups.groups[i + 1].value, &seed);
    // Codes 5 and 105 carry handles, but a code-5 group right after a code-9 header name is a
    // header value such as the seed, not an entity handle.
    if ((g.code == 5 || g.code == 105) && !(i > 0 && w.groups.groups[i - 1].code == 9)) {
      uint64_t h = 0;
      ASSERT_TRUE(ParseHandle(g.value, &h));
      EXPECT_TRUE(seen.insert(h).second) << "handle " << g.value << " used twice";
      highest = std::max(highest, h);
    }
  }
  EXPECT_EQ(w.Entities("IMAGE").size(), 1u);
  EXPECT_EQ(w.Entities("IMAGEDEF").size(), 1u);
  // The seed must lie above every handle used so that later handles cannot collide.
  EXPECT_GT(seed, highest);
  // The picture is written next to the file, named from the file's stem plus "_ACAD_1.jpg".
  EXPECT_TRUE(fs::exists(dir / "handles_ACAD_1.jpg"));
}

TEST(DxfWriter, PictureWhoseFileCannotBeWrittenGetsNoEntity) {
  Drawing d;
  test::MakeDxfSample(d);
  const fs::path dir = test::DxfTempDir();
  // A folder at the picture's path makes writing the picture fail. Both IMAGE and IMAGEDEF are
  // then dropped while the other entities are still written.
  fs::create_directories(dir / "blocked_ACAD_1.jpg" / "inside");  // a folder where the picture goes
  const Written w = Compose(d, (dir / "blocked.dxf").string());
  EXPECT_TRUE(w.Entities("IMAGE").empty());
  EXPECT_TRUE(w.Entities("IMAGEDEF").empty());
  EXPECT_FALSE(w.Entities("SPLINE").empty());
}

TEST(DxfWriter, LongAndSpecialTextSurvives) {
  std::u16string longText;
  // Each repeat has braces, a backslash and a non-ASCII letter, all needing escaping. 60 repeats
  // of 8 characters give 480 characters, too long for one group.
  for (int i = 0; i < 60; ++i) longText += u"{x}\\y \u00E9 ";
  Drawing d;
  auto t = std::make_unique<Shape>(KindText);
  t->text()->text = longText;
  t->text()->faceName = u"DejaVu Sans";
  test::AddShape(d, std::move(t));
  const Written w = Compose(d);
  const auto mtext = w.Entities("MTEXT");
  ASSERT_EQ(mtext.size(), 1u);
  // Code-3 groups are the leading chunks of the text; each must stay within 250 bytes, so a text
  // this long needs at least two.
  const auto chunks = Values(mtext[0], 3);
  EXPECT_GE(chunks.size(), 2u);
  for (std::string_view c : chunks) EXPECT_LE(c.size(), 250u);

  const fs::path path = test::DxfTempDir() / "text.dxf";
  ASSERT_TRUE(ExportFile(d, path.string(), 0, -1, -1));
  Drawing back;
  ASSERT_TRUE(ImportFile(back, path.string()));
  ASSERT_EQ(back.Count(), 1);
  // The exact match shows that both the escaping and the split into chunks are undone on import.
  EXPECT_EQ(back.GetShape(0)->text()->text, longText);
}

TEST(DxfWriter, RoundTripKeepsShapes) {
  Drawing d;
  test::MakeDxfSample(d);
  const fs::path path = test::DxfTempDir() / "round.dxf";
  ASSERT_TRUE(ExportFile(d, path.string(), 0, -1, -1));
  Drawing back;
  ASSERT_TRUE(ImportFile(back, path.string()));
  // Outline of the frame, outline and fill of the ellipse, the holed fill,
  // two texts and the picture; nothing from page 1.
  const test::ImportSummary s = test::Summarise(back);
  EXPECT_EQ(s.stroked, 2);
  EXPECT_EQ(s.filled, 2);
  EXPECT_EQ(s.texts, 2);
  EXPECT_EQ(s.images, 1);
  // Same extent, centred.
  const RectF before = d.PageBounds(0), after = back.Bounds(false);
  EXPECT_NEAR(after.xmax - after.xmin, before.xmax - before.xmin, 1.0f);
  EXPECT_NEAR(after.ymax - after.ymin, before.ymax - before.ymin, 1.0f);
  const float dx = after.xmin - before.xmin, dy = after.ymin - before.ymin;

  const Shape* holed = nullptr;
  const TextContent *text = nullptr, *para = nullptr;
  for (int i = 0; i < back.Count(); ++i) {
    const Shape* sh = back.GetShape(i);
    // The holed square is the only shape in the sample with two sub-paths, which is how it is
    // found.
    if (sh->path() && sh->path()->subPaths.size() == 2) holed = sh;
    if (sh->text()) (sh->text()->paragraph() ? para : text) = sh->text();
  }
  ASSERT_NE(holed, nullptr);
  EXPECT_EQ(holed->fillColor, MakeColor(255, 0, 0));
  EXPECT_EQ(holed->path()->subPaths[0].size(), 5u);
  // The first point should be the rectangle's (-350, -250) corner, moved by the import offset.
  EXPECT_NEAR(holed->path()->subPaths[0][0].anchor.x, -350 + dx, 0.01f);
  EXPECT_NEAR(holed->path()->subPaths[0][0].anchor.y, -250 + dy, 0.01f);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, u"f(x) = {a} \\ b\r\nsecond");
  EXPECT_EQ(text->faceName, u"DejaVu Sans");
  EXPECT_NEAR(text->size, 60.0f, 0.1f);
  EXPECT_NEAR(text->anchor.x, -350 + dx, 0.5f);
  EXPECT_NEAR(text->anchor.y, 20 + dy, 0.5f);
  ASSERT_NE(para, nullptr);
  // The paragraph's width, 350 - 50 = 300, must survive the round trip.
  EXPECT_NEAR(para->corner.x - para->anchor.x, 300.0f, 0.5f);
  EXPECT_TRUE(fs::exists(path.parent_path() / "round_ACAD_1.jpg"));
}

}  // namespace
}  // namespace zel
