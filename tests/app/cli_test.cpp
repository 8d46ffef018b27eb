// The headless command line: --info, --export and their failures.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "../docformat/pdf_test_util.h"

namespace zel {
namespace {

using namespace zel::testing;

// The zel executable of the same build: <build>/app/zel beside <build>/tests/.
std::string Zel() {
  // Reads the running test binary's path from Linux procfs; going up two levels assumes the test
  // executable sits directly in the tests folder, so <build>/tests/cli_test gives <build>.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "app" / "zel").string();
}

CommandResult RunZel(const std::string& args) {
  // EXPECT rather than ASSERT: a missing binary is reported with its path, and the command still
  // runs and then fails on its own.
  EXPECT_TRUE(std::filesystem::exists(Zel())) << Zel() << " is not built";
  // Only the executable path is quoted here; callers pass args as ready shell text and quote their
  // own paths.
  return RunCommand(Quote(Zel()) + " " + args);
}

std::string Example(const char* name) { return std::string(ZEL_SOURCE_DIR) + "/examples/" + name; }

TEST(CliTest, HelpAndVersion) {
  CommandResult r = RunZel("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("--export OUT"), std::string::npos);
  r = RunZel("--version");
  EXPECT_EQ(r.status, 0);
  // rfind from position 0 can only match at the start, so this checks that the version text begins
  // with "zel ".
  EXPECT_EQ(r.output.rfind("zel ", 0), 0u);
}

TEST(CliTest, InfoPrintsPagesAndShapesAsJson) {
  const CommandResult r = RunZel("--info " + Quote(Example("pages-and-groups.pdf")));
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string& j = r.output;
  // Pins the exact start of the output: no leading whitespace, pageCount first and pageSize
  // second, with 3 pages for this example.
  EXPECT_EQ(j.rfind("{\"pageCount\":3,\"pageSize\":{\"width\":", 0), 0u) << j;
  EXPECT_NE(j.find("\"kind\":\"image\""), std::string::npos);
  EXPECT_NE(j.find("\"text\":\"A grouped label\""), std::string::npos);
  // The three keys must sit side by side, in this order, within one shape record.
  EXPECT_NE(j.find("\"contours\":1,\"nodes\":5,\"group\":3"), std::string::npos);
  EXPECT_NE(j.find("\"group\":4"), std::string::npos);
  EXPECT_NE(j.find("\"bounds\":{\"xmin\":"), std::string::npos);
  // The final newline is also what the scan below expects to find after the closing brace.
  EXPECT_EQ(j.back(), '\n');
  // One object: braces balance and close at the end.
  int depth = 0;
  // Tracks whether the scan is inside a string, so braces or brackets inside label text do not
  // count toward depth.
  bool inString = false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (inString) {
      // A backslash skips the following character, so an escaped quote does not end the string.
      if (j[i] == '\\') ++i;
      else if (j[i] == '"') inString = false;
    } else if (j[i] == '"') {
      inString = true;
    } else if (j[i] == '{' || j[i] == '[') {
      ++depth;
    } else if (j[i] == '}' || j[i] == ']') {
      --depth;
      // Back at depth zero means the top-level object just closed; only the final newline may
      // follow, so a second object or trailing text fails here.
      if (depth == 0) {
        EXPECT_EQ(j.substr(i + 1), "\n");
      }
    }
  }
  EXPECT_EQ(depth, 0);
}

TEST(CliTest, InfoPrintsEachShapesStyle) {
  TempDir dir;
  Drawing d;
  // A closed three-point contour with the null pen and dotted brush; these come back as
  // "pen":"none" and "brush":"dotted".
  auto path = PathShape({Contour({{0, 0}, {100, 0}, {100, 100}}, true)}, kPenNull, kBrushDotted);
  // Each channel prints as two hex digits: 255, 0, 16 gives #ff0010, and 1, 2, 3 below gives
  // #010203.
  path->fillColor = MakeColor(255, 0, 16);
  path->path()->penColor = MakeColor(1, 2, 3);
  path->path()->lineWidth = 9;
  d.Add(std::move(path));
  auto text = TextShape(u"styled", {0, 0});
  text->fillColor = MakeColor(0, 128, 255);
  text->text()->size = 37.25f;
  text->text()->angle = 30.0f;
  text->text()->styleBits = kTextBold | kTextUnderline;
  text->text()->alignment = kAlignCenter;
  d.Add(std::move(text));
  // The styles go through a PDF first, so what --info prints has passed through both the writer
  // and the reader.
  ASSERT_TRUE(SavePdf(dir / "s.pdf", d));
  const CommandResult r = RunZel("--info " + Quote(dir / "s.pdf"));
  ASSERT_EQ(r.status, 0) << r.output;
  // An ungrouped shape reports group 0, and the style keys follow in this fixed order.
  EXPECT_NE(r.output.find("\"group\":0,\"style\":{\"fillColor\":\"#ff0010\",\"lineColor\":\"#010203\","
                          "\"lineWidth\":9,\"pen\":\"none\",\"brush\":\"dotted\"}}"),
            std::string::npos)
      << r.output;
  // The size comes back from the document within its rounding.
  EXPECT_NE(r.output.find("\"style\":{\"color\":\"#0080ff\",\"fontSize\":37.2"), std::string::npos) << r.output;
  // The angle prints with no fraction, and styleBits prints bold plus underline as 5 beside the
  // decoded flags.
  EXPECT_NE(r.output.find(",\"angle\":30,\"styleBits\":5,\"bold\":true,\"italic\":false,\"underline\":true,"
                          "\"alignment\":\"center\"}}"),
            std::string::npos)
      << r.output;
}

TEST(CliTest, InfoEscapesTextForJson) {
  TempDir dir;
  Drawing d;
  // One of each character JSON must escape (quote, backslash, tab, carriage return, line feed)
  // plus a non-ASCII letter.
  d.Add(TextShape(u"quote \" back \\ tab\t\r\nline \u00e9", {0, 0}));
  ASSERT_TRUE(SavePdf(dir / "t.pdf", d));
  const CommandResult r = RunZel("--info " + Quote(dir / "t.pdf"));
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("\"text\":\"quote \\\" back \\\\ tab\\t\\r\\nline \xc3\xa9\""), std::string::npos)
      << r.output;
}

TEST(CliTest, ExportConvertsADocument) {
  TempDir dir;
  // The upper-case .PDF suffix is still taken as PDF output.
  const CommandResult r = RunZel("--export " + Quote(dir / "copy.PDF") + " --page 2 " + Quote(Example("text.pdf")));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(r.output.empty()) << r.output;
  EXPECT_TRUE(QpdfClean(dir / "copy.PDF"));
  Drawing a, b;
  ASSERT_TRUE(LoadPdf(Example("text.pdf"), a));
  ASSERT_TRUE(LoadPdf(dir / "copy.PDF", b));
  // Both files are reloaded with the same loader, and the copy must hold as many shapes as the
  // source.
  EXPECT_EQ(a.Count(), b.Count());
}

// Plotter files both ways; what the reader skipped goes to stderr on export
// and into "warnings" on --info, without changing the exit code.
TEST(CliTest, PlotterFilesInAndOut) {
  TempDir dir;
  CommandResult r = RunZel("--export " + Quote(dir / "shapes.plt") + " " + Quote(Example("shapes.pdf")));
  ASSERT_EQ(r.status, 0) << r.output;
  // A plotter export starts with this fixed command prologue.
  EXPECT_EQ(ReadFileBytes(dir / "shapes.plt").rfind("INLTSP1PAPU", 0), 0u);
  r = RunZel("--info " + Quote(dir / "shapes.plt"));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("\"kind\":\"path\""), std::string::npos);
  // A clean read still prints the warnings key, as an empty array.
  EXPECT_NE(r.output.find("\"warnings\":[]"), std::string::npos);

