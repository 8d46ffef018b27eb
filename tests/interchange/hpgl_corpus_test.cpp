// Plotter files written by real programs (tests/data/hpgl) and by hand:
// what each must give, and pictures of the plotter programs' files compared
// with their source drawings drawn by rsvg-convert.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "../docformat/pdf_test_util.h"
#include "../picture/magick.h"
#include "hpgl_test_util.h"
#include "interchange/file_dispatch.h"
#include "platform/utf16.h"

namespace zel {
namespace {

using hpgltest::ContoursOf;
using hpgltest::Expected;
using hpgltest::SameContours;

const std::string kData = std::string(ZEL_TEST_DATA) + "/hpgl/";

struct CorpusFile {
  const char* name;
  int shapes;
  float width, height;  // of the union of the shapes, mm/10
  int filled;           // shapes with a fill
};

// Sizes: files without scaling are in plotter units (a quarter of a mm/10);
// gnuplot scales 10000 x 7500 user units onto the 250 x 180 mm plot area,
// plotutils 10000 x 10000 onto 8128 x 8128 units. The curves of curves.svg
// span x 10..190 mm (1800 mm/10); the art of shapes.ps without its texts
// and picture spans y 180..380 pt (705.6 mm/10).
const CorpusFile kCorpus[] = {
    {"corrupt_truncated_gnuplot.plt", 94, 2426.8f, 1723.2f, 0},
    {"gnuplot_hpgl.plt", 244, 2440.0f, 1735.4f, 0},
    {"handmade_basic_square.plt", 1, 100.0f, 100.0f, 0},
    {"handmade_ci_lt_sp_lb.plt", 5, 1000.0f, 750.0f, 0},
    {"handmade_esc_devicecontrol.plt", 1, 200.0f, 200.0f, 0},
    {"handmade_relative_lowercase.plt", 2, 100.0f, 100.0f, 0},
    {"inkscape_curves_plotter.plt", 10, 1800.0f, 1824.8f, 0},
    {"inkscape_shapes_cutterdefaults.plt", 14, 1805.0f, 1316.5f, 0},
    {"plotutils_graph_hpgl2.plt", 249, 1513.6f, 1508.2f, 0},
    {"plotutils_graph_pcl.plt", 194, 1239.1f, 1229.0f, 0},
    {"pstoedit_libplot_shapes.plt", 142, 1098.1f, 819.7f, 5},
    {"pstoedit_shapes.plt", 8, 1509.8f, 705.5f, 5},
};

Drawing Import(const std::string& name, ImportReport* report = nullptr) {
  Drawing d;
  EXPECT_TRUE(ImportFile(d, kData + name, report)) << name << ": " << ToUtf8(d.LastError());
  return d;
}

TEST(HpglCorpusTest, EveryFileGivesItsDrawing) {
  for (const CorpusFile& f : kCorpus) {
    SCOPED_TRACE(f.name);
    const Drawing d = Import(f.name);
    EXPECT_EQ(d.Count(), f.shapes);
    const RectF b = d.Bounds(false);
    EXPECT_NEAR(b.xmax - b.xmin, f.width, 0.5f);
    EXPECT_NEAR(b.ymax - b.ymin, f.height, 0.5f);
    // Centred on the origin.
    EXPECT_NEAR(b.xmin + b.xmax, 0.0f, 0.01f);
    EXPECT_NEAR(b.ymin + b.ymax, 0.0f, 0.01f);
    int filled = 0;
    for (int i = 0; i < d.Count(); ++i) filled += d.GetShape(i)->path()->filled() ? 1 : 0;
    EXPECT_EQ(filled, f.filled);
  }
}

TEST(HpglCorpusTest, HandMadeFilesGiveExactlyTheirMoves) {
  EXPECT_TRUE(SameContours(ContoursOf(Import("handmade_basic_square.plt")),
                           Expected({{{0, 0}, {400, 0}, {400, 400}, {0, 400}, {0, 0}}})));
  EXPECT_TRUE(SameContours(ContoursOf(Import("handmade_esc_devicecontrol.plt")),
                           Expected({{{100, 100}, {900, 100}, {900, 900}, {100, 900}, {100, 100}}})));
  EXPECT_TRUE(SameContours(ContoursOf(Import("handmade_relative_lowercase.plt")),
                           Expected({{{1000, 1000}, {1400, 1000}, {1400, 1400}, {1000, 1400}, {1000, 1000}},
                                     {{1200, 1200}, {1300, 1300}}})));

  // The circle (drawn with the pen up too), the pen-down path, the
  // pen 2 line and EA rectangle, and after the label, whose "PD" must not
  // draw, the pen 3 line.
  ImportReport report;
  const Drawing d = Import("handmade_ci_lt_sp_lb.plt", &report);
  std::vector<hpgltest::Contour> c = ContoursOf(d);
  ASSERT_EQ(c.size(), 5u);
  const hpgltest::Contour circle = c.front();
  c.erase(c.begin());
  const std::vector<hpgltest::Contour> rest =
      Expected({{{2000, 2000}, {2000, 3000}, {3000, 3000}},
                {{0, 0}, {0, 1000}},
                {{0, 1000}, {500, 1000}, {500, 500}, {0, 500}, {0, 1000}},
                {{4000, 0}, {4000, 1000}},
                {{0, 0}, {4000, 3000}}});  // bounds of the whole drawing: (0, 0) to (4000, 3000)
  EXPECT_TRUE(SameContours(c, {rest.begin(), rest.end() - 1}));
  const PointF centre{rest[0][0].x, rest[0][0].y};
  for (PointF p : circle) EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), 125.0f, 0.01f);
  EXPECT_EQ(d.GetShape(2)->path()->penColor, MakeColor(255, 0, 0));
  EXPECT_EQ(d.GetShape(3)->path()->penColor, MakeColor(255, 0, 0));
  EXPECT_EQ(d.GetShape(4)->path()->penColor, MakeColor(0, 255, 0));
  EXPECT_EQ(report.Lines(), std::vector<std::string>{"label text skipped (at offset 102)"});
}

