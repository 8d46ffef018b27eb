// The foreign PDF reader on small files made here: page geometry, fill
// rules, clips, pictures, text encodings, passwords, damage and loops.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docformat/pdf_test_util.h"
#include "interchange/file_dispatch.h"
#include "interchange/pdf/pdf_import.h"
#include "model/shape.h"
#include "platform/utf16.h"

namespace zel {
namespace {

std::string DataPath(const std::string& name) { return std::string(ZEL_TEST_DATA) + "/pdf_import/" + name; }

// A one-page PDF with a correct cross-reference table: `page` holds extra
// keys of the page dictionary, `objects` further objects from number 5 on.
std::string MakePdf(const std::string& content, const std::string& page = "/MediaBox [0 0 200 100]",
                    const std::vector<std::string>& objects = {}) {
  std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /Contents 4 0 R " + page + " >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
  };
  bodies.insert(bodies.end(), objects.begin(), objects.end());
  std::string out = "%PDF-1.7\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < bodies.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  const size_t xref = out.size();
  out += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t o : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

struct Imported {
  Drawing d;
  ImportReport report;
  bool ok = false;
};

void Import(const std::string& bytes, Imported* out) {
  testing::TempDir dir;
  const std::string path = dir / "in.pdf";
  testing::WriteFileBytes(path, bytes);
  out->ok = ImportFile(out->d, path, &out->report);
}

// Bounds in points from the page's top-left corner, y down.
RectF PointBounds(const Drawing& d, int i) {
  const RectF b = d.GetShape(i)->bounds;
  const float w = d.GetPageSize().width / 2, h = d.GetPageSize().height / 2;
  return RectF{(b.xmin + w) / kPointsToModel, (b.xmax + w) / kPointsToModel, (b.ymin + h) / kPointsToModel,
               (b.ymax + h) / kPointsToModel};
}

bool Reported(const ImportReport& r, const std::string& what) {
  for (const auto& e : r.Entries())
    if (e.what.find(what) != std::string::npos) return true;
  return false;
}

void ExpectBounds(const RectF& got, float x0, float x1, float y0, float y1) {
  EXPECT_NEAR(got.xmin, x0, 0.6);
  EXPECT_NEAR(got.xmax, x1, 0.6);
  EXPECT_NEAR(got.ymin, y0, 0.6);
  EXPECT_NEAR(got.ymax, y1, 0.6);
}

// The shown page: the crop box within the media box, turned by /Rotate,
// scaled by /UserUnit; shapes land where a viewer shows them.
TEST(PdfImport, PageGeometryFollowsBoxesRotationAndUserUnit) {
  struct Case {
    const char* page;
    float w, h;              // shown size in points
    float x0, x1, y0, y1;    // the rectangle 10 20 30 40 re, shown
  };
  const Case cases[] = {
      {"/MediaBox [0 0 200 100]", 200, 100, 10, 40, 40, 80},
      {"/MediaBox [0 0 200 100] /CropBox [5 10 205 90]", 195, 80, 5, 35, 30, 70},
      {"/MediaBox [0 0 200 100] /Rotate 90", 100, 200, 20, 60, 10, 40},
      {"/MediaBox [0 0 200 100] /Rotate 180", 200, 100, 160, 190, 20, 60},
      {"/MediaBox [0 0 200 100] /Rotate -90", 100, 200, 40, 80, 160, 190},
      {"/MediaBox [0 0 200 100] /UserUnit 2", 400, 200, 20, 80, 80, 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    Imported r;
    Import(MakePdf("1 0 0 rg 10 20 30 40 re f", c.page), &r);
    ASSERT_TRUE(r.ok) << ToUtf8(r.d.LastError());
    EXPECT_NEAR(r.d.GetPageSize().width / kPointsToModel, c.w, 0.01);
    EXPECT_NEAR(r.d.GetPageSize().height / kPointsToModel, c.h, 0.01);
    ASSERT_EQ(r.d.Count(), 1);
    ExpectBounds(PointBounds(r.d, 0), c.x0, c.x1, c.y0, c.y1);
    EXPECT_EQ(r.d.GetShape(0)->fillColor, MakeColor(255, 0, 0));
  }
}

// Inherited attributes: the media box and resources of the page tree.
TEST(PdfImport, PagesInheritBoxesAndResourcesAndEachBecomesAPage) {
  const std::string content = "/F1 10 Tf BT 10 10 Td (Hi) Tj ET";
  std::string out = "%PDF-1.7\n";
  const std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 /MediaBox [0 0 300 150] /Resources << /Font << /F1 6 0 R >> >> >>",
      "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
      "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /MediaBox [0 0 100 100] >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  };
  // qpdf repairs the missing cross-reference table (and says so).
  for (size_t i = 0; i < bodies.size(); ++i) out += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  out += "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
  Imported r;
  Import(out, &r);
  ASSERT_TRUE(r.ok) << ToUtf8(r.d.LastError());
  EXPECT_EQ(r.d.PageCount(), 2);
  EXPECT_NEAR(r.d.GetPageSize().width / kPointsToModel, 300, 0.01);
  ASSERT_EQ(r.d.Count(), 2);
  EXPECT_EQ(r.d.GetShape(0)->pageIndex, 0);
  EXPECT_EQ(r.d.GetShape(1)->pageIndex, 1);
  EXPECT_EQ(r.d.GetShape(1)->text()->text, u"Hi");
  EXPECT_TRUE(Reported(r.report, "damaged PDF"));
}

// The drawing paints even-odd; a non-zero fill keeps its look: a hole
// drawn the other way round stays a hole, one drawn the same way is filled.
TEST(PdfImport, NonZeroFillsKeepTheirLook) {
  const std::string outer = "0 0 m 100 0 l 100 100 l 0 100 l h ";
  struct Case {
    const char* inner;
    const char* paint;
    size_t contours;
  };
  const Case cases[] = {
      {"20 20 m 20 80 l 80 80 l 80 20 l h ", "f", 2},   // opposite turn: a hole
      {"20 20 m 80 20 l 80 80 l 20 80 l h ", "f", 1},   // same turn: filled
      {"20 20 m 80 20 l 80 80 l 20 80 l h ", "f*", 2},  // even-odd as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.inner) + c.paint);
    Imported r;
    Import(MakePdf(outer + c.inner + c.paint, "/MediaBox [0 0 200 200]"), &r);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.d.Count(), 1);
    EXPECT_EQ(r.d.GetShape(0)->path()->subPaths.size(), c.contours);
  }
  // Contours that cross become the outline of what they fill: two
  // overlapping squares one outline of eight corners, a star its ten.
  struct Crossing {
    const char* path;
    size_t corners;
  };
  const Crossing crossings[] = {
      {"0 0 m 100 0 l 100 100 l 0 100 l h 50 50 m 150 50 l 150 150 l 50 150 l h f", 8},
      {"100 190 m 159 10 l 5 120 l 195 120 l 41 10 l h f", 10},
  };
  for (const Crossing& c : crossings) {
    SCOPED_TRACE(c.path);
    Imported r;
    Import(MakePdf(c.path, "/MediaBox [0 0 200 200]"), &r);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.d.Count(), 1);
    const auto& subPaths = r.d.GetShape(0)->path()->subPaths;
    ASSERT_EQ(subPaths.size(), 1u);
    EXPECT_EQ(subPaths[0].size(), c.corners + 1);  // closed: the first corner again
    EXPECT_TRUE(r.report.Empty());
  }
}

// Rectangular clips cut what they clip; shapes outside vanish, the page's
// edge clips too; other clips are reported.
TEST(PdfImport, RectangularClipsCutShapes) {
  Imported r;
  Import(MakePdf("q 0 0 50 50 re W n 1 0 0 rg 25 25 100 100 re f 0 0 1 rg 60 60 10 10 re f Q "
                 "0 1 0 rg 190 50 40 20 re f",
                 "/MediaBox [0 0 200 100]"),
         &r);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.d.Count(), 2);
  ExpectBounds(PointBounds(r.d, 0), 25, 50, 50, 75);   // cut to the clip
  ExpectBounds(PointBounds(r.d, 1), 190, 200, 30, 50);  // cut by the page's edge
  Imported round;
  Import(MakePdf("0 0 m 50 0 l 25 50 l h W n 1 0 0 rg 0 0 100 100 re f"), &round);
  EXPECT_TRUE(Reported(round.report, "clip path"));
}