  // The label command starts at byte 29: "IN;" is 3 bytes, "SP1;" 4, "PU0,0;" 6 and
  // "PD400,0,400,400;" 16.
  WriteFileBytes(dir / "label.plt", "IN;SP1;PU0,0;PD400,0,400,400;LBtext\x03PU;");
  r = RunZel("--export " + Quote(dir / "label.png") + " " + Quote(dir / "label.plt"));
  // A skipped part is only a warning: status 0 and the PNG is still written.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, "zel: " + dir / "label.plt" + ": warning: label text skipped (at offset 29)\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "label.png"));
}

TEST(CliTest, FailuresPrintTheMessageAndLeaveTheOutputAlone) {
  TempDir dir;
  const std::string out = dir / "out.pdf";
  // A sentinel: every failing case that names this file as output must leave these bytes in place,
  // checked after the loop.
  WriteFileBytes(out, "precious");
  // A PDF header and end marker with nothing between, which the reader reports as damaged.
  WriteFileBytes(dir / "foreign.pdf", "%PDF-1.4\n%%EOF\n");
  WriteFileBytes(dir / "binary.dxf", "AutoCAD Binary DXF\r\n");
  struct Case {
    std::string args;
    std::string message;
  };
  const std::string shapes = Example("shapes.pdf");
  // Every unwritable-extension error ends with this list of what can be written.
  const std::string writes = "; zel writes .emf, .dxf, .plt, .pdf, .tpl, .svg, .ai, .bmp, .jpg, .jpeg, .png\n";
  const Case cases[] = {
      {"--export " + Quote(out) + " " + Quote(dir / "missing.pdf"),
       "zel: " + (dir / "missing.pdf") + ": Failed to open file!\n"},
      {"--export " + Quote(out) + " " + Quote(dir / "foreign.pdf"),
       "zel: " + (dir / "foreign.pdf") + ": This PDF file is damaged and cannot be read.\n"},
      {"--export " + Quote(dir / "out.dxf") + " " + Quote(dir / "binary.dxf"),
       "zel: " + (dir / "binary.dxf") + ": This is a binary DXF file. Only ASCII DXF files can be read.\n"},
      {"--export " + Quote(dir / "out.xyz") + " " + Quote(shapes),
       "zel: " + (dir / "out.xyz") + ": \".xyz\" is not a format zel writes" + writes},
      {"--export " + Quote(dir / "out.WMF") + " " + Quote(shapes),
       "zel: " + (dir / "out.WMF") + ": \".wmf\" is not a format zel writes" + writes},
      {"--export " + Quote(dir / "out") + " " + Quote(shapes),
       "zel: " + (dir / "out") + ": a name without an extension names no format" + writes},
      {"--export " + Quote(out) + " " + Quote(dir / "in.txt"),
       "zel: " + (dir / "in.txt") +
           ": \".txt\" is not a format zel reads; zel reads .emf, .wmf, .dxf, .plt, .pdf, .tpl, .svg, .ai, .bmp, .jpg, "
           ".jpeg, .gif, .png, .2bp\n"},
      {"--export " + Quote(out) + " --page 0 " + Quote(shapes), "zel: --page needs a page number of 1 or more\n"},
      {"--export " + Quote(out), "zel: usage: zel --export OUT [--page N] IN\n"},
      {"--info " + Quote(dir / "foreign.pdf"),
       "zel: " + (dir / "foreign.pdf") + ": This PDF file is damaged and cannot be read.\n"},
      {"--info " + Quote(dir / "missing.pdf"), "zel: " + (dir / "missing.pdf") + ": Failed to open file!\n"},
      {"--info", "zel: --info takes one file: zel --info IN\n"},
  };
  for (const Case& c : cases) {
    const CommandResult r = RunZel(c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_EQ(r.output, c.message) << c.args;
  }
  EXPECT_EQ(ReadFileBytes(out), "precious");
  // A refused binary DXF leaves no output file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "out.dxf"));
}

// Without a display the editor cannot open its window: one clear line that
// says what is missing and what works anyway, exit status 1; never a crash
// inside the toolkit.
TEST(CliTest, WithoutADisplayTheEditorSaysSoInOneLine) {
  // The first environment has no display variable at all; the second points DISPLAY at a display
  // the test assumes nothing serves.
  for (const std::string env : {"env -u DISPLAY -u WAYLAND_DISPLAY", "env -u WAYLAND_DISPLAY DISPLAY=:4097"}) {
    // With no arguments zel starts the editor.
    const CommandResult r = RunCommand(env + " " + Quote(Zel()));
    EXPECT_EQ(r.status, 1) << env;
    // Exactly one newline: a single message line and nothing printed by the toolkit.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << env << ": " << r.output;
    EXPECT_EQ(r.output.rfind("zel: cannot open the editor window: no display", 0), 0u) << env << ": " << r.output;
    EXPECT_NE(r.output.find("zel --export and zel --info work without a display"), std::string::npos);
  }
}

}  // namespace
}  // namespace zel
