// The plotter file reader on small programs: moves, scaling, arcs, polygon
// mode, encoded polylines, labels, escapes and wrappers, pens, and the
// report of what it skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "hpgl_test_util.h"
#include "interchange/hpgl/hpgl_plotter.h"

namespace zel {
namespace {

using hpgltest::Contour;
using hpgltest::ContoursOf;
using hpgltest::Expected;
using hpgltest::SameContours;

Drawing Read(std::string_view program, ImportReport* report = nullptr) {
  Drawing d;
  ImportReport scratch;
  EXPECT_TRUE(ReadHpgl(program, d, report ? *report : scratch));
  return d;
}

// PE's number encoding, written out from its definition: the sign in the
// lowest bit, base 64 (or 32) digits least significant first, the last one
// from the terminating range.
std::string Encode(long v, int base = 64) {
  unsigned long n = v >= 0 ? 2ul * static_cast<unsigned long>(v) : 2ul * static_cast<unsigned long>(-v) + 1;
  std::string s;
  while (n >= static_cast<unsigned long>(base)) {
    s += static_cast<char>(63 + n % base);
    n /= base;
  }
  s += static_cast<char>((base == 64 ? 191 : 95) + n);
  return s;
}

std::string Pair(long x, long y, int base = 64) { return Encode(x, base) + Encode(y, base); }

struct Case {
  const char* name;
  std::string program;
  std::vector<Contour> plotter;  // expected, in plotter units
};

TEST(HpglReaderTest, MovesScalingArcsAndEncodedPolylines) {
  const Case cases[] = {
      {"absolute pen-down list", "PU0,0PD400,0,400,400", {{{0, 0}, {400, 0}, {400, 400}}}},
      {"relative steps", "PU100,100;PR;PD400,0,0,400;", {{{100, 100}, {500, 100}, {500, 500}}}},
      {"lower case", "in;sp1;pu0,0;pd400,0;pu;", {{{0, 0}, {400, 0}}}},
      {"pen-up moves only", "PU0,0;PU400,400;PU;PD;PU;", {}},
      {"separators and signs", "PU 0 0;PD+400-0 400,400;", {{{0, 0}, {400, 0}, {400, 400}}}},
      {"pen down without moves, then PA",
       "PU0,0;PD;PA400,0;PU;PA0,400;PD;PA0,800;",
       {{{0, 0}, {400, 0}}, {{0, 400}, {0, 800}}}},
      {"a label's letters never draw", "PU0,0;LBPUMP PD 900,900\x03PD0,400;", {{{0, 0}, {0, 400}}}},
      {"DT sets the terminator",
       "DT#;PU0,0;LBa\x03PD900,900#PD0,400;DT;LBb#PD800,800\x03PD400,400;",
       {{{0, 0}, {0, 400}}, {{0, 400}, {400, 400}}}},
      {"SC with IP", "IP0,0,4000,4000;SC0,100,0,100;PU0,0;PD100,0,100,50;", {{{0, 0}, {4000, 0}, {4000, 2000}}}},
      {"SC relative moves", "IP0,0,4000,4000;SC0,100,0,100;PU10,10;PR;PD10,0;", {{{400, 400}, {800, 400}}}},
      {"SC isotropic", "IP0,0,4000,2000;SC0,100,0,100,1;PU0,0;PD100,100;", {{{1000, 0}, {3000, 2000}}}},
      {"SC point factor", "SC0,2,0,3,2;PU0,0;PD100,100;", {{{0, 0}, {200, 300}}}},
      {"SC off again", "IP0,0,4000,4000;SC0,100,0,100;SC;PU0,0;PD100,0;", {{{0, 0}, {100, 0}}}},
      {"RO 90", "RO90;PU0,0;PD400,0,400,200;", {{{0, 0}, {0, 400}, {-200, 400}}}},
      {"EA rectangle", "PU0,0;EA400,200;", {{{0, 0}, {400, 0}, {400, 200}, {0, 200}, {0, 0}}}},
      {"ER rectangle", "PU100,100;ER-100,200;", {{{100, 100}, {0, 100}, {0, 300}, {100, 300}, {100, 100}}}},
      {"polygon filled and edged",
       "PU0,0;PM0;PD400,0,400,400,0,400;PM2;FP;EP;",
       {{{0, 0}, {400, 0}, {400, 400}, {0, 400}, {0, 0}}}},
      {"polygon closed with the pen up stays open",
       "PA0,0;PM0;PD;PA400,0,400,400;PU;PM2;EP;",
       {{{0, 0}, {400, 0}, {400, 400}}}},
      {"subpolygons",
       "PU0,0;PM0;PD400,0,400,400;PM1;PU100,100;PD200,100,200,200;PM2;EP;",
       {{{0, 0}, {400, 0}, {400, 400}, {0, 0}}, {{100, 100}, {200, 100}, {200, 200}, {100, 100}}}},
      {"a polygon never edged or filled draws nothing",
       "PU0,0;PM0;PD400,0,400,400;PM2;PU0,0;PD0,100;",
       {{{0, 0}, {0, 100}}}},
      {"PE base 64",
       "PE<=" + Pair(100, 200) + Pair(300, 0) + "<" + Pair(0, 100) + Pair(-300, 0) + ";",
       {{{100, 200}, {400, 200}}, {{400, 300}, {100, 300}}}},
      {"PE base 32",
       "PE7<=" + Pair(100, 200, 32) + Pair(300, 0, 32) + Pair(0, 5000, 32) + ";",
       {{{100, 200}, {400, 200}, {400, 5200}}}},
      {"PE fractional bits",
       "PE>" + Encode(1) + "<=" + Pair(200, 400) + Pair(600, 1) + ";",
       {{{100, 200}, {400, 200.5f}}}},
      {"PE relative by default, after PA moves",
       "PU50,50;PE" + Pair(100, 0) + ";PD0,100;",
       {{{50, 50}, {150, 50}, {0, 100}}}},
      {"PE with no terminator at the end", "PU0,0;PE" + Pair(100, 0) + Pair(0, 100).substr(0, 1), {{{0, 0}, {100, 0}}}},
      {"HP-GL/1 device control",
       "\x1b.(\x1b.I81;;17:\x1b.N;19:\x1b.@1000;0:PU0,0;PD400,0;\x1b.)\x1b.Y",
       {{{0, 0}, {400, 0}}}},
      {"PCL and PJL wrapper, raster data and printed text",
       std::string("\x1b%-12345X@PJL JOB\r\n@PJL ENTER LANGUAGE=PCL\r\n\x1b") +
           "E\x1b*r1A\x1b*b6WPD9,9;\x1b*rC\x1b%1BIN;PU0,0;PD400,0;\x1b%0APD800,800 is printed\x1b%1BPD400,400;" +
           "\x1b%0A\x1b" + "E\x1b%-12345X@PJL EOJ\r\n",
       {{{0, 0}, {400, 0}, {400, 400}}}},
      {"quoted parameters", "BP1,\"PD9000,9000\";CO\"PD 1,1\";PU0,0;PD0,400;", {{{0, 0}, {0, 400}}}},
      {"SM takes any character", "SMP;PU0,0;SMD;PD0,100;SM;", {{{0, 0}, {0, 100}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(SameContours(ContoursOf(Read(c.program)), Expected(c.plotter)));
  }
}

// A file may end anywhere: in a mnemonic, after an escape, inside a number
// or an encoded value. The view ends before bytes that would draw if the
// reader looked past its end.
TEST(HpglReaderTest, NeverReadsPastTheEnd) {
  const std::string tails[] = {"P",   "\x1b", "\x1b.", "\x1b.I", "\x1b.I81;", "\x1b%", "\x1b%1", "\x1b*b", "\x1b*b9",
                               "PD4", "PD4.", "LB",    "DT",     "SM",        "PE",    "PE<",    "PE~"};
  for (const std::string& tail : tails) {
    SCOPED_TRACE(tail);
    const std::string buffer = "PU0,0;PD400,0;PU;" + tail + "D0,4000,4000;";
    const std::string_view data(buffer.data(), buffer.size() - std::string_view("D0,4000,4000;").size());
    EXPECT_TRUE(SameContours(ContoursOf(Read(data)), Expected({{{0, 0}, {400, 0}}})));
  }
  Drawing empty;
  ImportReport report;
  EXPECT_FALSE(ReadHpgl({}, empty, report));
}

TEST(HpglReaderTest, CirclesArcsAndWedgesKeepTheirRadius) {
  // CI draws with the pen up too and leaves the pen at the centre.
  Drawing d = Read("PU1000,1000;CI500;PD1000,2000;");
  std::vector<Contour> c = ContoursOf(d);
  ASSERT_EQ(c.size(), 2u);
  // The circle starts at angle 0, a radius right of its centre.
  const PointF centre{c[0][0].x - 125.0f, c[0][0].y};
  EXPECT_NEAR(c[1][0].x, centre.x, 0.01f);
  EXPECT_NEAR(c[1][0].y, centre.y, 0.01f);
  for (PointF p : c[0]) EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), 125.0f, 0.01f);
  EXPECT_GE(c[0].size(), 20u);
  EXPECT_TRUE(PointsEqual(c[0].front(), c[0].back()));
  EXPECT_EQ(c[1].size(), 2u);

  // A quarter arc counter-clockwise from (1000, 0) about the origin ends at (0, 1000).
  c = ContoursOf(Read("PU1000,0;PD;AA0,0,90;PD0,0;"));
  ASSERT_EQ(c.size(), 1u);
  const PointF origin{-125.0f, 125.0f};  // the bounds are 0..1000 on both axes
  for (size_t i = 0; i + 1 < c[0].size(); ++i)
    EXPECT_NEAR(std::hypot(c[0][i].x - origin.x, c[0][i].y - origin.y), 250.0f, 0.01f);
  EXPECT_NEAR(c[0][c[0].size() - 2].x, origin.x, 0.01f);
  EXPECT_NEAR(c[0][c[0].size() - 2].y, origin.y - 250.0f, 0.01f);

  // AR with the pen up moves without drawing; EW outlines a pie slice.
  c = ContoursOf(Read("PU1000,0;AR-1000,0,90;PD0,2000;PU0,0;EW400,0,90;"));
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].size(), 2u);
  EXPECT_TRUE(PointsEqual(c[1].front(), c[1].back()));
}

// AT through three points: a half circle clockwise over the top; three
// points on a line make a straight move. BZ and BR Bezier curves pass
// through their middle point at t = 0.5.
TEST(HpglReaderTest, ThreePointArcsAndBezierCurves) {
  std::vector<Contour> c = ContoursOf(Read("PU0,0;PD;AT500,500,1000,0;"));
  ASSERT_EQ(c.size(), 1u);
  // The start and the end are the ends of a diameter.
  const PointF centre{(c[0].front().x + c[0].back().x) / 2, c[0].front().y};
  EXPECT_NEAR(c[0].back().x - c[0].front().x, 250.0f, 0.01f);
  EXPECT_NEAR(c[0].back().y, centre.y, 0.01f);
  float top = 0.0f;
  for (PointF p : c[0]) {
    EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), 125.0f, 0.01f);
    top = std::min(top, p.y - centre.y);
  }
  EXPECT_NEAR(top, -125.0f, 0.5f);
  EXPECT_TRUE(SameContours(ContoursOf(Read("PU100,100;PD;RT500,500,1000,0;")), c));
  EXPECT_TRUE(SameContours(ContoursOf(Read("PU0,0;PD;AT100,0,200,0;")), Expected({{{0, 0}, {200, 0}}})));

  for (const char* program : {"PU0,0;PD;BZ0,400,400,400,400,0;", "PU100,100;PD;BR0,400,400,400,400,0;"}) {
    SCOPED_TRACE(program);
    c = ContoursOf(Read(program));
    ASSERT_EQ(c.size(), 1u);
    // Bounds: 0..400 by 0..300 plotter units, so the centre is (50, -37.5) mm/10 from the start.
    const PointF start{-50.0f, 37.5f};
    EXPECT_NEAR(c[0].front().x, start.x, 0.01f);
    EXPECT_NEAR(c[0].front().y, start.y, 0.01f);
    EXPECT_NEAR(c[0].back().x, start.x + 100.0f, 0.01f);
    EXPECT_NEAR(c[0].back().y, start.y, 0.01f);
    bool middle = false;
    for (PointF p : c[0])
      middle = middle || (std::fabs(p.x - (start.x + 50)) < 0.01f && std::fabs(p.y - (start.y - 75)) < 0.01f);
    EXPECT_TRUE(middle);
  }
}

