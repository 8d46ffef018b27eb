// hp2xx, an independent plotter file interpreter, draws the files we write;
// its picture must show the same lines at the same size as our rendering of
// the page's outlines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../docformat/pdf_test_util.h"
#include "../picture/magick.h"
#include "hpgl_test_util.h"
#include "interchange/file_dispatch.h"

namespace zel {
namespace {

// hp2xx draws at true size at this resolution: 1 px = 0.254 mm.
constexpr int kDpi = 100;
constexpr double kPixelsPerModelUnit = kDpi / 254.0;

// What the plotter draws of a page: each path's outline, black and thin.
Drawing OutlinesOf(const Drawing& d, int page) {
  Drawing out;
  for (int i = 0; i < d.Count(); ++i) {
    const Shape* s = d.GetShape(i);
    if (s->pageIndex != page || s->kind() != KindPath) continue;
    std::unique_ptr<Shape> copy = s->Clone();
    copy->pageIndex = 0;
    copy->path()->penStyle = kPenSolid;
    copy->path()->penColor = 0;
    copy->path()->lineWidth = kLineFine;
    copy->path()->brushStyle = kBrushNull;
    copy->UpdateBounds();
    out.Add(std::move(copy));
  }
  return out;
}

TEST(HpglPeerTest, Hp2xxDrawsOurFilesAsWeDo) {
  ZEL_REQUIRE_IMAGEMAGICK();
  ASSERT_TRUE(testing::HaveTool("hp2xx"));
  testing::TempDir dir;
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ZEL_SOURCE_DIR) + "/examples")) {
    if (entry.path().extension() != ".pdf") continue;
    Drawing example;
    ASSERT_TRUE(ImportFile(example, entry.path().string()));
    for (int page = 0; page < example.PageCount(); ++page) {
      const Drawing outlines = OutlinesOf(example, page);
      if (outlines.Count() == 0) continue;
      SCOPED_TRACE(entry.path().filename().string() + " page " + std::to_string(page));
      const std::string plt = dir / "page.plt", png = dir / "page.png";
      ASSERT_TRUE(ExportFile(example, plt, page, -1, -1));
      const testing::CommandResult r = testing::RunCommand("hp2xx -q -m png -t -d " + std::to_string(kDpi) + " -f " +
                                                           testing::Quote(png) + " " + testing::Quote(plt));
      ASSERT_EQ(r.status, 0) << r.output;
      test::RgbPicture theirs;
      ASSERT_TRUE(test::MagickDecode(png, &theirs));
      // Same size within 3 px (0.8 mm); at most 2% of either's ink more
      // than 2 px from the other's lines.
      EXPECT_TRUE(hpgltest::SameInk(hpgltest::RenderedInk(outlines, kPixelsPerModelUnit),
                                    hpgltest::InkOf(theirs.width, theirs.height, theirs.rgb), 3, 2, 0.02));
      ++compared;
    }
  }
  EXPECT_GE(compared, 2);
}

}  // namespace
}  // namespace zel
