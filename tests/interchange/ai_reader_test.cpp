// The reader on small hand-made files: the operators' meanings, and the
// faults a damaged or hostile file must not turn into a crash, a flood of
// memory or lost shapes.
#include <zlib.h>

#include <gtest/gtest.h>

#include "ai_test_util.h"
#include "interchange/file_dispatch.h"
#include "model/shape.h"

namespace zel {
namespace {

using aitest::AiFile;
using aitest::ReadText;

const std::string kSquare = "0 0 m\n10 0 l\n10 10 l\n0 10 l\n0 0 l\n";

TEST(AiReader, ColourAndWidthLines) {
  struct Case {
    const char* lines;
    ColorRef fill;
    int width;
  } cases[] = {
      {"0 0 1 0 k\n", MakeColor(255, 255, 0), 1},
      {"1 0 0 Xa\n", MakeColor(255, 0, 0), 1},
      {"0 0 0 1 (Black) 0 x\n", MakeColor(0, 0, 0), 1},
      {"0 1 0 Xa\n1.5 w\n", MakeColor(0, 255, 0), 5},
      {"0 0 1 Xa\n20 w\n", MakeColor(0, 0, 255), 10},
      {"1 XR\n0.5 Xa\n1 i 0 J 0 j 2 w 10 M [] 0 d\n", MakeColor(0, 0, 0), 7},
  };
  // SCOPED_TRACE labels any failure inside the loop with the case's lines, since all cases share
  // the same assertions.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Drawing d;
    // The stroke colour comes last so that it is the same for every case and only the fill and
    // width vary.
    ASSERT_TRUE(ReadText(AiFile(std::string(c.lines) + "0 0 0 1 K\n" + kSquare + "b\n"), d));
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.GetShape(0)->fillColor, c.fill);
    EXPECT_EQ(d.GetShape(0)->path()->lineWidth, c.width);
  }
}

// Fill is set red and stroke blue once, then four squares follow: one painted with "n", one with
// "S", and two inside "*u"/"*U" painted with "f".
TEST(AiReader, PaintOperatorsAndCompoundPaths) {
  Drawing d;
  ASSERT_TRUE(ReadText(AiFile("1 0 0 Xa\n0 0 1 XA\n" + kSquare + "n\n" + kSquare + "S\n*u\n" + kSquare + "f\n" +
                              "2 2 m\n4 2 l\n4 4 l\n2 2 l\nf\n*U\n"),
                       d));
  // Three shapes, not four: the two "f" contours between "*u" and "*U" join into one compound
  // shape with two sub-paths.
  ASSERT_EQ(d.Count(), 3);
  EXPECT_EQ(d.GetShape(0)->path()->penStyle, kPenNull);  // "n" still makes a shape
  EXPECT_EQ(d.GetShape(0)->path()->brushStyle, kBrushNull);
  EXPECT_EQ(d.GetShape(1)->path()->penStyle, kPenSolid);
  EXPECT_EQ(d.GetShape(1)->path()->brushStyle, kBrushNull);
  EXPECT_EQ(d.GetShape(2)->path()->subPaths.size(), 2u);
  EXPECT_EQ(d.GetShape(2)->path()->brushStyle, kBrushSolid);
  EXPECT_EQ(d.GetShape(2)->path()->penStyle, kPenNull);
}

TEST(AiReader, EmptyCompoundEndAddsNoPhantomContour) {
  // "*U" right after the parts were painted: the point list is empty then.
  Drawing d;
  ImportReport report;
  ASSERT_TRUE(ReadText(AiFile("*u\n" + kSquare + "f\n*U\n*U\n" + kSquare + "f\n"), d, &report));
  // The count is left open, but every contour of every shape must have at least two nodes, so a
  // contour built from an empty point list fails the loop below.
  ASSERT_GE(d.Count(), 2);
  EXPECT_EQ(d.GetShape(0)->path()->subPaths.size(), 1u);
  for (int i = 0; i < d.Count(); ++i) {
    for (const SubPath& s : d.GetShape(i)->path()->subPaths) EXPECT_GE(s.size(), 2u);
  }
}

