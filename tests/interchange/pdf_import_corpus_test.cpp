// PDF files other programs wrote (cairo, Ghostscript, matplotlib, mutool,
// qpdf): every one imports with its pages, page size, shapes and texts, and
// its picture matches poppler's picture of the original.
//
// The picture comparison: our rendering of the imported page and pdftoppm's
// rendering of the file, both at 96 dpi and cropped to their ink, compared
// with the tile comparison of ai_picture_compare.h (radius kRadius pixels,
// each channel within 48). The worst 32 x 32 tile must stay below
// kMaxPerTile unmatched pixels (of 2048). The corpus stays at or below about
// 300 (strokes the drawing holds as whole-pixel pens, dashes drawn as the
// one dash it has); a shape moved by a few millimetres or recoloured leaves
// a tile of well over 400, which the control cases check.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ai_picture_compare.h"
#include "interchange/file_dispatch.h"
#include "model/shape.h"
#include "platform/utf16.h"

namespace zel {
namespace {

constexpr int kRadius = 2;
constexpr int kMaxPerTile = 400;
constexpr double kDpi = 96;

std::string CorpusPath(const std::string& name) { return std::string(ZEL_TEST_DATA) + "/pdf_import/" + name; }

struct Counts {
  int pages, shapes, texts, images;
  double widthPt, heightPt;
};

struct CorpusCase {
  const char* file;
  Counts expect;
  int maxPerTile = kMaxPerTile;
};

// Pages, shapes, texts and pictures of each file; sizes in points as
// pdfinfo gives them.
const CorpusCase kCorpus[] = {
    // 1500 paths; 328 polygons that cross themselves are filled and stroked,
    // their fill recast as its outline, a shape beside the stroke.
    {"cairo_big.pdf", {1, 1828, 0, 0, 1133.86, 1133.86}},
    {"cairo_curves.pdf", {1, 10, 0, 0, 566.93, 566.93}},
    {"cairo_groups.pdf", {1, 8, 0, 0, 453.54, 340.16}},
    // A 40 x 30 picture shown 170 points high: poppler's smoothing and ours
    // differ at the picture's edge rows.
    {"cairo_image.pdf", {1, 3, 0, 2, 340.16, 255.12}, 600},
    {"cairo_mixed.pdf", {1, 6, 1, 1, 425.2, 283.46}},
    {"cairo_shapes.pdf", {1, 13, 0, 0, 566.93, 425.2}},
    {"cairo_text.pdf", {1, 12, 11, 0, 566.93, 425.2}},
    {"gs_shapes.pdf", {1, 12, 4, 1, 595, 842}},
    {"mpl_bars_type42.pdf", {1, 36, 14, 0, 360, 288}},
    {"mpl_lines_type3.pdf", {1, 64, 19, 0, 432, 288}},
    {"mutool_ops.pdf", {1, 9, 2, 0, 400, 300}},
    {"qpdf_objstm_shapes.pdf", {1, 13, 0, 0, 566.93, 425.2}},
};

Counts CountsOf(const Drawing& d) {
  Counts c{d.PageCount(), d.Count(), 0, 0, d.GetPageSize().width / kPointsToModel,
           d.GetPageSize().height / kPointsToModel};
  for (int i = 0; i < d.Count(); ++i) {
    c.texts += d.GetShape(i)->text() != nullptr;
    c.images += d.GetShape(i)->image() != nullptr;
  }
  return c;
}

// poppler's picture of page 1 at kDpi.
bool PopplerPicture(const std::string& pdf, const testing::TempDir& dir, aitest::Picture* out) {
  const std::string base = dir / "poppler";
  if (!aitest::RunPeer("pdftoppm -r " + std::to_string(int(kDpi)) + " -singlefile " + testing::Quote(pdf) + " " +
                       testing::Quote(base)))
    return false;
  return aitest::ParsePpm(aitest::ReadBytes(base + ".ppm"), out);
}

aitest::Picture OurPicture(const Drawing& d) {
  const double pxPerPt = kDpi / 72.0;
  const int w = int(std::ceil(d.GetPageSize().width / kPointsToModel * pxPerPt));
  const int h = int(std::ceil(d.GetPageSize().height / kPointsToModel * pxPerPt));
  return aitest::RenderPage(d, float(pxPerPt / kPointsToModel), w, h);
}

aitest::Verdict Compare(const Drawing& d, const aitest::Picture& theirs, const std::string& name) {
  const aitest::Picture ours = aitest::CropToInk(OurPicture(d));
  const aitest::Picture cropped = aitest::CropToInk(theirs);
  aitest::Dump(name + "-ours", ours);
  aitest::Dump(name + "-poppler", cropped);
  return aitest::CompareTiles(ours, cropped, kRadius);
}

TEST(PdfImportCorpus, EveryFileImportsWithItsPagesShapesAndPicture) {
  for (const CorpusCase& c : kCorpus) {
    SCOPED_TRACE(c.file);
    Drawing d;
    ImportReport report;
    ASSERT_TRUE(ImportFile(d, CorpusPath(c.file), &report)) << ToUtf8(d.LastError());
    const Counts got = CountsOf(d);
    EXPECT_EQ(got.pages, c.expect.pages);
    EXPECT_EQ(got.shapes, c.expect.shapes);
    EXPECT_EQ(got.texts, c.expect.texts);
    EXPECT_EQ(got.images, c.expect.images);
    EXPECT_NEAR(got.widthPt, c.expect.widthPt, 0.05);
    EXPECT_NEAR(got.heightPt, c.expect.heightPt, 0.05);
    testing::TempDir dir;
    aitest::Picture theirs;
    ASSERT_TRUE(PopplerPicture(CorpusPath(c.file), dir, &theirs));
    const aitest::Verdict v = Compare(d, theirs, c.file);
    EXPECT_LT(v.worst, c.maxPerTile) << "worst tile at " << v.x << "," << v.y;
  }
}

// The comparison is no formality: a shape moved by 3 mm, or painted in
// another colour, is caught.
TEST(PdfImportCorpus, AMovedOrRecolouredShapeIsCaught) {
  const std::string file = CorpusPath("cairo_shapes.pdf");
  testing::TempDir dir;
  aitest::Picture theirs;
  ASSERT_TRUE(PopplerPicture(file, dir, &theirs));
  for (const char* change : {"moved", "recoloured"}) {
    SCOPED_TRACE(change);
    Drawing d;
    ASSERT_TRUE(ImportFile(d, file));
    // The largest filled shape, so that the change shows inside the ink.
    int pick = -1;
    float area = 0;
    for (int i = 0; i < d.Count(); ++i) {
      const Shape* s = d.GetShape(i);
      const float a = (s->bounds.xmax - s->bounds.xmin) * (s->bounds.ymax - s->bounds.ymin);
      if (s->path() && s->path()->filled() && a > area && a < 0.2f * d.GetPageSize().width * d.GetPageSize().height) {
        area = a;
        pick = i;
      }
    }
    ASSERT_GE(pick, 0);
    Shape* s = d.GetShape(pick);
    if (std::string(change) == "moved") {
      Transform t;
      t.Translate(-30, 0);
      s->Transform(t);
    } else {
      s->fillColor = MakeColor(255 - RedOf(s->fillColor), 255 - GreenOf(s->fillColor), 255 - BlueOf(s->fillColor));
    }
    EXPECT_GE(Compare(d, theirs, std::string("control-") + change).worst, kMaxPerTile);
  }
}

// Without white space: pdftotext puts rotated letters on lines of their own.
std::string Squeezed(const std::string& s) {
  std::string out;
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

// The texts come back as text shapes holding what pdftotext reads from
// the file: every word pdftotext finds is in one of our texts, and each of
// our texts is in pdftotext's output.
TEST(PdfImportCorpus, TextsComeBackAsTextThatPdftotextAgreesWith) {
  for (const char* file : {"cairo_text.pdf", "cairo_mixed.pdf", "gs_shapes.pdf", "mpl_bars_type42.pdf",
                           "mpl_lines_type3.pdf", "mutool_ops.pdf"}) {
    SCOPED_TRACE(file);
    Drawing d;
    ASSERT_TRUE(ImportFile(d, CorpusPath(file)));
    std::string theirs;
    ASSERT_TRUE(aitest::RunPeer("pdftotext -raw " + testing::Quote(CorpusPath(file)) + " -", &theirs));
    const std::string flat = Squeezed(theirs);
    std::string ours;
    for (int i = 0; i < d.Count(); ++i) {
      if (const TextContent* t = d.GetShape(i)->text()) {
        const std::string text = Squeezed(ToUtf8(t->text));
        EXPECT_NE(flat.find(text), std::string::npos) << text;
        ours += text;
      }
    }
    std::istringstream words(theirs);
    std::string word;
    while (words >> word) EXPECT_NE(ours.find(word), std::string::npos) << word;
  }
}

// Fonts and sizes: the base font's face and style, the size in points the
// file draws at.
TEST(PdfImportCorpus, TextsKeepTheirFontsAndSizes) {
  struct Expect {
    const char* file;
    const char* text;
    const char16_t* face;
    uint32_t style;
    double points;
    int angle;
  };
  const Expect cases[] = {
      {"cairo_text.pdf", "Plain Arial 10", u"Liberation Sans", 0, 28.34668, 0},
      {"cairo_text.pdf", "Bold red", u"Liberation Sans", kTextBold, 22.676758, 0},
      {"cairo_text.pdf", "Italic Times", u"Liberation Serif", kTextItalic, 22.676758, 0},
      {"cairo_text.pdf", "Rotated 45", u"Liberation Sans", 0, 19.842773, 45},
      {"gs_shapes.pdf", "Helvetica 18", u"Liberation Sans", 0, 18, 0},
      {"gs_shapes.pdf", "Times-Bold 14", u"Liberation Serif", kTextBold, 14, 0},
      {"gs_shapes.pdf", "Courier 10 (parens)", u"Liberation Mono", 0, 10, 0},
      {"gs_shapes.pdf", "Rotated 30", u"Liberation Sans", kTextItalic, 12, 30},
  };
  for (const Expect& e : cases) {
    SCOPED_TRACE(e.text);
    Drawing d;
    ASSERT_TRUE(ImportFile(d, CorpusPath(e.file)));
    const TextContent* found = nullptr;
    for (int i = 0; i < d.Count() && !found; ++i) {
      const TextContent* t = d.GetShape(i)->text();
      if (t && ToUtf8(t->text) == e.text) found = t;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->faceName, e.face);
    EXPECT_EQ(found->styleBits & (kTextBold | kTextItalic), e.style);
    EXPECT_NEAR(found->size / kPointsToModel, e.points, 0.05);
    EXPECT_EQ(int(found->angle), e.angle);
  }
}

}  // namespace
}  // namespace zel