// A dashed stroke becomes its dashes, each an open piece of the one shape;
// the phase shifts them; a fill and stroke keeps its fill whole below.
TEST(PdfImport, DashedStrokesBecomeTheirDashes) {
  struct Case {
    const char* content;
    size_t pieces;
    float firstEnd;  // x where the first dash ends, in points
  };
  const Case cases[] = {
      {"[10 5] 0 d 0 50 m 100 50 l S", 7, 10},
      {"[10 5] 5 d 0 50 m 100 50 l S", 7, 5},
      {"[10] 0 d 0 50 m 100 50 l S", 5, 10},
      {"2 0 0 2 0 0 cm [5 2.5] 0 d 0 25 m 50 25 l S", 7, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    Imported r;
    Import(MakePdf(c.content), &r);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.d.Count(), 1);
    const PathContent* path = r.d.GetShape(0)->path();
    ASSERT_EQ(path->subPaths.size(), c.pieces);
    EXPECT_EQ(path->brushStyle, kBrushNull);
    const float w = r.d.GetPageSize().width / 2;
    EXPECT_NEAR((path->subPaths[0].back().anchor.x + w) / kPointsToModel, c.firstEnd, 0.01);
    EXPECT_FALSE(Reported(r.report, "dash"));
  }
  Imported both;
  Import(MakePdf("[10 5] 0 d 0 0 1 rg 10 10 50 50 re B"), &both);
  ASSERT_EQ(both.d.Count(), 2);
  EXPECT_EQ(both.d.GetShape(0)->path()->subPaths.size(), 1u);
  EXPECT_EQ(both.d.GetShape(0)->path()->brushStyle, kBrushSolid);
  EXPECT_EQ(both.d.GetShape(1)->path()->brushStyle, kBrushNull);
}