// An empty second argument to AiFile gives a file without an art size. The triangle spans 100 pt
// across (x 100 to 200), which is 100 * 3.52777 mm/10, and its bounds must sum to zero on both
// axes, so it sits centred on the origin.
TEST(AiReader, WithoutArtSizeTheDrawingIsCentred) {
  Drawing d;
  ASSERT_TRUE(ReadText(AiFile("100 100 m\n200 100 l\n200 300 l\nf\n", ""), d));
  const RectF b = d.GetShape(0)->bounds;
  EXPECT_NEAR(b.xmin + b.xmax, 0, 0.01);
  EXPECT_NEAR(b.ymin + b.ymax, 0, 0.01);
  EXPECT_NEAR(b.xmax - b.xmin, 100 * 3.52777, 0.01);
}

TEST(AiReader, TextRunsResolveEscapes) {
  struct Case {
    const char* run;
    std::u16string text;
  } cases[] = {
      {"(f\\(x\\) = 2) Tx", u"f(x) = 2"},
      {"(Courier 10 \\(parens\\)) Tx", u"Courier 10 (parens)"},
      {"(a\\\\b) Tx", u"a\\b"},
      {"(\\101\\n) Tx", u"A"},
      {"(one\\r) Tx\n(two) Tx", u"one\r\ntwo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    Drawing d;
    // The run is wrapped in a point-text object at (100, 100) with a 12 pt font set by Tf, so each
    // case yields exactly one text shape.
    ASSERT_TRUE(ReadText(AiFile(std::string("0 To\n1 0 0 1 100 100 0 Tp\nTP\n/_ArialMT 12 Tf\n") + c.run + "\nTO\n"), d));
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.GetShape(0)->text()->text, c.text);
  }
}

TEST(AiReader, InvisibleTextIsDropped) {
  Drawing d;
  // Render mode 3 in "Tr" is the invisible mode, so the text is dropped and the filled square is
  // the only shape left.
  ASSERT_TRUE(ReadText(AiFile("0 To\n1 0 0 1 100 100 0 Tp\n3 Tr\n(hidden) Tx\nTO\n" + kSquare + "f\n"), d));
  ASSERT_EQ(d.Count(), 1);
  EXPECT_EQ(d.GetShape(0)->kind(), KindPath);
}

// Hex data lines start with '%', as in the cases below; the binary case passes raw bytes instead.
std::string Raster(const std::string& imageLine, const std::string& data) {
  return "%AI5_BeginRaster\n() 0 XG\n" + imageLine + "\n%%BeginData: 10\nXI\n" + data + "%%EndData\nXH\n%AI5_EndRaster\n";
}