struct StyleCase {
  const char* name;
  const char* program;
  ColorRef pen;
  int width;
  int brush;
  ColorRef fill;
};

TEST(HpglReaderTest, PensWidthsAndFills) {
  const StyleCase cases[] = {
      {"pen 1 black, fine", "SP1;PU0,0;PD9,9;", MakeColor(0, 0, 0), kLineFine, kBrushNull, 0},
      {"pen 2 red", "SP2;PU0,0;PD9,9;", MakeColor(255, 0, 0), kLineFine, kBrushNull, 0},
      {"pen 9 repeats pen 2", "SP9;PU0,0;PD9,9;", MakeColor(255, 0, 0), kLineFine, kBrushNull, 0},
      {"width in millimetres", "SP1;PW0.5;PU0,0;PD9,9;", 0, 5, kBrushNull, 0},
      {"width of another pen", "SP1;PW0.5,3;PU0,0;PD9,9;", 0, kLineFine, kBrushNull, 0},
      {"relative width", "IP0,0,3000,4000;WU1;PW1;PU0,0;PD9,9;", 0, 13, kBrushNull, 0},
      {"PC colour", "PC1,10,20,30;SP1;PU0,0;PD9,9;", MakeColor(10, 20, 30), kLineFine, kBrushNull, 0},
      {"PC within a CR range", "CR0,100,0,100,0,100;PC1,100,50,0;SP1;PU0,0;PD9,9;", MakeColor(255, 128, 0), kLineFine,
       kBrushNull, 0},
      {"RA fills with the pen", "SP3;PU0,0;RA100,100;", MakeColor(0, 255, 0), kLineFine, kBrushSolid,
       MakeColor(0, 255, 0)},
      {"FP then EP make one shape", "SP5;PU0,0;PM0;PD100,0,100,100;PM2;FP;SP1;PW0.3;EP;", MakeColor(0, 0, 0), 3,
       kBrushSolid, MakeColor(0, 0, 255)},
      {"FT10 shading", "SP2;FT10,25;PU0,0;PM0;PD100,0,100,100;PM2;FP;", MakeColor(255, 0, 0), kLineFine, kBrushSolid,
       MakeColor(255, 191, 191)},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawing d = Read(c.program);
    ASSERT_EQ(d.Count(), 1);
    const Shape* s = d.GetShape(0);
    if (c.brush == kBrushNull || std::string(c.name).find("EP") != std::string::npos) {
      EXPECT_EQ(s->path()->penStyle, kPenSolid);
      EXPECT_EQ(s->path()->penColor, c.pen);
      EXPECT_EQ(s->path()->lineWidth, c.width);
    } else {
      EXPECT_EQ(s->path()->penStyle, kPenNull);
    }
    EXPECT_EQ(s->path()->brushStyle, c.brush);
    EXPECT_EQ(s->fillColor, c.fill);
  }
  // A pen change ends the line; pen 0 draws nothing.
  const Drawing d = Read("SP1;PU0,0;PD100,0;SP2;PD100,100;SP0;PD0,100;");
  ASSERT_EQ(d.Count(), 2);
  EXPECT_EQ(d.GetShape(1)->path()->penColor, MakeColor(255, 0, 0));
}