// Colours of every space: the device spaces, ICC-based ones by their
// component count, Indexed, a spot colour through its tint transform,
// gradients by their middle colour (reported).
TEST(PdfImport, ColoursOfEverySpace) {
  struct Case {
    const char* set;
    ColorRef expect;
  };
  const Case cases[] = {
      {"0.5 g", MakeColor(127, 127, 127)},
      {"0 0 1 rg", MakeColor(0, 0, 255)},
      {"0 1 0 0 k", MakeColor(255, 0, 255)},
      {"/Icc4 cs 0 0 1 0 sc", MakeColor(255, 255, 0)},
      {"/Icc3 cs 1 0 0 scn", MakeColor(255, 0, 0)},
      {"/Idx cs 1 sc", MakeColor(0, 0, 255)},
      {"/Spot cs 0.5 scn", MakeColor(127, 127, 255)},
      {"/Pattern cs /Grad scn", MakeColor(127, 127, 127)},
  };
  const std::string resources =
      "/Resources << /ColorSpace << /Icc4 [/ICCBased 5 0 R] /Icc3 [/ICCBased 6 0 R] "
      "/Idx [/Indexed /DeviceRGB 1 <ff000000 00ff>] "
      "/Spot [/Separation /Blue /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0 0 1] /N 1 >>] >> "
      "/Pattern << /Grad << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 1 0] "
      "/Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >> >> >> >>";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    Imported r;
    Import(MakePdf(std::string(c.set) + " 10 10 50 50 re f", "/MediaBox [0 0 200 100] " + resources,
                   {"<< /N 4 /Length 0 >>\nstream\n\nendstream", "<< /N 3 /Length 0 >>\nstream\n\nendstream"}),
           &r);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.d.Count(), 1);
    EXPECT_EQ(r.d.GetShape(0)->fillColor, c.expect);
  }
  Imported gradient;
  Import(MakePdf("/Pattern cs /Grad scn 10 10 50 50 re f", "/MediaBox [0 0 200 100] " + resources), &gradient);
  EXPECT_TRUE(Reported(gradient.report, "gradient approximated"));
}