// Each case expects a 24-bit picture of the given width and checks its top-left pixel, for example
// the grey byte 80 becoming (128, 128, 128) and the four CMYK bytes 00 FF 00 00 becoming magenta
// (255, 0, 255).
TEST(AiReader, RasterKinds) {
  struct Case {
    const char* name;
    std::string line;
    std::string data;
    int width;
    uint8_t firstRgb[3];  // top-left pixel
  } cases[] = {
      {"rgb", "[1 0 0 1 0 100] 0 0 2 1 2 1 8 3 0 0 0 0", "%FF000000FF00\n", 2, {255, 0, 0}},
      {"grey", "[1 0 0 1 0 100] 0 0 2 1 2 1 8 1 0 0 0 0", "%80FF\n", 2, {128, 128, 128}},
      {"1-bit, 10 wide: two bytes a row", "[1 0 0 1 0 100] 0 0 10 1 10 1 1 1 0 0 0 0", "%7FC0\n", 10, {0, 0, 0}},
      {"cmyk", "[1 0 0 1 0 100] 0 0 1 1 1 1 8 4 0 0 0 0", "%00FF0000\n", 1, {255, 0, 255}},
      {"alpha 0 turns white", "[1 0 0 1 0 100] 0 0 1 1 1 1 8 3 1 0 0 0", "%0000FF00\n", 1, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawing d;
    ASSERT_TRUE(ReadText(AiFile(Raster(c.line, c.data)), d));
    ASSERT_EQ(d.Count(), 1);
    const DibImage& dib = d.GetShape(0)->image()->dib;
    EXPECT_EQ(dib.header.width, c.width);
    EXPECT_EQ(dib.header.bitCount, 24);
    // DIB rows hold blue, green, red in that order, so top[2] is compared with red and top[0] with
    // blue.
    const uint8_t* top = dib.bits.data() + dib.RowOffsetFromTop(0);
    EXPECT_EQ(top[2], c.firstRgb[0]);
    EXPECT_EQ(top[1], c.firstRgb[1]);
    EXPECT_EQ(top[0], c.firstRgb[2]);
  }
  // The 1-bit row: bit 7 clear (black), then nine set bits; the last six
  // bits of the second byte are dropped.
  Drawing d;
  ASSERT_TRUE(ReadText(AiFile(Raster("[1 0 0 1 0 100] 0 0 10 1 10 1 1 1 0 0 0 0", "%7FC0\n")), d));
  // The picture has a single row, so the start of the bits is its top row without
  // RowOffsetFromTop.
  const uint8_t* row = d.GetShape(0)->image()->dib.bits.data();
  // Byte 3 * 9 is the first channel of pixel 9, the last of the nine set bits; byte 3 is that of
  // pixel 1, the first set bit.
  EXPECT_EQ(row[3 * 9], 255);
  EXPECT_EQ(row[3 * 1], 255);
}

// Each broken raster is followed by a filled square: the raster must be skipped, the square still
// read, and the first report line must name the fault. The huge case would need 100000 * 100000 *
// 3, about 3 * 10^10 bytes.
TEST(AiReader, DamagedRastersAddNoPictureAndTheRestIsRead) {
  struct Case {
    const char* name;
    std::string line;
    std::string data;
    const char* note;
  } cases[] = {
      {"huge size", "[1 0 0 1 0 100] 0 0 100000 100000 100000 100000 8 3 0 0 0 0", "%FF\n", "raster size"},
      {"data ends early", "[1 0 0 1 0 100] 0 0 4 4 4 4 8 3 0 0 0 0", "%FF0000\n", "raster data ends"},
      {"not hexadecimal", "[1 0 0 1 0 100] 0 0 1 1 1 1 8 3 0 0 0 0", "%GG0000\n", "not hexadecimal"},
      {"unknown type", "[1 0 0 1 0 100] 0 0 1 1 1 1 8 7 0 0 0 0", "%FF0000\n", "type 7"},
      {"no image line", "[1 0 0 1 0 100] 0 0", "%FF0000\n", "image line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawing d;
    ImportReport report;
    ASSERT_TRUE(ReadText(AiFile(Raster(c.line, c.data) + kSquare + "f\n"), d, &report));
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.GetShape(0)->kind(), KindPath);
    ASSERT_FALSE(report.Empty());
    // Only the first report line is searched, so the raster's own fault has to be the first thing
    // reported.
    EXPECT_NE(report.Lines().front().find(c.note), std::string::npos) << report.Lines().front();
  }
}

// Twelve raw bytes are exactly 2 x 2 pixels of three channels, passed without the '%' hex form.
TEST(AiReader, BinaryRasterDataIsRead) {
  Drawing d;
  const std::string binary("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c", 12);
  ASSERT_TRUE(ReadText(AiFile(Raster("[1 0 0 1 0 100] 0 0 2 2 2 2 8 3 0 0 0 0", binary + "\n")), d));
  ASSERT_EQ(d.Count(), 1);
  const uint8_t* top = d.GetShape(0)->image()->dib.bits.data() + d.GetShape(0)->image()->dib.RowOffsetFromTop(0);
  // The first three bytes 01 02 03 are the top-left pixel's red, green and blue, so red is 1 and
  // blue (top[0]) is 3.
  EXPECT_EQ(top[2], 1);
  EXPECT_EQ(top[0], 3);
}

std::string Compressed(const std::string& text) {
  // compressBound gives the most bytes compress can write; compress then stores the real length in
  // size, which trims the string.
  uLongf size = compressBound(uLong(text.size()));
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()));
  out.resize(size);
  return out;
}