// Reading replaces the drawing's shapes; an empty or missing file, or a
// folder, fails
// with the dispatch's message and leaves no shape.
TEST(HpglCorpusTest, EmptyAndMissingFilesFail) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir / "empty.plt", "");
  std::filesystem::create_directory(dir / "folder.plt");
  Drawing d;
  d.Add(MakeRectangle({0, 10, 0, 10}));
  ASSERT_TRUE(ImportFile(d, kData + "handmade_basic_square.plt"));
  EXPECT_EQ(d.Count(), 1);
  EXPECT_EQ(d.GetShape(0)->path()->subPaths[0].size(), 5u);
  for (const std::string& path : {dir / "empty.plt", dir / "missing.plt", dir / "folder.plt"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(ImportFile(d, path));
    EXPECT_EQ(d.LastError(), kFailedToOpen);
    EXPECT_EQ(d.Count(), 0);
  }
}

// What comes before the cut is read exactly as in the whole file.
TEST(HpglCorpusTest, TruncatedFileKeepsWhatCameBeforeTheCut) {
  ImportReport report;
  const Drawing cut = Import("corrupt_truncated_gnuplot.plt", &report);
  const Drawing whole = Import("gnuplot_hpgl.plt");
  const auto a = ContoursOf(cut), b = ContoursOf(whole);
  ASSERT_EQ(a.size(), 94u);
  const PointF shift{b[0][0].x - a[0][0].x, b[0][0].y - a[0][0].y};
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].size(), b[i].size()) << i;
    for (size_t j = 0; j < a[i].size(); ++j) {
      EXPECT_NEAR(a[i][j].x + shift.x, b[i][j].x, 0.01f);
      EXPECT_NEAR(a[i][j].y + shift.y, b[i][j].y, 0.01f);
    }
  }
  EXPECT_EQ(report.Lines().back(), "unpaired coordinate ignored (at offset 6744)");
}