// Pictures: inline and XObject, several depths and colour spaces, each a
// 24-bit picture in the place its matrix gives.
TEST(PdfImport, PicturesOfEveryDepthBecome24BitPictures) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::string> objects;
    std::string resources;
    uint32_t firstPixel;  // 0x00RRGGBB of the top-left pixel
  };
  const std::string rgb("\xff\x00\x00\x00\xff\x00", 6);
  const Case cases[] = {
      {"inline RGB", "q 20 0 0 10 30 40 cm BI /W 2 /H 1 /CS /RGB /BPC 8 ID\n" + rgb + "\nEI Q", {}, "", 0xFF0000},
      {"inline grey, 1 bit", "q 20 0 0 10 30 40 cm BI /W 8 /H 1 /CS /G /BPC 1 ID\n\x7f\nEI Q", {}, "", 0x000000},
      {"indexed, 4 bits", "q 20 0 0 10 30 40 cm /Im1 Do Q",
       {"<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /BitsPerComponent 4 /ColorSpace [/Indexed /DeviceRGB 1 "
        "<00ff00 0000ff>] /Length 1 >>\nstream\n\x10\nendstream"},
       "/Resources << /XObject << /Im1 5 0 R >> >>", 0x0000FF},
      {"CMYK, 16 bits", "q 20 0 0 10 30 40 cm /Im1 Do Q",
       {"<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 16 /ColorSpace /DeviceCMYK /Length 8 "
        ">>\nstream\n" + std::string("\x00\x00\xff\xff\x00\x00\x00\x00", 8) + "\nendstream"},
       "/Resources << /XObject << /Im1 5 0 R >> >>", 0xFF00FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Imported r;
    Import(MakePdf(c.content, "/MediaBox [0 0 200 100] " + c.resources, c.objects), &r);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.d.Count(), 1);
    const ImageContent* image = r.d.GetShape(0)->image();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->dib.header.bitCount, 24);
    ExpectBounds(PointBounds(r.d, 0), 30, 50, 50, 60);
    const uint8_t* top = image->dib.bits.data() + image->dib.RowOffsetFromTop(0);
    EXPECT_EQ((uint32_t(top[2]) << 16) | (uint32_t(top[1]) << 8) | top[0], c.firstPixel);
  }
}

// Text: the standard encodings, /Differences with glyph names, a character
// map; invisible text is left out and reported.
TEST(PdfImport, TextDecodesThroughEncodingsNamesAndMaps) {
  const std::string cmap =
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap 1 beginbfchar <01> <00480069> endbfchar "
      "endcmap end end";
  struct Case {
    const char* font;
    const char* shown;
    const char16_t* text;
  };
  const Case cases[] = {
      {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>", "(caf\\351 \\200)",
       u"café €"},
      {"<< /Type /Font /Subtype /Type1 /BaseFont /Times-Bold /Encoding /MacRomanEncoding >>", "(\\216t\\216)", u"été"},
      {"<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Helvetica /Encoding << /BaseEncoding /WinAnsiEncoding "
       "/Differences [65 /eacute /uni00DF] >> >>",
       "(ABC)", u"éßC"},
      {"<< /Type /Font /Subtype /TrueType /BaseFont /Arial /ToUnicode 6 0 R >>", "(\\001)", u"Hi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    Imported r;
    Import(MakePdf(std::string("BT /F1 12 Tf 10 50 Td ") + c.shown + " Tj 3 Tr (hidden) Tj ET",
                   "/MediaBox [0 0 200 100] /Resources << /Font << /F1 5 0 R >> >>",
                   {c.font, "<< /Length " + std::to_string(cmap.size()) + " >>\nstream\n" + cmap + "\nendstream"}),
           &r);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.d.Count(), 1);
    EXPECT_EQ(r.d.GetShape(0)->text()->text, c.text);
    EXPECT_NEAR(r.d.GetShape(0)->text()->size / kPointsToModel, 12, 0.01);
    EXPECT_TRUE(Reported(r.report, "invisible text"));
  }
}