// The art lives only inside a FlateDecode stream of a PostScript file, so one shape appears only
// if the stream is inflated.
TEST(AiReader, CompressedStreamsInflateWithinACap) {
  const std::string art = "%%EndProlog\n1 0 0 Xa\n" + kSquare + "f\n";
  Drawing d;
  ASSERT_TRUE(ReadText("%!PS-Adobe-3.0\n1 0 obj <</Filter /FlateDecode>> stream\n" + Compressed(art) + "\nendstream\n", d));
  EXPECT_EQ(d.Count(), 1);

  // A stream that would inflate beyond the cap is treated as one that does
  // not inflate: reported, left in place, nothing allocated for it.
  const std::string bomb = Compressed(std::string(size_t(80) << 20, ' ') + art);
  ImportReport report;
  Drawing e;
  // With the art only inside the oversized stream, nothing readable is left and ReadText returns
  // false.
  EXPECT_FALSE(ReadText("%!PS-Adobe-3.0\n1 0 obj <</Filter /FlateDecode>> stream\n" + bomb + "\nendstream\n", e, &report));
  ASSERT_FALSE(report.Empty());
  EXPECT_NE(report.Lines().front().find("does not inflate"), std::string::npos);
}

// An exact match on an entry's text, unlike the substring searches on report lines elsewhere.
bool Noted(const ImportReport& report, std::string_view what) {
  for (const auto& e : report.Entries())
    if (e.what == what) return true;
  return false;
}

// The bodies put an out-of-range number on a moveto, on a lineto, and on a text anchor; 3e6 is a
// valid float, so the coordinate range is narrower than float (3e6 pt is about 1.06 * 10^7 mm/10).
// Each is followed by a red square, the only shape expected.
TEST(AiReader, NumbersBeyondTheCoordinateRangeDropTheirShape) {
  // 1e39 is a finite double but no float: it would become infinite.
  const char* const bodies[] = {"1e39 0 m\n10 0 l\n10 10 l\nf\n", "0 0 m\n10 0 l\n10 -1e300 l\nf\n",
                                "0 0 m\n3e6 0 l\n10 10 l\nf\n",
                                "0 To\n1 0 0 1 1e39 100 0 Tp\nTP\n(far) Tx\nTO\n"};
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    Drawing d;
    ImportReport report;
    ASSERT_TRUE(ReadText(AiFile(std::string(body) + "1 0 0 Xa\n" + kSquare + "f\n"), d, &report));
    ASSERT_EQ(d.Count(), 1);  // the square alone
    EXPECT_TRUE(d.IsFinite());
    EXPECT_TRUE(Noted(report, "shape beyond the coordinate range dropped"));
  }
}

// Widths and heights in mm/10: 1e300 pt is limited to 100000, and both -400 and 1e-3 are raised to
// 10; 400 x 600 pt is taken as it is.
TEST(AiReader, ArtSizeOutOfRangeIsLimited) {
  struct Case {
    const char* artSize;
    float width, height;  // mm/10
  } cases[] = {
      {"%AI5_ArtSize: 1e300 600\n", 100000.0f, 600 * kPointsToModel},
      {"%AI5_ArtSize: -400 1e-3\n", 10.0f, 10.0f},
      {"%AI5_ArtSize: 400 600\n", 400 * kPointsToModel, 600 * kPointsToModel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.artSize);
    Drawing d;
    ImportReport report;
    ASSERT_TRUE(ReadText(AiFile("1 0 0 Xa\n" + kSquare + "f\n", c.artSize), d, &report));
    EXPECT_NEAR(d.GetPageSize().width, c.width, 0.01f);
    EXPECT_NEAR(d.GetPageSize().height, c.height, 0.01f);
    EXPECT_TRUE(d.IsFinite());
    // The note is expected exactly in the two cases whose width differs from the in-range 400 pt.
    EXPECT_EQ(Noted(report, "art size out of range; limited"), c.width != 400 * kPointsToModel);
  }
}

