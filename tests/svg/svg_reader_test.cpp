// What the SVG reader keeps, approximates and reports for the parts of the
// language the program has no counterpart for, and how it meets damaged
// and hostile files.
#include <string>

#include <gtest/gtest.h>

#include "interchange/file_dispatch.h"
#include "interchange/svg/svg_reader.h"
#include "platform/utf16.h"
#include "svg/svg_test_util.h"

namespace zel {
namespace {

using namespace zel::svgtest;

// A 100 x 100 mm page whose user unit is one millimetre.
std::string Page(const std::string& body) {
  // Declares the xlink namespace as well as the SVG one, so any body can use xlink:href without
  // declaring it again.
  return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='100mm' "
         "height='100mm' viewBox='0 0 100 100'>" +
         body + "</svg>";
}

// Packs the ColorRef channels as 0xRRGGBB so a colour compares directly with StyleCase::fill; for
// example, red 0x12, green 0x34 and blue 0x56 give 0x123456.
int Rgb(ColorRef c) { return (RedOf(c) << 16) | (GreenOf(c) << 8) | BlueOf(c); }

// Matches a substring of any report line, so a note need only be a fragment of the message, as the
// "gradient" and "transparency" rows rely on.
bool Reported(const ImportReport& r, const std::string& what) {
  for (const std::string& line : r.Lines()) {
    if (line.find(what) != std::string::npos) return true;
  }
  return false;
}

// One row of the style table: its body is wrapped by Page, shape 0 is checked for its fill, and
// the report is checked against the note.
struct StyleCase {
  const char* name;
  const char* body;
  int fill;      // 0xRRGGBB of shape 0, -1 for none
  const char* note;  // expected in the report, or ""
};

const StyleCase kStyleCases[] = {
    {"presentation attribute", "<rect width='10' height='10' fill='#123456'/>", 0x123456, ""},
    {"default fill is black", "<rect width='10' height='10'/>", 0x000000, ""},
    {"inherited from a group", "<g fill='blue'><rect width='10' height='10'/></g>", 0x0000ff, ""},
    {"class rule beats the attribute",
     "<style>.a { fill: #00ff00 }</style><rect class='x a' width='10' height='10' fill='red'/>", 0x00ff00, ""},
    {"inline style beats the class rule",
     "<style>rect.a { fill: #00ff00 }</style><rect class='a' style='fill:#0000ff' width='10' height='10'/>",
     0x0000ff, ""},
    {"id rule beats class rule",
     "<style>#r { fill: red } .a { fill: blue }</style><rect id='r' class='a' width='10' height='10'/>", 0xff0000,
     ""},
    {"descendant selector skipped", "<style>g rect { fill: red }</style><rect width='10' height='10'/>", 0x000000,
     "selector that is not supported"},
    {"currentColor", "<g color='#ff8000'><rect width='10' height='10' fill='currentColor'/></g>", 0xff8000, ""},
    {"gradient's middle colour",
     "<defs><linearGradient id='g'><stop offset='0' stop-color='#ff0000'/><stop offset='1' "
     "stop-color='#0000ff'/></linearGradient></defs><rect width='10' height='10' fill='url(#g)'/>",
     0x800080, "gradient approximated by its middle colour"},
    {"gradient stops through href",
     "<defs><linearGradient id='s'><stop offset='0%' style='stop-color:#00ff00'/></linearGradient>"
     "<radialGradient id='g' xlink:href='#s'/></defs><rect width='10' height='10' fill='url(#g)'/>",
     0x00ff00, "gradient"},
    {"pattern left out", "<defs><pattern id='p' width='2' height='2'/></defs><rect width='10' height='10' "
     "fill='url(#p)'/>", -1, "pattern fill left out"},
    {"missing server takes the fallback", "<rect width='10' height='10' fill='url(#nothing) #00ff00'/>", 0x00ff00,
     ""},
    {"half opacity over white", "<rect width='10' height='10' fill='#000000' opacity='0.5'/>", 0x808080,
     "transparency approximated over white"},
    {"group opacity multiplies", "<g opacity='0.5'><rect width='10' height='10' fill='#000000' "
     "fill-opacity='0.5'/></g>", 0xbfbfbf, "transparency"},
    {"filter ignored", "<rect width='10' height='10' fill='red' filter='url(#f)'/>", 0xff0000, "filter ignored"},
    {"clip path ignored", "<rect width='10' height='10' fill='red' clip-path='url(#c)'/>", 0xff0000,
     "clip path ignored"},
    {"mask ignored", "<rect width='10' height='10' fill='red' style='mask:url(#m)'/>", 0xff0000, "mask ignored"},
    {"unknown element", "<foreignObject width='5' height='5'/><rect width='10' height='10' fill='red'/>", 0xff0000,
     "element <foreignObject> left out"},
    {"nonzero rule drawn even-odd", "<path d='M0 0h10v10h-10z M2 2h6v6h-6z' fill='red'/>", 0xff0000,
     "non-zero fill rule drawn even-odd"},
};

TEST(SvgReaderTest, StylesResolveAndApproximationsAreReported) {
  for (const StyleCase& c : kStyleCases) {
    // Names the failing row, since every row runs in this one test.
    SCOPED_TRACE(c.name);
    Drawing d;
    ImportReport report;
    ASSERT_TRUE(ReadSvg(Page(c.body), ".", d, report));
    ASSERT_GE(d.Count(), 1);
    const Shape& s = *d.GetShape(0);
    // Every row draws a path as shape 0; the pattern row keeps its rect unfilled rather than
    // dropping it.
    ASSERT_TRUE(s.path());
    // An unfilled path yields -1, which is what the pattern row expects.
    EXPECT_EQ(s.path()->filled() ? Rgb(s.fillColor) : -1, c.fill);
    // A row with an empty note expects no report lines at all, so an approximation that nobody
    // asked for fails the row.
    if (*c.note) {
      EXPECT_TRUE(Reported(report, c.note)) << "report: " << ::testing::PrintToString(report.Lines());
    } else {
      EXPECT_TRUE(report.Empty()) << ::testing::PrintToString(report.Lines());
    }
  }
}

TEST(SvgReaderTest, StrokesKeepWidthThroughTransformsAndHairlines) {
  Drawing d;
  ImportReport report;
  ASSERT_TRUE(ReadSvg(Page("<g transform='scale(2)'><line x2='10' stroke='red' stroke-width='0.5'/></g>"
                           "<line x2='10' stroke='red' stroke-width='1' vector-effect='non-scaling-stroke'/>"
                           "<line x2='10' stroke='red' stroke-width='0'/>"
                           "<line x2='10' stroke='red' stroke-dasharray='1 1'/>"),
                      ".", d, report));
  // One shape for each line element: the zero-width line is kept, but it is given the null pen.
  ASSERT_EQ(d.Count(), 4);
  EXPECT_EQ(d.GetShape(0)->path()->lineWidth, 10);  // 0.5 user units x 2 = 1 mm
  EXPECT_EQ(d.GetShape(1)->path()->lineWidth, 0);   // a one-pixel hairline is the finest line
  EXPECT_EQ(d.GetShape(2)->path()->penStyle, kPenNull);
  // The dash pattern is lost, but the line is still drawn, and the loss is reported.
  EXPECT_TRUE(Reported(report, "dashed line drawn solid"));
}

TEST(SvgReaderTest, UseOfSymbolsAndNestedGroupsMakeFlatGroups) {
  Drawing d;
  ImportReport report;
  ASSERT_TRUE(ReadSvg(Page("<defs><symbol id='s' viewBox='0 0 10 10'><rect width='10' height='10'/>"
                           "<circle cx='5' cy='5' r='2'/></symbol></defs>"
                           "<use xlink:href='#s' x='50' y='50' width='20' height='20'/>"
                           "<g><g><rect width='1' height='1'/></g><rect width='1' height='1'/></g>"
                           "<g><rect width='1' height='1'/></g>"
                           "<g inkscape:groupmode='layer' xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'>"
                           "<rect width='1' height='1'/><rect width='1' height='1'/></g>"),
                      ".", d, report));
  // Seven shapes: two from the symbol, two from the nested groups, one from the single-member
  // group and two from the layer.
  ASSERT_EQ(d.Count(), 7);
  // The symbol's viewBox maps its 10 units onto the 20 mm of the use.
  EXPECT_NEAR(d.GetShape(0)->bounds.xmin, 0, 1e-3);  // (50 mm - 50 mm) * 10
  // The rect's 10 symbol units become 20 mm under the symbol's viewBox, which is 200 in the tenths
  // of a millimetre these bounds use.
  EXPECT_NEAR(d.GetShape(0)->bounds.xmax, 200, 1e-3);
  // A groupId of 0 means ungrouped, so both shapes drawn through one use share a real group.
  EXPECT_NE(d.GetShape(0)->groupId, 0);
  EXPECT_EQ(d.GetShape(0)->groupId, d.GetShape(1)->groupId);
  EXPECT_NE(d.GetShape(2)->groupId, 0);  // nested groups: one group
  EXPECT_EQ(d.GetShape(2)->groupId, d.GetShape(3)->groupId);
  // Separate groups in the file get distinct ids.
  EXPECT_NE(d.GetShape(2)->groupId, d.GetShape(0)->groupId);
  EXPECT_EQ(d.GetShape(4)->groupId, 0);  // a group of one is no group
  EXPECT_EQ(d.GetShape(5)->groupId, 0);  // a layer is no group
  EXPECT_EQ(d.GetShape(6)->groupId, 0);
}

TEST(SvgReaderTest, TextRunsWhitespaceAndAnchors) {
  Drawing d;
  ImportReport report;
  ASSERT_TRUE(ReadSvg(Page("<text x='10' y='20' font-size='5' font-family=\"'DejaVu Sans', sans-serif\">\n"
                           "  Hello\n   <tspan font-weight='bold'>big</tspan>  world  </text>"
                           "<text x='10' y='40' font-size='5' font-family='serif' text-decoration='underline'>"
                           "<tspan x='10' y='40'>One</tspan><tspan x='10' dy='1'>Two</tspan></text>"),
                      ".", d, report));
  // The first text stays one shape; the second splits into two because its runs sit on separate
  // positions.
  ASSERT_EQ(d.Count(), 3);
  const TextContent& t = *d.GetShape(0)->text();
  // Leading and trailing whitespace, including the newline, is dropped, and each run of spaces
  // becomes one space.
  EXPECT_EQ(t.text, u"Hello big world");
  // The first family in the list is taken, with its quotes stripped.
  EXPECT_EQ(t.faceName, u"DejaVu Sans");
  // A font size of 5 user units is 5 mm, which is 50 in tenths of a millimetre.
  EXPECT_NEAR(t.size, 50, 1e-3);
  // The bold tspan is merged into the one text, and the lost style is reported.
  EXPECT_TRUE(Reported(report, "several styles"));
  // Two runs one millimetre apart cannot be one text of the program.
  EXPECT_EQ(d.GetShape(1)->text()->text, u"One");
  EXPECT_EQ(d.GetShape(2)->text()->text, u"Two");
  // The generic family serif maps to Times New Roman.
  EXPECT_EQ(d.GetShape(1)->text()->faceName, u"Times New Roman");
  EXPECT_EQ(d.GetShape(1)->text()->styleBits, kTextUnderline);
}

TEST(SvgReaderTest, LinkedPicturesLoadRelativeToTheFile) {
  Drawing d;
  ImportReport report;
  // Goes through ImportFile with a real path, so relative links resolve against the file's folder;
  // the streamed error explains an unexpected failure.
  ASSERT_TRUE(ImportFile(d, DataPath("svg/linked-picture.svg"), &report)) << ToUtf8(d.LastError());
  ASSERT_EQ(d.Count(), 1);
  ASSERT_TRUE(d.GetShape(0)->image());
  EXPECT_EQ(d.GetShape(0)->image()->dib.header.width, 40);
  // A link that cannot be found is reported without failing the import.
  EXPECT_TRUE(Reported(report, "linked picture not found"));
}

struct DamagedCase {
  const char* name;
  // A std::string, so the binary case keeps its embedded zero bytes; that is why the case is built
  // with an explicit length of 11.
  std::string bytes;
  std::u16string_view error;
};

TEST(SvgReaderTest, DamagedFilesFailClearlyAndLeaveTheDrawingAsItWas) {
  const std::string shapes = ReadFileBytes(DataPath("svg-sources/shapes.svg"));
  const DamagedCase cases[] = {
      {"truncated", shapes.substr(0, shapes.size() / 2), kSvgNotWellFormed},
      {"empty", "", kSvgNotWellFormed},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), kSvgNotWellFormed},
      {"mismatched tag", "<svg xmlns='http://www.w3.org/2000/svg'><g></svg>", kSvgNotWellFormed},
      {"not svg", "<html><body/></html>", kSvgNoDrawing},
      {"svg of another namespace", "<svg xmlns='urn:other'/>", kSvgNoDrawing},
  };
  TempDir dir;
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case overwrites the same file in the temporary folder.
    const std::string path = dir / "damaged.svg";
    WriteFileBytes(path, c.bytes);
    Drawing d;
    // The drawing already holds one shape, so the count check below shows that a failed import
    // neither adds shapes nor clears the existing one.
    d.Add(MakeRectangle({0, 10, 0, 10}));
    EXPECT_FALSE(ImportFile(d, path));
    // The message, and for XML errors where the parser stopped.
    const std::u16string_view stem = c.error.substr(0, c.error.size() - 1);
    EXPECT_EQ(d.LastError().substr(0, stem.size()), stem) << ToUtf8(d.LastError());
    if (c.error == kSvgNotWellFormed) {
      EXPECT_NE(d.LastError().find(u" at line "), std::u16string::npos) << ToUtf8(d.LastError());
    }
    EXPECT_EQ(d.Count(), 1);
  }
  Drawing d;
  EXPECT_FALSE(ImportFile(d, dir / "no-such-file.svg"));
  // An absent file gives exactly the open-failure message, with nothing appended.
  EXPECT_EQ(d.LastError(), kFailedToOpen);
}

