// Every file of the Illustrator corpus (tests/data/ai, made by third-party
// programs) imports with the shapes, size,
// colours and texts its source drawing has. Damaged files import what comes
// before the damage or fail cleanly.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interchange/file_dispatch.h"
#include "model/shape.h"

namespace zel {
namespace {

struct ColorCheck {
  int shape;
  ColorRef fill;
};

struct CorpusCase {
  const char* file;
  const char* kinds;       // one letter per shape: p path, t text, i image
  float pageWidth;         // mm/10; 0: no page size in the file (drawing centred)
  float pageHeight;
  float sourceWidth;       // the source drawing's size, mm/10: the art fits in it
  float sourceHeight;
  std::vector<ColorCheck> colors;
  std::vector<std::u16string> texts;  // in drawing order
};

constexpr float kPt = 3.52777f;

const CorpusCase kCases[] = {
    {"pstoedit_ps2ai_shapes.ai", "ppppppptttt", 0, 0, 500 * kPt, 400 * kPt,
     {{0, MakeColor(255, 0, 0)}, {2, MakeColor(255, 255, 0)}, {5, MakeColor(255, 0, 255)}},
     {u"Helvetica 18", u"Times-Bold 14", u"Courier 10 (parens)", u"Rotated 30"}},
    {"corrupt_truncated_ps2ai_shapes.ai", "pppp", 0, 0, 500 * kPt, 400 * kPt, {{0, MakeColor(255, 0, 0)}}, {}},
    {"gs_ps2ai_shapes_textoutlines.ai", "ppppppppppp", 0, 0, 500 * kPt, 400 * kPt,
     {{0, MakeColor(255, 0, 0)}, {2, MakeColor(255, 255, 0)}}, {}},
    {"pstoedit_ps2ai_inkscape_curves.ai", "ppppppppppp", 0, 0, 2000, 2000, {}, {}},
    {"pstoedit_ps2ai_inkscape_mixed.ai", "ppppppptpp", 0, 0, 0, 0, {}, {u"Mixed drawing"}},
    {"pstoedit_ps2ai_inkscape_text.ai", "pttttttttttttttttt", 0, 0, 0, 0, {}, {}},
    {"pdfai_gs_shapes_uncompressed.ai", "ppppppptttti", 500 * kPt, 400 * kPt, 500 * kPt, 400 * kPt,
     {{0, MakeColor(255, 0, 0)}, {2, MakeColor(255, 255, 0)}, {5, MakeColor(255, 0, 255)}, {6, MakeColor(127, 127, 127)}},
     {u"Helvetica 18", u"Times-Bold 14", u"Courier 10 (parens)", u"Rotated 30"}},
    {"pdfai_inkscape_shapes.ai", "ppppppppppppp", 2000, 1500, 2000, 1500, {{0, MakeColor(255, 0, 0)}}, {}},
    {"pdfai_inkscape_text.ai", "ttttttttttt", 2000, 1500, 2000, 1500, {{1, MakeColor(191, 0, 0)}},
     {u"Plain Arial 10", u"Bold red", u"Italic Times", u"Courier 6 mono", u"Centred at x=100", u"Right at x=190",
      u"Rotated 45", u"Line one", u"Line two", u"Größe café Ω € 25°", u"Bold italic underlined"}},
    {"pdfai_libreoffice_shapes.ai", "ppppppppppppppppppppp", 2000, 1500, 2000, 1500, {}, {}},
};

std::string Kinds(const Drawing& d) {
  std::string s;
  for (int i = 0; i < d.Count(); ++i) {
    const uint32_t k = d.GetShape(i)->kind();
    s += k == KindPath ? 'p' : k == KindText ? 't' : k == KindImage ? 'i' : '?';
  }
  return s;
}

TEST(AiCorpus, EveryFileImportsWithItsShapesSizeColoursAndTexts) {
  for (const CorpusCase& c : kCases) {
    SCOPED_TRACE(c.file);
    Drawing d;
    ImportReport report;
    ASSERT_TRUE(ImportFile(d, std::string(ZEL_TEST_DATA) + "/ai/" + c.file, &report));
    EXPECT_EQ(Kinds(d), c.kinds);
    if (c.pageWidth > 0) {
      EXPECT_NEAR(d.GetPageSize().width, c.pageWidth, 3);
      EXPECT_NEAR(d.GetPageSize().height, c.pageHeight, 3);
    }
    const RectF b = d.Bounds(false);
    if (c.pageWidth > 0) {
      // On the page, which is the source drawing's size.
      EXPECT_GE(b.xmin, -c.pageWidth / 2 - 10);
      EXPECT_LE(b.xmax, c.pageWidth / 2 + 10);
      EXPECT_GE(b.ymin, -c.pageHeight / 2 - 10);
      EXPECT_LE(b.ymax, c.pageHeight / 2 + 10);
    } else {
      // Centred on the origin (texts are measured again at their new size,
      // so their bounds move by a whisker).
      EXPECT_NEAR(b.xmin + b.xmax, 0, 1 + 0.002 * (b.xmax - b.xmin));
      EXPECT_NEAR(b.ymin + b.ymax, 0, 1 + 0.002 * (b.ymax - b.ymin));
    }
    if (c.sourceWidth > 0) {
      EXPECT_LE(b.xmax - b.xmin, c.sourceWidth + 10);
      EXPECT_LE(b.ymax - b.ymin, c.sourceHeight + 10);
      EXPECT_GE(b.xmax - b.xmin, c.sourceWidth / 4);
    }
    for (const ColorCheck& color : c.colors) {
      ASSERT_LT(color.shape, d.Count());
      EXPECT_EQ(d.GetShape(color.shape)->fillColor, color.fill) << "shape " << color.shape;
    }
    std::vector<std::u16string> texts;
    for (int i = 0; i < d.Count(); ++i) {
      if (const TextContent* t = d.GetShape(i)->text()) texts.push_back(t->text);
    }
    if (!c.texts.empty()) {
      EXPECT_EQ(texts, c.texts);
    }
  }
}

TEST(AiCorpus, ShapesOfTheSourceDrawingKeepTheirScale) {
  // The red rectangle of shapes.ps is 120 x 80 pt; the holed square a
  // compound path of two contours; the last text turned by 30 degrees.
  for (const char* file : {"pstoedit_ps2ai_shapes.ai", "pdfai_gs_shapes_uncompressed.ai"}) {
    SCOPED_TRACE(file);
    Drawing d;
    ASSERT_TRUE(ImportFile(d, std::string(ZEL_TEST_DATA) + "/ai/" + file));
    const RectF r = d.GetShape(0)->bounds;
    EXPECT_NEAR(r.xmax - r.xmin, 120 * kPt, 2);
    EXPECT_NEAR(r.ymax - r.ymin, 80 * kPt, 2);
    EXPECT_EQ(d.GetShape(5)->path()->subPaths.size(), 2u);
    ASSERT_NE(d.GetShape(10)->text(), nullptr);
    EXPECT_EQ(d.GetShape(10)->text()->angle, 30);
    EXPECT_NEAR(d.GetShape(7)->text()->size, 18 * kPt, 0.5);
  }
}

TEST(AiCorpus, PicturesOfPdfContentBecome24BitBitmaps) {
  // The 8 x 6 quadrant picture of shapes.ps, 80 x 60 pt at (380, 40) on a
  // page of 500 x 400 pt: an inline image, Flate-compressed with PNG
  // predictors.
  Drawing d;
  ASSERT_TRUE(ImportFile(d, std::string(ZEL_TEST_DATA) + "/ai/pdfai_gs_shapes_uncompressed.ai"));
  const ImageContent* image = d.GetShape(d.Count() - 1)->image();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->dib.header.width, 8);
  EXPECT_EQ(image->dib.header.height, 6);
  EXPECT_EQ(image->dib.header.bitCount, 24);
  const float left = (380 - 250) * kPt, top = (200 - 100) * kPt;
  EXPECT_NEAR(image->placement.xmin, left, 1);
  EXPECT_NEAR(image->placement.xmax, left + 80 * kPt, 1);
  EXPECT_NEAR(image->placement.ymin, top, 1);
  EXPECT_NEAR(image->placement.ymax, top + 60 * kPt, 1);
  // Its second row from the top: black, three red, three green, black
  // (bytes blue, green, red).
  const uint8_t* row = image->dib.bits.data() + image->dib.RowOffsetFromTop(1);
  const uint8_t expected[8][3] = {{0, 0, 0}, {0, 0, 255}, {0, 0, 255}, {0, 0, 255},
                                  {0, 255, 0}, {0, 255, 0}, {0, 255, 0}, {0, 0, 0}};
  for (int x = 0; x < 8; ++x) {
    for (int k = 0; k < 3; ++k) EXPECT_EQ(row[3 * x + k], expected[x][k]) << "pixel " << x;
  }
}

}  // namespace
}  // namespace zel
