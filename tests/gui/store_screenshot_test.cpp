// The picture the software centre shows: the editor on the shapes example,
// cut to its frame and kept as artefacts/screenshot-main.png. The copy the
// package's metainfo names is data/screenshots/main.png; after a change to
// the window, copy the fresh one over it.
#include <filesystem>

#include <gtest/gtest.h>

#include "gui/x_server_fixture.h"
#include "render/page_paint.h"

namespace zel {
namespace {

using testing::ReadPpm;
using testing::Screen;
namespace fs = std::filesystem;

class StoreScreenshotTest : public testing::XServerTest {
 protected:
  StoreScreenshotTest() : XServerTest("/tmp/zel-screenshot-XXXXXX") {}
};

TEST_F(StoreScreenshotTest, TheEditorOnTheShapesExampleIsCapturedWithItsDrawing) {
  if (server_ <= 0) return;
  const std::string window =
      StartEditor({ZEL_PROGRAM, std::string(ZEL_SOURCE_DIR) + "/examples/shapes.pdf"}, "^shapes\\.pdf - ");
  if (window.empty()) return;
  const testing::WindowGeometry frame = Geometry(window);
  const IntRect view = WaitForView(frame);
  ASSERT_GT(view.bottom - view.top, 100) << "the view never showed; screenshot in " << dir_;
  // The view shows the whole page once it is painted: wait until two shots
  // in a row agree.
  const std::string shot = dir_ + "/screen.ppm";
  Screen screen, before;
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot(shot);
    ASSERT_TRUE(ReadPpm(shot, screen));
    if (screen.rgb == before.rgb) break;
    before = screen;
  }

  // The drawing shows: a good part of the view is neither the background
  // around the page nor the page's white.
  long coloured = 0, total = 0;
  for (int y = view.top; y < view.bottom; ++y) {
    for (int x = view.left; x < view.right; ++x) {
      const ColorRef c = screen.At(x, y);
      coloured += c != kViewBackground && c != 0xFFFFFF;
      ++total;
    }
  }
  EXPECT_GT(coloured, total / 50) << "the view shows no drawing; screenshot in " << shot;

  fs::create_directories(ZEL_ARTEFACT_DIR);
  const std::string kept = std::string(ZEL_ARTEFACT_DIR) + "/screenshot-main.png";
  fs::remove(kept);
  Tool({"convert", shot, "-crop",
        std::to_string(frame.width) + "x" + std::to_string(frame.height) + "+" + std::to_string(frame.x) + "+" +
            std::to_string(frame.y),
        "+repage", "-strip", kept});
  EXPECT_TRUE(fs::exists(kept) && fs::file_size(kept) > 1000) << "no screenshot written to " << kept;
}

}  // namespace
}  // namespace zel