// Files that try to make the reader work without end are cut short (the
// test's time limit catches one that is not).
TEST(SvgReaderTest, HostileFilesStayBounded) {
  std::string deep;
  // 5000 nested groups around one rectangle.
  for (int i = 0; i < 5000; ++i) deep += "<g>";
  deep += "<rect width='1' height='1'/>";
  for (int i = 0; i < 5000; ++i) deep += "</g>";
  // Ten levels of ten uses each would be 10^10 rectangles.
  std::string fan = "<defs><rect id='l0' width='1' height='1'/>";
  // Level n holds ten uses of level n-1, so the single use of level 10 would expand to 10^10
  // copies of l0.
  for (int level = 1; level <= 10; ++level) {
    fan += "<g id='l" + std::to_string(level) + "'>";
    for (int i = 0; i < 10; ++i) fan += "<use xlink:href='#l" + std::to_string(level - 1) + "'/>";
    fan += "</g>";
  }
  fan += "</defs><use xlink:href='#l10'/>";
  // Entity a is 10 characters and each later entity holds ten of the one before it, so h would be
  // 10^8 characters and the text's ten references 10^9.
  const std::string laughs =
      "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
      "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>"
      "<!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;'><!ENTITY f '&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;'>"
      "<!ENTITY g '&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;'><!ENTITY h '&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;'>]>" +
      Page("<text x='1' y='1'>&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;</text>");
  // The use sits inside the very group it refers to, so following it never ends.
  const std::string cycle = Page("<g id='a'><rect width='1' height='1'/><use xlink:href='#a'/></g>");
  // Uses of uses of deeply nested groups: deep in all.
  std::string chain = "<defs>";
  // Thirty levels, each 150 groups deep, and each using the level below, so the single use reaches
  // a depth of about 30 x 151 groups.
  for (int level = 0; level < 30; ++level) {
    chain += "<g id='c" + std::to_string(level) + "'>";
    for (int i = 0; i < 150; ++i) chain += "<g>";
    chain += level == 0 ? "<rect width='1' height='1'/>" : "<use xlink:href='#c" + std::to_string(level - 1) + "'/>";
    for (int i = 0; i < 150; ++i) chain += "</g>";
    chain += "</g>";
  }
  chain += "</defs><use xlink:href='#c29'/>";
  // The first pair is spelled out in full so the initializer list deduces its element type for the
  // others.
  for (const auto& [name, bytes] : {std::pair<const char*, std::string>{"deep nesting", Page(deep)},
                                    {"use fan-out", Page(fan)},
                                    {"entity expansion", laughs},
                                    {"use cycle", cycle},
                                    {"deep use chain", Page(chain)}}) {
    SCOPED_TRACE(name);
    Drawing d;
    ImportReport report;
    const bool ok = ReadSvg(bytes, ".", d, report);
    // No case may produce more than 200,000 shapes, whatever the outcome.
    EXPECT_LE(d.Count(), 200000);
    // Either outcome passes: a file that is read must report what was cut, and a refused file must
    // leave an error message.
    if (ok) {
      EXPECT_FALSE(report.Empty()) << "a bounded file says what it left out";
    } else {
      EXPECT_FALSE(d.LastError().empty());
    }
  }
}

TEST(SvgReaderTest, ALongPathUsedOftenIsReadWithinALimit) {
  // 10,000 segments used 2,000 times: 20 million nodes without a limit.
  std::string d = "M0 0";
  // Alternating up and down steps make a zigzag of 10,000 segments.
  for (int i = 0; i < 10000; ++i) d += (i % 2) ? "l.001 1" : "l.001 -1";
  std::string body = "<defs><path id='p' fill='none' stroke='black' d='" + d + "'/></defs>";
  for (int i = 0; i < 2000; ++i) body += "<use xlink:href='#p'/>";
  Drawing drawing;
  ImportReport report;
  ASSERT_TRUE(ReadSvg(Page(body), ".", drawing, report));
  // The reader stops partway through the 2000 uses: more than 10 shapes are read, fewer than all
  // of them.
  EXPECT_GT(drawing.Count(), 10);
  EXPECT_LT(drawing.Count(), 2000);
  // The cut is reported instead of failing the whole read.
  EXPECT_TRUE(Reported(report, "drawing too large; the rest left out"));
}

}  // namespace
}  // namespace zel