TEST(AiReader, FailuresGiveTheMessageAndKeepNothingHalfRead) {
  aitest::TempDir dir;
  Drawing d;
  // The same drawing is reused for all three imports; only the missing and the noise files have
  // their message checked.
  EXPECT_FALSE(ImportFile(d, dir / "missing.ai"));
  EXPECT_EQ(d.LastError(), u"Failed to open file!");
  aitest::WriteBytes(dir / "empty.ai", "");
  EXPECT_FALSE(ImportFile(d, dir / "empty.ai"));
  aitest::WriteBytes(dir / "noise.ai", "just some words\nwithout any art\n");
  EXPECT_FALSE(ImportFile(d, dir / "noise.ai"));
  EXPECT_EQ(d.LastError(), u"Failed to open file!");
}

TEST(AiReader, OperatorsItCannotRunAreReportedOnce) {
  Drawing d;
  ImportReport report;
  // "exec" appears twice and must give one entry with a count of 2, and exactly two entries in
  // all; only the first is inspected.
  ASSERT_TRUE(ReadText(AiFile(kSquare + "f\nAdobe_cshow /terminate get exec\nA /terminate get exec\nshowpage\n"), d, &report));
  ASSERT_EQ(report.Entries().size(), 2u);
  EXPECT_EQ(report.Entries()[0].what, "unknown operator 'exec'");
  EXPECT_EQ(report.Entries()[0].count, 2u);
  // The line is counted in the whole file, including the lines AiFile puts before the body.
  EXPECT_EQ(report.Entries()[0].firstAt, "line 12");  // the file's own line number
}

std::string PdfWithContent(const std::string& content) {
  // A one-page PDF with a 200 x 100 pt MediaBox, a content stream whose Length matches the
  // content, font F1 named with a subset prefix before Arial-BoldMT, and graphics state A with a
  // fill alpha (ca) of 0.5.
  return "%PDF-1.4\n1 0 obj\n<</Type /Page /MediaBox [0 0 200 100] /Contents 2 0 R\n"
         "/Resources <</Font <</F1 3 0 R>> /ExtGState <</A 4 0 R>>>>>>\nendobj\n"
         "2 0 obj\n<</Length " + std::to_string(content.size()) + ">>\nstream\n" + content +
         "\nendstream\nendobj\n3 0 obj\n<</Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Arial-BoldMT>>\nendobj\n"
         "4 0 obj\n<</Type /ExtGState /ca 0.5>>\nendobj\n%%EOF\n";
}

