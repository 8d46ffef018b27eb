// Every DXF file of the test corpus (files written by ezdxf, Inkscape and
// pstoedit) imports with the shapes its drawing holds; damaged and binary
// files fail clearly. Sizes are the drawings' extents in mm/10.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "interchange/picture/loaded_bitmap.h"
#include "render/page_bitmap.h"

#include "tests/interchange/dxf_test_util.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

struct CorpusCase {
  const char* file;
  int stroked, filled, texts, images;
  float width, height;  // extent of all shapes, mm/10
  const char16_t* text;  // a text that must be among the texts, or null
};

// What each file should give: counts from the drawing each was made of,
// sizes from the manifest's drawing extents (outlines add their line).
const CorpusCase kCases[] = {
    {"ezdxf_r12_entities.dxf", 22, 2, 9, 0, 2850, 1439, u"Attrib value"},
    {"ezdxf_r2000_blocks.dxf", 43, 0, 3, 0, 1634, 1296, u"T1"},
    {"ezdxf_r2000_colours_layers.dxf", 22, 255, 0, 0, 2000, 950, nullptr},
    {"ezdxf_r2000_entities.dxf", 33, 6, 4, 0, 2600, 1678, u"TEXT left 5"},
    {"ezdxf_r2000_hatch.dxf", 0, 10, 0, 0, 1900, 550, nullptr},
    {"ezdxf_r2000_image.dxf", 1, 0, 0, 3, 1400, 650, nullptr},
    {"ezdxf_r2000_splines.dxf", 9, 0, 0, 0, 2200, 602, nullptr},
    {"ezdxf_r2000_text.dxf", 0, 0, 40, 0, 3100, 1926, u"Bold Arial; with semicolon"},
    {"ezdxf_r2000_units_inch.dxf", 2, 0, 1, 0, 1016, 976, u"4 x 3"},
    {"ezdxf_r2000_units_none.dxf", 2, 0, 1, 0, 40, 38, nullptr},
    {"inkscape_r12_shapes.dxf", 102, 0, 0, 0, 1800, 950, nullptr},
    {"inkscape_r14_curves_robo_lines.dxf", 11, 0, 0, 0, 1800, 1820, nullptr},
    {"inkscape_r14_shapes.dxf", 38, 0, 0, 0, 1800, 1312, nullptr},
    {"pstoedit_dxf14_filltohatch_mm.dxf", 30, 5, 4, 0, 1510, 1141, nullptr},
    {"pstoedit_dxf14_shapes.dxf", 30, 0, 4, 0, 1510, 1141, u"Helvetica 18"},
    {"pstoedit_dxf9_shapes.dxf", 8, 0, 4, 0, 59, 44, nullptr},
    {"pstoedit_dxfs_curves_splines.dxf", 23, 0, 0, 0, 1800, 1825, nullptr},
};

std::string CorpusPath(const std::string& name) { return (fs::path(ZEL_TEST_DATA) / "dxf" / name).string(); }

class DxfCorpus : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(DxfCorpus, ImportsItsShapes) {
  const CorpusCase& c = GetParam();
  Drawing d;
  ImportReport report;
  ASSERT_TRUE(ImportFile(d, CorpusPath(c.file), &report)) << c.file;
  const test::ImportSummary s = test::Summarise(d);
  const float w = s.bounds.xmax - s.bounds.xmin, h = s.bounds.ymax - s.bounds.ymin;
  EXPECT_EQ(s.stroked, c.stroked);
  EXPECT_EQ(s.filled, c.filled);
  EXPECT_EQ(s.texts, c.texts);
  EXPECT_EQ(s.images, c.images);
  EXPECT_NEAR(w, c.width, c.width * 0.01 + 5);
  EXPECT_NEAR(h, c.height, c.height * 0.01 + 5);
  // Centred on the origin.
  EXPECT_NEAR(s.bounds.xmin + s.bounds.xmax, 0.0f, 2.0f);
  EXPECT_NEAR(s.bounds.ymin + s.bounds.ymax, 0.0f, 2.0f);
  if (c.text) {
    bool found = false;
    for (int i = 0; i < d.Count(); ++i) {
      if (const TextContent* t = d.GetShape(i)->text()) found = found || t->text == c.text;
    }
    EXPECT_TRUE(found) << "expected text missing";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, DxfCorpus, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = fs::path(info.param.file).stem().string();
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

}  // namespace
}  // namespace zel

