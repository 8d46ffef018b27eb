// Our picture of each imported corpus file against its source drawing:
// the SVG sources drawn by rsvg-convert, the PostScript source by
// Ghostscript. Both pictures are cropped to their ink, so the comparison
// checks the shapes, colours, texts and scale, not where the art sits on a
// page. The ink boxes must agree within kSizeTolerance, and the tile
// comparison of ai_picture_compare.h (radius kRadius) must stay below
// kMaxPerTile.
//
// Resolution: 4 pixels per mm (101.6 dpi).
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "ai_picture_compare.h"
#include "ai_test_util.h"
#include "interchange/file_dispatch.h"

namespace zel {
namespace {

constexpr float kScale = 0.4f;  // pixels per mm/10
constexpr int kRadius = 4;
constexpr int kMaxPerTile = 400;
constexpr double kSizeTolerance = 0.03;

struct SourceCase {
  const char* file;
  const char* source;   // in tests/data/svg-sources
  bool withoutPicture;  // the producer drops pictures: so does the reference
};

// The two files made with pstoedit from Inkscape's PostScript of mixed.svg
// and text.svg are left out: that route writes every font size a thousand
// times too large (the reader limits and reports them), so there is no
// source picture to match.
const SourceCase kCases[] = {
    {"pdfai_inkscape_shapes.ai", "shapes.svg", false},
    {"pdfai_libreoffice_shapes.ai", "shapes.svg", false},
    {"pdfai_inkscape_text.ai", "text.svg", false},
    {"pstoedit_ps2ai_inkscape_curves.ai", "curves.svg", false},
    {"pdfai_gs_shapes_uncompressed.ai", "shapes.ps", false},
    {"pstoedit_ps2ai_shapes.ai", "shapes.ps", true},
    {"gs_ps2ai_shapes_textoutlines.ai", "shapes.ps", true},
};

bool SourcePicture(const std::string& source, bool withoutPicture, const aitest::TempDir& dir,
                   aitest::Picture* out) {
  const std::string path = std::string(ZEL_TEST_DATA) + "/svg-sources/" + source;
  if (source.ends_with(".svg")) {
    const std::string png = dir / "source.png";
    return aitest::RunPeer("rsvg-convert --dpi-x 101.6 --dpi-y 101.6 -b white -f png -o '" + png + "' '" + path + "'") &&
           aitest::ReadPng(png, out);
  }
  const std::string ppm = dir / "source.ppm";
  const std::string noPicture = withoutPicture ? " -c '/colorimage { 7 { pop } repeat } bind def' -f" : "";
  return aitest::RunPeer("gs -q -dSAFER -dNOPAUSE -dBATCH -dEPSCrop -sDEVICE=ppmraw -dTextAlphaBits=4 -r101.6 -sOutputFile='" +
                  ppm + "'" + noPicture + " '" + path + "'") &&
         aitest::ParsePpm(aitest::ReadBytes(ppm), out);
}

// Our picture of the imported drawing, on a page large enough for all of
// it (files without a page size are centred on the origin).
aitest::Picture OurPicture(const Drawing& imported) {
  Drawing d;
  d.CopyFrom(imported);
  const RectF b = d.Bounds(false);
  const float half = std::max({std::fabs(b.xmin), std::fabs(b.xmax), std::fabs(b.ymin), std::fabs(b.ymax),
                               d.GetPageSize().width / 2, d.GetPageSize().height / 2}) + 20;
  d.SetPageSize(2 * half, 2 * half);
  const int side = int(2 * half * kScale + 0.5f);
  return aitest::RenderPage(d, kScale, side, side);
}

TEST(AiSourcePicture, ImportedFilesLookLikeTheirSourceDrawings) {
  for (const SourceCase& c : kCases) {
    SCOPED_TRACE(c.file);
    aitest::TempDir dir;
    Drawing d;
    ASSERT_TRUE(ImportFile(d, std::string(ZEL_TEST_DATA) + "/ai/" + c.file));
    aitest::Picture source;
    ASSERT_TRUE(SourcePicture(c.source, c.withoutPicture, dir, &source));
    const aitest::Picture theirs = aitest::CropToInk(source);
    const aitest::Picture ours = aitest::CropToInk(OurPicture(d));
    aitest::Dump(std::string(c.file) + "-source", theirs);
    aitest::Dump(std::string(c.file) + "-ours", ours);
    ASSERT_GT(theirs.w, 0);
    ASSERT_GT(ours.w, 0);
    EXPECT_NEAR(ours.w, theirs.w, kSizeTolerance * theirs.w + 4) << "ink width";
    EXPECT_NEAR(ours.h, theirs.h, kSizeTolerance * theirs.h + 4) << "ink height";
    const aitest::Verdict v = aitest::CompareTiles(ours, theirs, kRadius);
    EXPECT_LT(v.worst, kMaxPerTile) << "worst tile at " << v.x << "," << v.y;
  }
}

}  // namespace
}  // namespace zel