TEST(AiReader, PdfContentOperators) {
  Drawing d;
  ImportReport report;
  ASSERT_TRUE(ReadText(PdfWithContent("q 2 0 0 2 10 10 cm 0 0 1 rg 0 0 20 10 re f Q\n"
                                      "1 0 0 RG 3 w 100 10 m 150 10 l 150 60 150 60 100 60 c S\n"
                                      "q /A gs 0 1 0 rg 10 50 30 30 re f Q\n"
                                      "BT /F1 12 Tf 1 0 0 1 20 80 Tm (a\\(b\\)) Tj ET\n"
                                      "0.5 g 0 0 m 10 0 l 10 10 l h W n 1 1 m 5 5 l 1 1 l f*\n"),
                       d, &report));
  // Five shapes: the scaled blue rectangle, the red curve, the translucent green rectangle, the
  // text, and the even-odd fill; the "W n" clip makes none.
  ASSERT_EQ(d.Count(), 5);
  // The page is 200 x 100 pt; the first rectangle covers (10,10)-(50,30) pt.
  EXPECT_NEAR(d.GetPageSize().width, 200 * 3.52777, 0.5);
  const RectF r = d.GetShape(0)->bounds;
  // x is shifted by half the page width (100 pt) and y is flipped about half its height (50 pt),
  // then scaled by 3.52777: y 10..30 pt becomes (50 - 30)..(50 - 10).
  EXPECT_NEAR(r.xmin, (10 - 100) * 3.52777, 0.5);
  EXPECT_NEAR(r.xmax, (50 - 100) * 3.52777, 0.5);
  EXPECT_NEAR(r.ymin, (50 - 30) * 3.52777, 0.5);
  EXPECT_NEAR(r.ymax, (50 - 10) * 3.52777, 0.5);
  EXPECT_EQ(d.GetShape(0)->fillColor, MakeColor(0, 0, 255));
  EXPECT_EQ(d.GetShape(1)->path()->brushStyle, kBrushNull);
  EXPECT_EQ(d.GetShape(1)->path()->penColor, MakeColor(255, 0, 0));
  // 3 pt times 3.52777 is 10.58 mm/10, stored as the integer 10.
  EXPECT_EQ(d.GetShape(1)->path()->lineWidth, 10);
  // Red and blue: 0.5 * 0 + 0.5 * 255 = 127.5, expected as 127; green stays 255.
  EXPECT_EQ(d.GetShape(2)->fillColor, MakeColor(127, 255, 127));  // half transparent over white
  const TextContent* t = d.GetShape(3)->text();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text, u"a(b)");
  // Bold comes from the "Bold" in the font's base name after the "ABCDEF+" prefix; 12 pt is 42.33
  // mm/10.
  EXPECT_EQ(t->styleBits, kTextBold);
  EXPECT_NEAR(t->size, 12 * 3.52777, 0.01);
  // The clip path made no shape; the even-odd fill after it did.
  EXPECT_EQ(d.GetShape(4)->fillColor, MakeColor(127, 127, 127));
  ASSERT_FALSE(report.Empty());
  // The half-transparent rectangle is approximated over white, and that note is the first entry.
  EXPECT_EQ(report.Entries()[0].what, "transparency approximated over white");
}

// Each content starts with a filled rectangle, so at least that shape must come through whatever
// follows: 200000 nested '[', an unclosed string, unknown operators, or an inline image with 16
// bits per component.
TEST(AiReader, HostilePdfContentIsBounded) {
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"arrays nested without end", "0 0 10 10 re f " + std::string(200000, '[') + " TJ"},
      {"unclosed string", "0 0 10 10 re f (abc"},
      {"unknown operators", "0 0 10 10 re f xyz 1 2 3 abc"},
      {"a picture of a kind not read", "q 10 0 0 10 0 0 cm BI /W 4 /H 4 /BPC 16 /CS /RGB ID 1234 EI Q 0 0 10 10 re f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawing d;
    ImportReport report;
    ASSERT_TRUE(ReadText(PdfWithContent(c.content), d, &report));
    EXPECT_GE(d.Count(), 1);
  }
}

TEST(AiReader, PdfContentBeyondTheCoordinateRangeDropsItsShape) {
  Drawing d;
  ImportReport report;
  // PDF numbers have no exponent: 10^39 is written out.
  ASSERT_TRUE(ReadText(PdfWithContent("0 0 m 1" + std::string(39, '0') + " 0 l 10 10 l f\n0 0 m 10 0 l 10 10 l f\n"), d,
                       &report));
  // Only the second triangle, whose numbers are all in range, is kept.
  ASSERT_EQ(d.Count(), 1);
  EXPECT_TRUE(d.IsFinite());
  EXPECT_TRUE(Noted(report, "shape beyond the coordinate range dropped"));
}

}  // namespace
}  // namespace zel
