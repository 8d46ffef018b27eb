// SVG on the command line: every page to numbered files, the import report
// on stderr and in --info.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "svg/svg_test_util.h"

namespace zel {
namespace {

using namespace zel::svgtest;

// The program is located from the test executable's own path: two folders up, then app/zel.
std::string Zel() {
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "app" / "zel").string();
}

// With --all-pages, the given name is used as a pattern (pages-1.svg, pages-2.svg, and so on), and
// the plain name itself is never written.
TEST(SvgCliTest, AllPagesGoToNumberedFiles) {
  TempDir dir;
  const std::string in = std::string(ZEL_SOURCE_DIR) + "/examples/pages-and-groups.pdf";
  const auto r = RunCommand(Quote(Zel()) + " --export " + Quote(dir / "pages.svg") + " --all-pages " + Quote(in));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "");  // no single-page notice: nothing is left out
  int pages = 0;
  while (std::filesystem::exists(dir / ("pages-" + std::to_string(pages + 1) + ".svg"))) ++pages;
  EXPECT_GE(pages, 2);
  EXPECT_FALSE(std::filesystem::exists(dir / "pages.svg"));
  const auto info = RunCommand(Quote(Zel()) + " --info " + Quote(in));
  EXPECT_NE(info.output.find("\"pageCount\":" + std::to_string(pages)), std::string::npos) << info.output;
}

// The import's approximations appear in the command's output on export and in --info's JSON
// warnings. An unclosed group makes the file damaged: the exit status is 1 and no output file is
// left.
TEST(SvgCliTest, ExportPrintsWhatTheImportApproximated) {
  TempDir dir;
  const auto r = RunCommand(Quote(Zel()) + " --export " + Quote(dir / "out.svg") + " " +
                            Quote(DataPath("svg-sources/shapes.svg")));
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("shapes.svg: warning: dashed line drawn solid"), std::string::npos) << r.output;
  const auto info = RunCommand(Quote(Zel()) + " --info " + Quote(DataPath("svg-sources/shapes.svg")));
  EXPECT_NE(info.output.find("\"warnings\":[\"dashed line drawn solid"), std::string::npos) << info.output;
  WriteFileBytes(dir / "bad.svg", "<svg xmlns='http://www.w3.org/2000/svg'><g></svg>");
  const auto bad = RunCommand(Quote(Zel()) + " --export " + Quote(dir / "x.pdf") + " " + Quote(dir / "bad.svg"));
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("The SVG file is damaged"), std::string::npos) << bad.output;
  EXPECT_FALSE(std::filesystem::exists(dir / "x.pdf"));
}

}  // namespace
}  // namespace zel