namespace zel {
namespace {

TEST(DxfCorpusFailures, TruncatedFileKeepsWhatCameBeforeTheCut) {
  Drawing d;
  ImportReport report;
  ASSERT_TRUE(ImportFile(d, CorpusPath("corrupt_truncated_r2000.dxf"), &report));
  // Lines, circle, arcs (the point has no extent) before the cut.
  EXPECT_GE(d.Count(), 6);
  EXPECT_TRUE(test::HasNote(report, "ends early"));
}

TEST(DxfCorpusFailures, BinaryFileIsRefusedWithAClearMessage) {
  Drawing d;
  EXPECT_FALSE(ImportFile(d, CorpusPath("ezdxf_r2000_entities_binary.dxf")));
  EXPECT_EQ(d.Count(), 0);
  EXPECT_NE(d.LastError().find(u"binary DXF"), std::u16string::npos);
}

TEST(DxfCorpusDetails, ColoursFollowTheIndexAndTheLayers) {
  Drawing d;
  ASSERT_TRUE(ImportFile(d, CorpusPath("ezdxf_r2000_colours_layers.dxf")));
  int red = 0, yellow = 0, blue = 0;
  std::vector<ColorRef> lineColours;
  for (int i = 0; i < d.Count(); ++i) {
    const Shape* s = d.GetShape(i);
    if (s->path()->filled()) {
      red += s->fillColor == MakeColor(255, 0, 0);
      yellow += s->fillColor == MakeColor(255, 255, 0);
      blue += s->fillColor == MakeColor(0, 0, 255);
    } else {
      lineColours.push_back(s->path()->penColor);
    }
  }
  EXPECT_GE(red, 2);  // indices 1 and 10
  EXPECT_GE(yellow, 1);
  EXPECT_GE(blue, 1);
  // By-layer lines take their layers' colours (L1 ... L8 are indices 1 ... 8).
  auto has = [&](ColorRef c) { return std::find(lineColours.begin(), lineColours.end(), c) != lineColours.end(); };
  EXPECT_TRUE(has(MakeColor(255, 0, 0)));
  EXPECT_TRUE(has(MakeColor(0, 255, 0)));
  EXPECT_TRUE(has(MakeColor(255, 0, 255)));
}

TEST(DxfCorpusDetails, PicturesAreFoundBesideTheFile) {
  Drawing d;
  ImportReport report;
  ASSERT_TRUE(ImportFile(d, CorpusPath("ezdxf_r2000_image.dxf"), &report));
  int pictures = 0;
  for (int i = 0; i < d.Count(); ++i) {
    const ImageContent* image = d.GetShape(i)->image();
    if (!image) continue;
    ++pictures;
    EXPECT_EQ(image->dib.header.bitCount, 24);
    EXPECT_GT(image->dib.header.height, 0) << "bottom-up";
    // The quadrant picture is red at its top left (inside a black frame).
    const int w = image->dib.header.width, h = image->dib.header.height;
    const uint8_t* topLeft = image->dib.bits.data() + image->dib.RowOffsetFromTop(h / 4) + 3 * (w / 4);
    EXPECT_GT(topLeft[2], 200);
    EXPECT_LT(topLeft[1], 60);
  }
  EXPECT_EQ(pictures, 3);
  EXPECT_TRUE(test::HasNote(report, "picture file not found"));  // the missing one
}

// The outlines of curves.svg, exported by Inkscape as splines, against the
// drawing itself rendered by rsvg-convert: both cropped to their ink, every
// ink pixel of each must have ink of the other within a few pixels.
TEST(DxfCorpusDetails, CurvesLookLikeTheirSourceDrawing) {
  const fs::path dir = test::DxfTempDir();
  const std::string svgPng = (dir / "curves.png").string();
  const std::string command = "rsvg-convert -w 600 -b white -o '" + svgPng + "' '" +
                              (fs::path(ZEL_TEST_DATA) / "svg-sources" / "curves.svg").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << "rsvg-convert is needed: apt-get install librsvg2-bin";
  LoadedBitmap svg;
  ASSERT_TRUE(svg.Load(svgPng));
  const test::InkMask theirs = test::InkOf(*svg.bitmap());
  const IntRect box = test::InkBox(theirs);

  Drawing d;
  ASSERT_TRUE(ImportFile(d, CorpusPath("inkscape_r14_curves_robo_lines.dxf")));
  std::unique_ptr<DibImage> ours = RenderPageToBitmap(d, box.right - box.left, box.bottom - box.top, false, 0);
  ASSERT_NE(ours, nullptr);
  const test::InkMask mine = test::InkOf(*ours);
  // Tolerance: 4 pixels (0.75 mm at this size) for our hairlines inside
  // the source's 1 mm strokes, 6 the other way round.
  EXPECT_GT(test::InkCoveredBy(mine, theirs, 4), 0.97);
  EXPECT_GT(test::InkCoveredBy(theirs, mine, 6), 0.95);
}

}  // namespace
}  // namespace zel