// Every shape copies the polygon buffer, as often as EP comes: the copies
// count against the limit of points, so a short file cannot fill memory.
TEST(HpglReaderTest, PointsAreCapped) {
  std::string program = "PU0,0;PM0;PD";
  for (int i = 1; i < 10000; ++i) program += std::to_string(i) + "," + std::to_string(i % 2) + ",";
  program += "0,0;PM2;";
  const size_t copies = HpglPlotter::kMaxPoints / 10000;
  for (size_t i = 0; i <= copies; ++i) program += "EP;";
  ImportReport report;
  const Drawing d = Read(program, &report);
  // The buffer's 10000 points, then 10001 for each closed outline.
  EXPECT_EQ(size_t(d.Count()), (HpglPlotter::kMaxPoints - 10000) / 10001);
  ASSERT_FALSE(report.Lines().empty());
  EXPECT_EQ(report.Lines().back().rfind("drawing too large: later moves dropped", 0), 0u);
}

TEST(HpglReaderTest, ReportsWhatItSkipped) {
  ImportReport report;
  Read("IN;LT2;DI1,0;ZZ1,2;PU0,0;LBone\x03LBtwo\x03QQ;PD100,100,5;FT3;LBopen", &report);
  const std::vector<std::string> lines = report.Lines();
  auto has = [&](const std::string& text) {
    for (const std::string& l : lines)
      if (l == text) return true;
    return false;
  };
  EXPECT_TRUE(has("unknown instruction 'ZZ' (at offset 13)")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(has("unknown instruction 'QQ' (at offset 37)"));
  EXPECT_TRUE(has("label text skipped (2 times, first at offset 25)"));
  EXPECT_TRUE(has("unpaired coordinate ignored (at offset 40)"));
  EXPECT_TRUE(has("hatched fill drawn solid (at offset 52)"));
  EXPECT_TRUE(has("label without terminator skipped to the end (at offset 56)"));
  EXPECT_EQ(lines.size(), 6u);  // IN, LT and DI are understood
}

}  // namespace
}  // namespace zel