// Forms run inside their matrix; a form that draws itself stops.
TEST(PdfImport, FormsRunInTheirMatrixAndLoopsStop) {
  const std::string form = "0 0 1 rg 0 0 10 10 re f /Fm1 Do";
  Imported r;
  Import(MakePdf("q 1 0 0 1 50 20 cm /Fm1 Do Q", "/MediaBox [0 0 200 100] /Resources << /XObject << /Fm1 5 0 R >> >>",
                 {"<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Matrix [2 0 0 2 0 0] /Resources << /XObject "
                  "<< /Fm1 5 0 R >> >> /Length " +
                  std::to_string(form.size()) + " >>\nstream\n" + form + "\nendstream"}),
         &r);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.d.Count(), 1);
  ExpectBounds(PointBounds(r.d, 0), 50, 70, 60, 80);
  EXPECT_TRUE(Reported(r.report, "forms nested too deep"));
}

// A password the user must type gets a message naming that cause; an
// owner password alone opens; damage opens what can be read or says so.
TEST(PdfImport, PasswordsAndDamageGetClearAnswers) {
  Drawing d;
  EXPECT_FALSE(ImportFile(d, DataPath("user_password.pdf")));
  EXPECT_EQ(d.LastError(), u"This PDF file is protected by a password and cannot be opened.");
  EXPECT_EQ(d.Count(), 0);
  Drawing owner;
  ASSERT_TRUE(ImportFile(owner, DataPath("owner_password_only.pdf")));
  EXPECT_EQ(owner.Count(), 13);
  Drawing repaired;
  ImportReport report;
  ASSERT_TRUE(ImportFile(repaired, DataPath("bad_xref_offsets.pdf"), &report));
  EXPECT_EQ(repaired.Count(), 13);
  EXPECT_TRUE(Reported(report, "damaged PDF"));
  // Cut after 2000 bytes: no cross-reference table, no trailer, the page
  // tree lost; the page and what its content holds up to the cut are found.
  Drawing truncated;
  ImportReport cut;
  ASSERT_TRUE(ImportFile(truncated, DataPath("corrupt_truncated_mixed.pdf"), &cut));
  EXPECT_EQ(truncated.PageCount(), 1);
  EXPECT_GT(truncated.Count(), 0);
  EXPECT_TRUE(Reported(cut, "pages found without their page tree"));
  // Nothing that reads as a page: the message says the file is damaged.
  Imported none;
  Import("%PDF-1.4\n1 0 obj\n<< /Type /Font >>\nendobj\n", &none);
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.d.LastError(), u"This PDF file is damaged and cannot be read.");
}

// Our own documents still go to the native reader (it keeps the groups).
TEST(PdfImport, OurOwnDocumentsStayWithTheNativeReader) {
  const std::string example = std::string(ZEL_SOURCE_DIR) + "/examples/shapes.pdf";
  EXPECT_FALSE(IsForeignDrawing(example));
  EXPECT_TRUE(IsForeignDrawing(DataPath("cairo_shapes.pdf")));
  Drawing d;
  ImportReport report;
  ASSERT_TRUE(ImportFile(d, example, &report));
  EXPECT_TRUE(report.Empty());
  EXPECT_GT(d.Count(), 0);
}

}  // namespace
}  // namespace zel
