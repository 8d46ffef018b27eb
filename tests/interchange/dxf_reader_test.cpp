// The DXF reader on small fixtures, each showing one rule or one fault
// that hostile or unusual files provoke.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "interchange/dxf/dxf_curves.h"
#include "interchange/dxf/dxf_text_codes.h"
#include "tests/interchange/dxf_test_util.h"

namespace zel {
namespace {

struct Imported {
  bool ok = false;
  Drawing drawing;
  ImportReport report;
};

std::unique_ptr<Imported> Import(const std::string& text, const std::string& name = "fixture.dxf") {
  auto r = std::make_unique<Imported>();
  const std::string path = test::WriteText(test::DxfTempDir() / name, text);
  r->ok = ImportFile(r->drawing, path, &r->report);
  return r;
}

const std::string kSquare =
    "0\nLWPOLYLINE\n62\n1\n370\n211\n70\n1\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n20\n10\n";

TEST(DxfReader, ClosedPolylineIsAClosedPathInMillimetresWithoutUnits) {
  auto r = Import(test::DxfFile(kSquare));
  ASSERT_TRUE(r->ok);
  ASSERT_EQ(r->drawing.Count(), 1);
  const Shape* s = r->drawing.GetShape(0);
  const PathContent* p = s->path();
  ASSERT_EQ(p->subPaths.size(), 1u);
  EXPECT_EQ(p->subPaths[0].size(), 5u);
  EXPECT_TRUE(IsClosed(p->subPaths[0]));
  EXPECT_EQ(p->penColor, MakeColor(255, 0, 0));
  EXPECT_EQ(p->lineWidth, 10);  // lineweight 211
  EXPECT_FALSE(p->filled());
  // No $INSUNITS: millimetres, 10 mm = 100 mm/10, centred.
  EXPECT_NEAR(s->bounds.xmax - s->bounds.xmin, 100.0f, 1.0f);
  EXPECT_NEAR(s->bounds.xmin, -50.0f, 1.0f);
}

TEST(DxfReader, UpperCaseExtensionIsDxfToo) {
  auto r = Import(test::DxfFile(kSquare), "UPPER.DXF");
  EXPECT_TRUE(r->ok);
  EXPECT_EQ(r->drawing.Count(), 1);
}

TEST(DxfReader, UnitsScaleTheDrawing) {
  struct Case {
    const char* units;
    float width;
  };
  for (const Case& c : {Case{"1", 2540.0f}, Case{"4", 100.0f}, Case{"5", 1000.0f}, Case{"0", 100.0f}}) {
    auto r = Import(test::DxfFile(kSquare, "", std::string("9\n$INSUNITS\n70\n") + c.units + "\n"));
    ASSERT_TRUE(r->ok);
    const RectF b = r->drawing.Bounds(false);
    EXPECT_NEAR(b.xmax - b.xmin, c.width, c.width * 0.01f) << "units " << c.units;
  }
}

TEST(DxfReader, ColoursLineweightsAndLayers) {
  const std::string tables =
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nGreen\n62\n3\n370\n50\n0\nENDTAB\n0\nENDSEC\n";
  const std::string entities =
      "0\nLINE\n62\n7\n370\n-3\n10\n0\n20\n0\n11\n1\n21\n1\n"   // white: black on paper
      "0\nLINE\n8\nGreen\n10\n0\n20\n0\n11\n1\n21\n1\n"          // by layer
      "0\nLINE\n420\n16744448\n10\n0\n20\n0\n11\n1\n21\n1\n";    // true colour FF8000
  std::string file = test::DxfFile(entities);
  file.insert(file.find("0\nSECTION\n2\nENTITIES"), tables);
  auto r = Import(file);
  ASSERT_EQ(r->drawing.Count(), 3);
  EXPECT_EQ(r->drawing.GetShape(0)->path()->penColor, MakeColor(0, 0, 0));
  EXPECT_EQ(r->drawing.GetShape(0)->path()->lineWidth, 0);
  EXPECT_EQ(r->drawing.GetShape(1)->path()->penColor, MakeColor(0, 255, 0));
  EXPECT_EQ(r->drawing.GetShape(1)->path()->lineWidth, 5);
  EXPECT_EQ(r->drawing.GetShape(2)->path()->penColor, MakeColor(255, 128, 0));
}

TEST(DxfReader, SolidCornersAreInZigzagOrder) {
  auto r = Import(test::DxfFile("0\nSOLID\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n1\n23\n1\n"));
  ASSERT_EQ(r->drawing.Count(), 1);
  const SubPath& nodes = r->drawing.GetShape(0)->path()->subPaths[0];
  ASSERT_EQ(nodes.size(), 5u);
  // The square's corners in turn: (0,0) (1,0) (1,1) (0,1), y flipped.
  EXPECT_FLOAT_EQ(nodes[2].anchor.x - nodes[0].anchor.x, 10.0f);
  EXPECT_FLOAT_EQ(nodes[2].anchor.y - nodes[0].anchor.y, -10.0f);
  EXPECT_FLOAT_EQ(nodes[3].anchor.x - nodes[0].anchor.x, 0.0f);
  EXPECT_TRUE(r->drawing.GetShape(0)->path()->filled());
}

TEST(DxfReader, BulgesBecomeArcs) {
  // A semicircle bulge (1) from (0,0) to (10,0): the arc reaches 5 below.
  auto r = Import(test::DxfFile("0\nLWPOLYLINE\n10\n0\n20\n0\n42\n1\n10\n10\n20\n0\n"));
  ASSERT_EQ(r->drawing.Count(), 1);
  const RectF b = r->drawing.GetShape(0)->bounds;
  EXPECT_NEAR(b.xmax - b.xmin, 100.0f, 1.0f);
  EXPECT_NEAR(b.ymax - b.ymin, 50.0f, 1.0f);
}

TEST(DxfReader, TextAnglesCodesAndMTextFonts) {
  const std::string entities =
      "0\nTEXT\n10\n0\n20\n0\n40\n2.5\n50\n270\n1\n45%%d %%p1 %%c5\n"
      "0\nMTEXT\n10\n0\n20\n20\n40\n2.5\n3\n{\\fArial|b1|i0|c0;Bold; with semicolon} and \\{braces\\}"
      "\\Pnext line \\U+00E9t\\U+00E9 and a very long tail that continues \n"
      "1\nin the last chunk\n";
  auto r = Import(test::DxfFile(entities));
  ASSERT_EQ(r->drawing.Count(), 2);
  const TextContent* text = r->drawing.GetShape(0)->text();
  EXPECT_EQ(text->text, u"45\u00B0 \u00B11 \u00D85");
  EXPECT_FLOAT_EQ(text->angle, -90.0f);
  EXPECT_NEAR(text->size, 25.0f * 1.388f, 0.01f);
  const TextContent* m = r->drawing.GetShape(1)->text();
  EXPECT_EQ(m->faceName, u"Arial");
  EXPECT_EQ(m->styleBits, kTextBold);
  EXPECT_EQ(m->text,
            u"Bold; with semicolon and {braces}\r\nnext line \u00E9t\u00E9 and a very long tail that continues in the "
            u"last chunk");
}

TEST(DxfReader, BlocksExpandWithTheirBasePointAndGrid) {
  const std::string blocks =
      "0\nBLOCK\n2\nMark\n10\n100\n20\n100\n0\nLINE\n62\n0\n10\n100\n20\n100\n11\n101\n21\n100\n0\nENDBLK\n";
  const std::string entities =
      "0\nINSERT\n2\nMARK\n62\n5\n10\n0\n20\n0\n41\n2\n42\n2\n70\n3\n71\n2\n44\n10\n45\n10\n";
  auto r = Import(test::DxfFile(entities, blocks));
  ASSERT_EQ(r->drawing.Count(), 6);  // 3 columns x 2 rows
  // The base point lands on the insertion point; the grid spans 20 + 2 by 10.
  const RectF b = r->drawing.Bounds(false);
  EXPECT_NEAR(b.xmax - b.xmin, 220.0f, 1.0f);
  EXPECT_NEAR(b.ymax - b.ymin, 100.0f, 1.0f);
  // By-block colour comes from the INSERT.
  EXPECT_EQ(r->drawing.GetShape(0)->path()->penColor, MakeColor(0, 0, 255));
}

TEST(DxfReader, SelfInsertingAndFanningBlocksStop) {
  // A inserts itself; B inserts C ten times, C inserts D ten times, ... :
  // without limits the first never ends and the second makes 10^20 lines.
  std::string blocks =
      "0\nBLOCK\n2\nA\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nINSERT\n2\nA\n10\n1\n20\n0\n0\nENDBLK\n";
  for (int level = 0; level < 20; ++level) {
    blocks += "0\nBLOCK\n2\nF" + std::to_string(level) + "\n";
    for (int k = 0; k < 10; ++k) {
      blocks += "0\nINSERT\n2\nF" + std::to_string(level + 1) + "\n10\n" + std::to_string(k) + "\n20\n0\n";
    }
    blocks += "0\nENDBLK\n";
  }
  blocks += "0\nBLOCK\n2\nF20\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDBLK\n";
  const auto start = std::chrono::steady_clock::now();
  auto r = Import(test::DxfFile("0\nINSERT\n2\nA\n10\n0\n20\n0\n0\nINSERT\n2\nF0\n10\n0\n20\n0\n", blocks));
  EXPECT_TRUE(r->ok);
  EXPECT_TRUE(test::HasNote(r->report, "inserts itself"));
  EXPECT_TRUE(test::HasNote(r->report, "stopped"));
  EXPECT_LE(r->drawing.Count(), 2000000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::minutes(2));
}

TEST(DxfReader, GridsOfEmptyBlocksCountAgainstTheLimit) {
  // Each level a 100 x 100 grid of the empty level below: no entity is ever
  // visited, but 10^20 expansions are asked for.
  std::string blocks = "0\nBLOCK\n2\nE0\n0\nENDBLK\n";
  for (int level = 1; level <= 10; ++level) {
    blocks += "0\nBLOCK\n2\nE" + std::to_string(level) + "\n0\nINSERT\n2\nE" + std::to_string(level - 1) +
              "\n10\n0\n20\n0\n70\n100\n71\n100\n44\n1\n45\n1\n0\nENDBLK\n";
  }
  const std::string lines = "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n";
  auto r = Import(test::DxfFile(lines + "0\nINSERT\n2\nE10\n10\n0\n20\n0\n70\n100\n71\n100\n" + lines, blocks));
  ASSERT_TRUE(r->ok);
  EXPECT_TRUE(test::HasNote(r->report, "stopped"));
  EXPECT_EQ(r->drawing.Count(), 1);  // the line after the grid is past the limit too
}

TEST(DxfReader, AFatEntityInsertedOftenCountsItsGroups) {
  // A point carrying 20,000 groups, expanded 10^8 times by two grids: each
  // expansion reads it again, so groups read count against a limit too.
  std::string fat = "0\nBLOCK\n2\nFAT\n0\nPOINT\n10\n0\n20\n0\n";
  for (int i = 0; i < 20000; ++i) fat += "1000\nx\n";
  fat += "0\nENDBLK\n";
  const std::string grid = "0\nBLOCK\n2\nGRID\n0\nINSERT\n2\nFAT\n10\n0\n20\n0\n70\n100\n71\n100\n0\nENDBLK\n";
  const std::string line = "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n";
  auto r = Import(test::DxfFile(line + "0\nINSERT\n2\nGRID\n10\n0\n20\n0\n70\n100\n71\n100\n", fat + grid));
  ASSERT_TRUE(r->ok);
  EXPECT_EQ(r->drawing.Count(), 1);
  EXPECT_TRUE(test::HasNote(r->report, "stopped"));
}

TEST(DxfReader, NonFiniteAndFarValuesAreDropped) {
  const std::string entities =
      "0\nLINE\n10\nnan\n20\n0\n11\n1\n21\n1\n"
      "0\nLINE\n10\n1e999\n20\n0\n11\n1\n21\n1\n"
      "0\nLINE\n10\n1e30\n20\n0\n11\n1\n21\n1\n"
      "0\nCIRCLE\n10\n0\n20\n0\n40\ninf\n"
      "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n";
  // Unit code 20 (parsecs) makes any coordinate astronomically large.
  auto far = Import(test::DxfFile(entities, "", "9\n$INSUNITS\n70\n20\n"));
  EXPECT_FALSE(far->ok);
  EXPECT_TRUE(test::HasNote(far->report, "model bounds"));
  auto r = Import(test::DxfFile(entities));
  ASSERT_TRUE(r->ok);
  EXPECT_EQ(r->drawing.Count(), 1);
  EXPECT_TRUE(test::HasNote(r->report, "model bounds"));
}

TEST(DxfReader, CountsInTheFileSizeNothing) {
  // Counts of billions with no data behind them.
  const std::string entities =
      "0\nHATCH\n91\n2000000000\n92\n1\n93\n2000000000\n72\n1\n10\n0\n20\n0\n11\n1\n21\n0\n72\n1\n10\n1\n20\n0\n11\n1\n"
      "21\n1\n97\n0\n75\n0\n"
      "0\nMLINE\n72\n2000000000\n73\n2000000000\n11\n0\n21\n0\n13\n0\n23\n1\n11\n5\n21\n0\n13\n0\n23\n1\n"
      "0\nSPLINE\n71\n3\n72\n2000000000\n73\n2000000000\n";
  auto r = Import(test::DxfFile(entities));
  ASSERT_TRUE(r->ok);
  EXPECT_EQ(r->drawing.Count(), 2);  // the hatch and the MLINE; the empty spline gives nothing
}

TEST(DxfReader, BinaryAndEmptyFilesFail) {
  auto binary = Import(std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "garbage");
  EXPECT_FALSE(binary->ok);
  EXPECT_NE(binary->drawing.LastError().find(u"binary"), std::u16string::npos);
  auto empty = Import("");
  EXPECT_FALSE(empty->ok);
  EXPECT_EQ(empty->drawing.LastError(), u"Failed to open file!");
  auto nothing = Import(test::DxfFile("0\nPOINT\n10\n0\n20\n0\n0\nXLINE\n10\n0\n20\n0\n11\n1\n21\n0\n"));
  EXPECT_FALSE(nothing->ok);
  EXPECT_TRUE(test::HasNote(nothing->report, "XLINE"));
}

TEST(DxfReader, CodePagesAndUtf8) {
  const std::string text = "0\nTEXT\n10\n0\n20\n0\n1\nCaf\xE9 \x80\n";
  auto ansi = Import(test::DxfFile(text, "", "9\n$ACADVER\n1\nAC1015\n"));
  ASSERT_EQ(ansi->drawing.Count(), 1);
  EXPECT_EQ(ansi->drawing.GetShape(0)->text()->text, u"Caf\u00E9 \u20AC");
  auto utf8 = Import(test::DxfFile("0\nTEXT\n10\n0\n20\n0\n1\nCaf\xC3\xA9 \xE2\x82\xAC\n", "", "9\n$ACADVER\n1\nAC1021\n"));
  ASSERT_EQ(utf8->drawing.Count(), 1);
  EXPECT_EQ(utf8->drawing.GetShape(0)->text()->text, u"Caf\u00E9 \u20AC");
}

// --- Curves ----------------------------------------------------------------------

TEST(DxfCurves, BezierChainSplinesComeBackExactly) {
  // One Bezier piece: knots 0000 1111 and 4 control points.
  SplineData s;
  s.knots = {0, 0, 0, 0, 1, 1, 1, 1};
  s.control = {{0, 0}, {1, 2}, {3, 2}, {4, 0}};
  BezierChain chain;
  ASSERT_TRUE(SplineToBezier(s, &chain));
  ASSERT_EQ(chain.nodeCount(), 2u);
  const auto& p = chain.points();
  EXPECT_DOUBLE_EQ(p[2].x, 1.0);
  EXPECT_DOUBLE_EQ(p[3].x, 3.0);
  EXPECT_DOUBLE_EQ(p[4].x, 4.0);
}

TEST(DxfCurves, GeneralSplinesDegreesAndWeights) {
  // The uniform clamped cubic of six points passes through its ends.
  SplineData s;
  s.knots = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
  s.control = {{40, 0}, {45, 25}, {55, 0}, {65, 25}, {75, 0}, {80, 25}};
  BezierChain chain;
  ASSERT_TRUE(SplineToBezier(s, &chain));
  EXPECT_EQ(chain.nodeCount(), 4u);  // one piece per span
  EXPECT_DOUBLE_EQ(chain.last().x, 80.0);
  // Quadratic, rational and degree 5 splines all draw.
  SplineData q;
  q.degree = 2;
  q.knots = {0, 0, 0, 1, 2, 2, 2};
  q.control = {{40, 40}, {50, 60}, {60, 40}, {70, 60}};
  BezierChain qc;
  EXPECT_TRUE(SplineToBezier(q, &qc));
  EXPECT_NEAR(qc.last().x, 70.0, 1e-9);
  SplineData w = s;
  w.weights = {1, 3, 0.5, 3, 1, 1};
  BezierChain wc;
  EXPECT_TRUE(SplineToBezier(w, &wc));
  EXPECT_NEAR(wc.last().x, 80.0, 0.1);
  SplineData d5;
  d5.degree = 5;
  d5.control = {{0, 0}, {1, 3}, {2, -3}, {3, 3}, {4, -3}, {5, 0}};
  BezierChain dc;
  EXPECT_TRUE(SplineToBezier(d5, &dc));  // knots made up: clamped uniform
  EXPECT_NEAR(dc.last().x, 5.0, 0.05);
}

TEST(DxfCurves, BadSplinesGiveNothing) {
  BezierChain chain;
  SplineData tooFewKnots;  // more control points than the knots describe
  tooFewKnots.knots = {0, 0, 0, 0, 1, 1, 1, 1};
  tooFewKnots.control = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}};
  EXPECT_FALSE(SplineToBezier(tooFewKnots, &chain));
  SplineData coincident;
  coincident.knots = {0, 0, 0, 0, 1, 1, 1, 1};
  coincident.control = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
  EXPECT_FALSE(SplineToBezier(coincident, &chain));
  SplineData decreasing;
  decreasing.knots = {0, 0, 0, 0, 2, 1, 1, 1, 1};
  decreasing.control = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}};
  EXPECT_FALSE(SplineToBezier(decreasing, &chain));
  EXPECT_TRUE(chain.empty());
  // Huge knots: the samples still advance (rational, so sampled).
  SplineData huge;
  huge.knots = {1e15, 1e15, 1e15, 1e15, 1e15 + 1, 1e15 + 1, 1e15 + 1, 1e15 + 1};
  huge.control = {{0, 0}, {1, 2}, {3, 2}, {4, 0}};
  huge.weights = {1, 2, 2, 1};
  EXPECT_TRUE(SplineToBezier(huge, &chain));
}

