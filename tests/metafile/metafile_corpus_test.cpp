// Every file of the metafile corpus (tests/data/emf, tests/data/wmf, files
// written by drawing programs, an office suite and a converter): it imports with the
// shapes, size, colours and texts its source drawing has, and our picture
// of it looks like the source drawing rendered by rsvg-convert. Damaged
// files fail with a clear message or keep what came before the damage.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "interchange/file_dispatch.h"
#include "model/shape.h"
#include "tests/metafile/metafile_test_util.h"
#include "tests/metafile/picture_compare.h"

namespace zel {
namespace {

using test::Likeness;
using test::RgbPicture;
using test::TempFolder;

struct Size {
  float width = 0, height = 0;  // mm/10
};

struct CorpusCase {
  const char* file;
  int paths, texts, images;
  const char* source;  // the source drawing in tests/data/svg-sources, or null
  Size size;           // expected ink size when there is no source drawing
  double sizeTolerance;
  std::vector<ColorRef> fills;  // fill colours some shape must have
  std::vector<std::u16string> words;  // texts some text shape must hold
  double meanDifference = 255, badCells = 1;  // against the source drawing
  // How far the ink's centre may be from the origin: the reader centres an
  // enhanced metafile's ink and a placeable metafile's box, and leaves a
  // plain Windows metafile where it is (negative: not checked).
  float centre = 1.0f;
};

// Tolerances against the source drawing (see picture_compare.h): shapes
// lose the half-transparent fill and the dashes (drawn opaque and solid);
// texts are drawn in the installed twins of the faces; the 1500 random
// shapes of big.svg are thin outlines that two rasterisers place a pixel
// apart.
constexpr double kShapesMean = 10, kShapesCells = 0.1;
constexpr double kPlainMean = 6, kPlainCells = 0.01;

const std::vector<ColorRef> kShapeFills = {0x0000FF, 0x00A000, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xC0C0C0};
const std::vector<std::u16string> kTexts = {u"Plain Arial 10", u"Bold red", u"Courier 6 mono", u"Centred at x=100",
                                            u"Right at x=190", u"Rotated 45", u"Line one", u"Line two"};

// The ink of an SVG rendered at ten pixels per millimetre: its size in mm/10.
Size SourceSize(const std::string& svg, const TempFolder& tmp, RgbPicture* picture) {
  std::string log;
  const std::string png = tmp.File("source.png");
  if (!test::RunCommand("rsvg-convert -d 254 -p 254 -b white -o " + test::ShellQuote(png) + " " + test::ShellQuote(svg),
                        &log) ||
      !test::MagickDecode(png, picture))
    return {};
  const test::InkBox ink = test::FindInk(*picture);
  return {float(ink.x1 - ink.x0), float(ink.y1 - ink.y0)};
}

std::string Name(const ::testing::TestParamInfo<CorpusCase>& info) {
  std::string name = info.param.file;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

class MetafileCorpus : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(MetafileCorpus, ImportsWhatTheSourceDrawingHas) {
  const CorpusCase& c = GetParam();
  Drawing d;
  ImportReport report;
  ASSERT_TRUE(ImportFile(d, test::DataPath(c.file), &report)) << std::string(d.LastError().begin(), d.LastError().end());
  int paths = 0, texts = 0, images = 0;
  std::set<ColorRef> fills;
  std::u16string allText;
  for (int i = 0; i < d.Count(); ++i) {
    const Shape& s = *d.GetShape(i);
    paths += s.path() != nullptr;
    texts += s.text() != nullptr;
    images += s.image() != nullptr;
    if (s.path() && s.path()->filled()) fills.insert(s.fillColor);
    if (s.text()) allText += s.text()->text + u"|";
    if (s.image()) {
      EXPECT_EQ(s.image()->dib.header.bitCount, 24);
      EXPECT_GT(s.image()->dib.header.height, 0) << "pictures are kept bottom-up";
    }
  }
  EXPECT_EQ(paths, c.paths);
  EXPECT_EQ(texts, c.texts);
  EXPECT_EQ(images, c.images);
  for (ColorRef f : c.fills) EXPECT_TRUE(fills.count(f)) << "no shape filled with " << std::hex << f;
  for (const std::u16string& t : c.words)
    EXPECT_NE(allText.find(t), std::u16string::npos) << "missing text " << std::string(t.begin(), t.end());

  const RectF b = d.Bounds(false);
  if (c.centre >= 0) {
    EXPECT_NEAR((b.xmin + b.xmax) / 2, 0.0f, c.centre) << "the picture is centred on the origin";
  }
  Size expected = c.size;
  RgbPicture source;
  TempFolder tmp;
  if (c.source) {
    ZEL_REQUIRE_PROGRAM("rsvg-convert", "librsvg2-bin");
    ZEL_REQUIRE_IMAGEMAGICK();
    expected = SourceSize(test::DataPath(std::string("svg-sources/") + c.source), tmp, &source);
    ASSERT_GT(expected.width, 0) << "rsvg-convert could not render " << c.source;
  }
  EXPECT_NEAR(b.xmax - b.xmin, expected.width, expected.width * c.sizeTolerance + 10);
  EXPECT_NEAR(b.ymax - b.ymin, expected.height, expected.height * c.sizeTolerance + 10);
  if (c.source) {
    const Likeness l = test::Compare(test::RenderOurs(d, 480), source);
    std::printf("%s: %s\n", c.file, ::testing::PrintToString(l).c_str());
    EXPECT_NEAR(l.ourAspect / l.peerAspect, 1.0, 0.05) << l;
    EXPECT_LE(l.meanDifference, c.meanDifference) << l;
    EXPECT_LE(l.badCells, c.badCells) << l;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Emf, MetafileCorpus,
    ::testing::Values(
        CorpusCase{"emf/inkscape_shapes.emf", 13, 0, 0, "shapes.svg", {}, 0.03, kShapeFills, {}, kShapesMean, kShapesCells},
        CorpusCase{"emf/inkscape_curves.emf", 10, 0, 0, "curves.svg", {}, 0.03, {}, {}, kPlainMean, kPlainCells},
        CorpusCase{"emf/inkscape_image.emf", 1, 0, 2, "image.svg", {}, 0.03, {}, {}, kPlainMean, kPlainCells},
        CorpusCase{"emf/inkscape_text_paths.emf", 125, 0, 0, "text.svg", {}, 0.03, {0x000000, 0x0000C0, 0xC00000, 0x008000}, {}, kPlainMean, kPlainCells},
        CorpusCase{"emf/inkscape_text_records.emf", 0, 18, 0, "text.svg", {}, 0.03, {}, kTexts, kPlainMean, kPlainCells},
        CorpusCase{"emf/inkscape_big_timing.emf", 1500, 0, 0, "big.svg", {}, 0.03, {}, {}, 40, 0.1},
        CorpusCase{"emf/libreoffice_shapes.emf", 172, 0, 0, "shapes.svg", {}, 0.03, kShapeFills, {}, kShapesMean, kShapesCells},
        CorpusCase{"emf/libreoffice_image.emf", 9, 0, 2, "image.svg", {}, 0.03, {}, {}, kPlainMean, kPlainCells},
        CorpusCase{"emf/libreoffice_mixed.emf", 50, 1, 1, "mixed.svg", {}, 0.03, {}, {u"Mixed drawing"}, kPlainMean, kPlainCells},
        CorpusCase{"emf/libreoffice_text.emf", 0, 11, 0, "text.svg", {}, 0.03, {}, kTexts, kPlainMean, kPlainCells},
        // pstoedit maps 1440 logical units per inch onto a 96-pixel viewport of a
        // reference device of 81 pixels per inch: drawn as GDI would, the
        // picture comes out 18% larger than its source.
        CorpusCase{"emf/pstoedit_curves.emf", 10, 0, 0, "curves.svg", {}, 0.2, {}, {}, kPlainMean, kPlainCells},
        CorpusCase{"emf/pstoedit_shapes.emf", 7, 4, 0, nullptr, {1783, 1345}, 0.02, {0x0000FF, 0x808080},
                   {u"Helvetica 18", u"Times-Bold 14", u"Courier 10 (parens)", u"Rotated 30"}},
        CorpusCase{"emf/pstoedit_text.emf", 0, 16, 0, "text.svg", {}, 0.2, {}, {u"Bold red", u"Courier 6 mono"}, kPlainMean, kPlainCells},
        CorpusCase{"emf/uemf_gdi_records16.emf", 12, 3, 3, nullptr, {1860, 1363}, 0.02, {0x0000FF, 0xFF0000, 0x00FFFF},
                   {u"Hello EMF \u00c4\u00d6 \u20ac", u"ANSI text", u"world transform"}},
        CorpusCase{"emf/wmf_content_named_emf.emf", 13, 0, 0, "shapes.svg", {}, 0.03, kShapeFills, {}, kShapesMean, kShapesCells}),
    Name);

INSTANTIATE_TEST_SUITE_P(
    Wmf, MetafileCorpus,
    ::testing::Values(
        CorpusCase{"wmf/inkscape_shapes.wmf", 13, 0, 0, "shapes.svg", {}, 0.03, kShapeFills, {}, kShapesMean, kShapesCells},
        CorpusCase{"wmf/inkscape_curves.wmf", 10, 0, 0, "curves.svg", {}, 0.03, {}, {}, kPlainMean, kPlainCells},
        CorpusCase{"wmf/inkscape_image.wmf", 1, 0, 2, "image.svg", {}, 0.03, {}, {}, kPlainMean, kPlainCells},
        CorpusCase{"wmf/inkscape_text_paths.wmf", 125, 0, 0, "text.svg", {}, 0.03, {}, {}, kPlainMean, kPlainCells, 30},
        CorpusCase{"wmf/inkscape_text_records.wmf", 0, 18, 0, "text.svg", {}, 0.03, {}, kTexts, kPlainMean, kPlainCells, 30},
        CorpusCase{"wmf/libreoffice_shapes.wmf", 172, 0, 0, "shapes.svg", {}, 0.03, kShapeFills, {}, kShapesMean, kShapesCells},
        CorpusCase{"wmf/libreoffice_image.wmf", 9, 0, 2, "image.svg", {}, 0.03, {}, {}, kPlainMean, kPlainCells},
        CorpusCase{"wmf/libreoffice_text.wmf", 14, 10, 0, "text.svg", {}, 0.03, {}, kTexts, kPlainMean, kPlainCells, 30},
        // 2100 x 1600 units at 1440 to the inch; the drawing is 1900 x 1360 of them.
        CorpusCase{"wmf/uemf_placeable_records.wmf", 12, 2, 1, nullptr, {335, 231}, 0.02, {0x0000FF, 0xFF0000},
                   {u"TEXTOUT bold Arial", u"EXTTEXTOUT 45\u00b0 caf\u00e9"}},
        // The same records in hundredths of an inch.
        CorpusCase{"wmf/uemf_loenglish_noplaceable.wmf", 12, 2, 1, nullptr, {4826, 3325}, 0.02, {0x0000FF, 0xFF0000},
                   {u"TEXTOUT bold Arial", u"EXTTEXTOUT 45\u00b0 caf\u00e9"}, 255, 1, -1}),
    Name);

TEST(MetafileCorpus, DamagedFilesKeepWhatCameBeforeTheDamageOrFailClearly) {
  Drawing emf;
  ImportReport report;
  ASSERT_TRUE(ImportFile(emf, test::DataPath("emf/corrupt_truncated_inkscape_shapes.emf"), &report));
  EXPECT_EQ(emf.Count(), 6) << "the shapes painted before the cut";
  ASSERT_FALSE(report.Empty());
  EXPECT_EQ(report.Entries()[0].what, "record runs past the end of the file");
  Drawing wmf;
  EXPECT_FALSE(ImportFile(wmf, test::DataPath("wmf/corrupt_truncated_libreoffice_shapes.wmf")));
  EXPECT_EQ(wmf.LastError(), u"The metafile is damaged: nothing could be read from it.");
  EXPECT_EQ(wmf.Count(), 0);
}

TEST(MetafileCorpus, EveryFileIsInTheTable) {
  int files = 0;
  for (const char* dir : {"emf", "wmf"}) {
    for (const auto& e : std::filesystem::directory_iterator(test::DataPath(dir))) files += e.is_regular_file();
  }
  EXPECT_EQ(files, 15 + 10 + 2) << "a corpus file was added or removed: update the table";
}

}  // namespace
}  // namespace zel
