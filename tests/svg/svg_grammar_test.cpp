// The awkward corners of SVG's attribute grammars: numbers that run into
// each other, chained relative commands, arcs with zero or too small radii,
// transform lists and colours.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interchange/svg/svg_grammar.h"
#include "interchange/svg/svg_path_data.h"

namespace zel::svg {
namespace {

struct NumberCase {
  const char* text;
  bool ok;
  std::vector<double> values;
};

const NumberCase kNumbers[] = {
    {"1e-3.5.5", true, {0.001, 0.5, 0.5}},
    {"-.5-.5", true, {-0.5, -0.5}},
    {"10-20+30", true, {10, -20, 30}},
    {"1.5e+2,2E-1", true, {150, 0.2}},
    {"  7 ,\n 8\t", true, {7, 8}},
    {"0.5.5e1", true, {0.5, 5}},
    {"1,,2", false, {1}},
    {".", false, {}},
    {"1e400", false, {}},
    {"3x", false, {3}},
};

TEST(SvgGrammarTest, NumberLists) {
  for (const NumberCase& c : kNumbers) {
    SCOPED_TRACE(c.text);
    std::vector<double> got;
    EXPECT_EQ(ParseNumberList(c.text, got), c.ok);
    ASSERT_EQ(got.size(), c.values.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i], c.values[i]);
  }
}

struct PathCase {
  const char* d;
  bool ok;
  std::vector<int> nodes;  // per contour
  PointF end;              // last anchor of the last contour
  bool closed;             // the last contour
};

const PathCase kPaths[] = {
    {"M10 10 20 20 30 10", true, {3}, {30, 10}, false},               // pairs after M are lines
    {"m10 10 10 10 10-10", true, {3}, {30, 10}, false},               // relative, chained without letters
    {"M0,0L10,0,10,10z", true, {4}, {0, 0}, true},
    {"M0 0H10V10h-10v-10", true, {5}, {0, 0}, true},
    {"M0 0 L10 0 Z L0 10", true, {3, 2}, {0, 10}, false},             // drawing on after Z starts at the start
    {"M0 0 A0 5 0 0 1 10 0", true, {2}, {10, 0}, false},              // zero radius: a line
    {"M0 0 A5 5 0 0 0 0 0", true, {}, {0, 0}, false},                 // same end points: nothing
    {"M0 0 a1 1 0 00 2 0", true, {3}, {2, 0}, false},                 // flags touching the numbers
    {"M0 0 L5 0 A5 5 0 2 1 10 0", false, {2}, {5, 0}, false},         // a flag must be 0 or 1
    {"M0 0 a5 5 0 0 1 100 0", true, {3}, {100, 0}, false},            // radii scaled up to reach
    {"M0 0 Q10 10 20 0 T40 0", true, {3}, {40, 0}, false},
    {"M0 0 C0 10 10 10 10 0 S20 -10 20 0", true, {3}, {20, 0}, false},
    {"M0 0L1e-3.5.5.5", true, {3}, {0.5f, 0.5f}, false},
    {"M0 0 L10 10 L 10 # 5", false, {2}, {10, 10}, false},            // kept up to the error
    {"L10 10", false, {}, {0, 0}, false},                             // no move first
    {"M0 0 L10 0 Z 5 5", false, {3}, {0, 0}, true},                   // numbers after Z
};

TEST(SvgGrammarTest, PathDataToContours) {
  for (const PathCase& c : kPaths) {
    SCOPED_TRACE(c.d);
    std::vector<SubPath> contours;
    size_t errorAt = 0;
    EXPECT_EQ(ParsePathData(c.d, Affine(), &contours, &errorAt), c.ok);
    ASSERT_EQ(contours.size(), c.nodes.size());
    for (size_t i = 0; i < contours.size(); ++i) EXPECT_EQ(int(contours[i].size()), c.nodes[i]);
    if (contours.empty()) continue;
    EXPECT_NEAR(contours.back().back().anchor.x, c.end.x, 1e-4);
    EXPECT_NEAR(contours.back().back().anchor.y, c.end.y, 1e-4);
    EXPECT_EQ(IsClosed(contours.back()), c.closed);
  }
}

TEST(SvgGrammarTest, ArcsFollowTheEllipse) {
  // Radii too small for the chord grow until the arc is a half circle of
  // radius 50; sweep 1 turns through the upper side (y down).
  std::vector<SubPath> c;
  size_t at;
  ASSERT_TRUE(ParsePathData("M0 0 a5 5 0 0 1 100 0", Affine(), &c, &at));
  ASSERT_EQ(c.size(), 1u);
  EXPECT_NEAR(c[0][1].anchor.x, 50, 1e-3);
  EXPECT_NEAR(c[0][1].anchor.y, -50, 1e-3);
  // A rotated ellipse arc ends where it is told and its middle lies on it.
  ASSERT_TRUE(ParsePathData("M0 0 A20 10 90 1 0 0 40", Affine(), &c, &at));
  EXPECT_NEAR(c[0].back().anchor.y, 40, 1e-3);
  for (const PathNode& n : c[0]) {
    // x axis turned 90 degrees: centre (0, 20), semi-axes 10 across and 20 along y.
    const double u = n.anchor.x / 10.0, v = (n.anchor.y - 20) / 20.0;
    EXPECT_NEAR(u * u + v * v, 1.0, 1e-3);
  }
  // Cubic handles of a quarter of a circle of radius 10 sit 5.52 from the ends.
  ASSERT_TRUE(ParsePathData("M10 0 A10 10 0 0 1 0 10", Affine(), &c, &at));
  ASSERT_EQ(c[0].size(), 2u);
  EXPECT_NEAR(c[0][0].out.y, 5.5228, 1e-3);
  EXPECT_NEAR(c[0][1].in.x, 5.5228, 1e-3);
}

struct TransformCase {
  const char* text;
  bool ok;
  PointD in, out;
};

const TransformCase kTransforms[] = {
    {"translate(10)", true, {1, 0}, {11, 0}},
    {"translate(10,20) scale(2)", true, {1, 0}, {12, 20}},
    {"translate(10)rotate(90)", true, {1, 0}, {10, 1}},
    {"rotate(90 1 1)", true, {1, 0}, {2, 1}},
    {"scale(2 3)", true, {1, 1}, {2, 3}},
    {"matrix(1,2,3,4,5,6)", true, {1, 1}, {9, 12}},
    {"skewX(45)", true, {0, 1}, {1, 1}},
    {"skewY(45)", true, {1, 0}, {1, 1}},
    {" scale(2) , translate(1 1) ", true, {0, 0}, {2, 2}},
    {"translate(10) foo(2)", false, {1, 0}, {1, 0}},
    {"scale(1 2 3)", false, {1, 0}, {1, 0}},
    {"rotate(90", false, {1, 0}, {1, 0}},
};

TEST(SvgGrammarTest, TransformListsApplyRightToLeft) {
  for (const TransformCase& c : kTransforms) {
    SCOPED_TRACE(c.text);
    Affine m;
    EXPECT_EQ(ParseTransformList(c.text, m), c.ok);
    const PointD p = m.Apply(c.in);
    EXPECT_NEAR(p.x, c.out.x, 1e-9);
    EXPECT_NEAR(p.y, c.out.y, 1e-9);
  }
}

TEST(SvgGrammarTest, ColoursAndLengths) {
  const std::pair<const char*, int> colours[] = {
      {"#f00", 0xff0000},          {"#FF8000", 0xff8000}, {"rgb(255, 128, 0)", 0xff8000},
      {"rgb(100%,50%,0%)", 0xff8000}, {" ReD ", 0xff0000}, {"grey", 0x808080},
      {"#12345", -1},              {"bogus", -1},         {"rgb(1,2)", -1},
  };
  for (const auto& [text, want] : colours) {
    ColorRef c = 0;
    const bool ok = ParseColor(text, c);
    EXPECT_EQ(ok ? (RedOf(c) << 16 | GreenOf(c) << 8 | BlueOf(c)) : -1, want) << text;
  }
  LengthContext context;
  context.fontSize = 16;
  context.percentBase = 200;
  const std::pair<const char*, double> lengths[] = {
      {"10mm", 10 * 96 / 25.4}, {"1in", 96}, {"12pt", 16}, {"2em", 32}, {"50%", 100}, {"7", 7}, {"1pc", 16},
  };
  for (const auto& [text, want] : lengths) {
    double v = 0;
    EXPECT_TRUE(ParseLength(text, v, context)) << text;
    EXPECT_NEAR(v, want, 1e-9) << text;
  }
  double v;
  EXPECT_FALSE(ParseLength("10 px", v));
  EXPECT_FALSE(ParseLength("10furlongs", v));
}

}  // namespace
}  // namespace zel::svg