TEST(DxfCurves, ArcsAndEllipses) {
  // A circle: five nodes, handles 0.2761424 of the diameter.
  BezierChain circle;
  EllipseArc({0, 0}, {10, 0}, {0, 10}, 0, 2 * M_PI, &circle);
  ASSERT_EQ(circle.nodeCount(), 5u);
  EXPECT_NEAR(circle.points()[2].y, 0.2761424 * 20, 1e-3);
  // 300 to 30 degrees passes through 0 degrees (the point (10, 0)).
  BezierChain arc;
  EllipseArc({0, 0}, {10, 0}, {0, 10}, 300 * M_PI / 180, 30 * M_PI / 180, &arc);
  ASSERT_EQ(arc.nodeCount(), 2u);
  const auto& q = arc.points();
  const double midX = (q[1].x + 3 * q[2].x + 3 * q[3].x + q[4].x) / 8;
  EXPECT_NEAR(midX, 10 * std::cos(345 * M_PI / 180), 0.01);
  EXPECT_NEAR(arc.first().x, 5.0, 1e-9);
  EXPECT_NEAR(arc.last().y, 5.0, 1e-9);
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

// Each TEXT hangs from its alignment point (11/21) as its alignment says;
// a short line marks the point, so the centring moves both alike.
TEST(DxfReader, TextAlignmentPoints) {
  struct Case {
    int h, v;
    float (*x)(const RectF&);  // where the point lies across the text
  };
  const Case cases[] = {
      {0, 0, [](const RectF& b) { return b.xmin; }},
      {1, 0, [](const RectF& b) { return (b.xmin + b.xmax) / 2; }},
      {2, 0, [](const RectF& b) { return b.xmax; }},
      {2, 1, [](const RectF& b) { return b.xmax; }},
  };
  for (const Case& c : cases) {
    // Left-on-baseline texts stand at their first point, the others at the second.
    const std::string first = c.h == 0 && c.v == 0 ? "10\n50\n20\n20\n" : "10\n0\n20\n0\n";
    const std::string entities = "0\nLINE\n10\n50\n20\n20\n11\n50\n21\n20.01\n0\nTEXT\n" + first +
                                 "11\n50\n21\n20\n40\n5\n1\nAligned\n72\n" +
                                 std::to_string(c.h) + "\n73\n" + std::to_string(c.v) + "\n";
    auto r = Import(test::DxfFile(entities));
    ASSERT_EQ(r->drawing.Count(), 2);
    const RectF mark = r->drawing.GetShape(0)->bounds, text = r->drawing.GetShape(1)->bounds;
    EXPECT_NEAR(c.x(text), mark.xmin, 2.0f) << c.h << "/" << c.v;
    if (c.v == 1) {
      EXPECT_NEAR(text.ymax, mark.ymax, 2.0f);  // bottom: the descenders end at the point
    } else {
      // Baseline: capitals above the point, descenders below it.
      EXPECT_LT(text.ymin, mark.ymin - 40.0f);
      EXPECT_GT(text.ymax, mark.ymax + 5.0f);
    }
  }
}

}  // namespace
}  // namespace zel