TEST(HpglCorpusTest, PensAndFillsOfPlottingPrograms) {
  // pstoedit through libplot: pen 2 fills the rectangle (red), pen 4 the
  // circle (yellow), both outlined with pen 1 width 0.18% of the diagonal.
  const Drawing d = Import("pstoedit_libplot_shapes.plt");
  EXPECT_EQ(d.GetShape(0)->fillColor, MakeColor(255, 0, 0));
  EXPECT_EQ(d.GetShape(1)->path()->penColor, MakeColor(0, 0, 0));
  EXPECT_EQ(d.GetShape(1)->path()->lineWidth, 5);
  EXPECT_EQ(d.GetShape(2)->fillColor, MakeColor(255, 255, 0));
  // gnuplot's two curves in pens 3 and 4 after the axes of pen 1.
  const Drawing g = Import("gnuplot_hpgl.plt");
  std::vector<ColorRef> colors;
  for (int i = 0; i < g.Count(); ++i) {
    const ColorRef c = g.GetShape(i)->path()->penColor;
    if (std::find(colors.begin(), colors.end(), c) == colors.end()) colors.push_back(c);
  }
  EXPECT_EQ(colors.size(), 3u);
}

// The source drawing's outlines drawn by rsvg-convert: every fill off,
// every stroke black and thin, 2 px per mm.
hpgltest::Ink SourceOutlines(const std::string& svg) {
  testing::TempDir dir;
  {
    std::ofstream css(dir / "outline.css");
    css << "* { fill: none !important; stroke: #000 !important; stroke-width: 0.3px !important;"
           " stroke-dasharray: none !important; stroke-opacity: 1 !important; opacity: 1 !important; }\n";
  }
  const testing::CommandResult r = testing::RunCommand(
      "rsvg-convert -s " + testing::Quote(dir / "outline.css") + " --dpi-x 50.8 --dpi-y 50.8 -b white -o " +
      testing::Quote(dir / "source.png") + " " + testing::Quote(std::string(ZEL_TEST_DATA) + "/svg-sources/" + svg));
  EXPECT_EQ(r.status, 0) << r.output;
  test::RgbPicture p;
  EXPECT_TRUE(test::MagickDecode(dir / "source.png", &p));
  return hpgltest::InkOf(p.width, p.height, p.rgb);
}

TEST(HpglCorpusTest, InkscapeFilesDrawTheirSourceDrawings) {
  ZEL_REQUIRE_IMAGEMAGICK();
  ASSERT_TRUE(testing::HaveTool("rsvg-convert"));
  // Same size within 3 px (1.5 mm), at most 3% of either's ink more than
  // 2 px (1 mm) from the other's lines.
  EXPECT_TRUE(hpgltest::SameInk(hpgltest::RenderedInk(Import("inkscape_curves_plotter.plt"), 0.2),
                                SourceOutlines("curves.svg"), 3, 2, 0.03));

  // The cutter settings add a short precut stroke at the origin first and
  // small knife-offset loops at corners (within the tolerance).
  Drawing cutter = Import("inkscape_shapes_cutterdefaults.plt");
  const RectF precut = cutter.GetShape(0)->bounds;
  EXPECT_EQ(cutter.GetShape(0)->path()->subPaths[0].size(), 2u);
  EXPECT_FLOAT_EQ(precut.ymax - precut.ymin, 90 * 0.25f);
  cutter.RemoveRange(0, 1);
  EXPECT_TRUE(hpgltest::SameInk(hpgltest::RenderedInk(cutter, 0.2), SourceOutlines("shapes.svg"), 3, 2, 0.03));
}

}  // namespace
}  // namespace zel
