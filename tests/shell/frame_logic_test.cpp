// The main window's logic that needs no window: the toolbar choice, the page
// indicator, the window's placement on the screen and what a dropped file
// does.
#include <string>

#include <gtest/gtest.h>

#include "shell/drop_action.h"
#include "shell/recent_files.h"
#include "shell/toolbar_choice.h"
#include "shell/window_placement.h"
#include "view/fake_view_host.h"

namespace zel {
namespace {

// Toggle hides or shows the bottom toolbar as a whole. Choose while hidden only records the
// choice, so the next Toggle shows the chosen toolbar and not the one that was hidden. A fresh
// ToolbarChoice starts visible on the drawing toolbar.
TEST(ToolbarChoice, AChoiceMadeWhileHiddenShowsWhenShownAgain) {
  ToolbarChoice c;
  EXPECT_TRUE(c.IsVisible(BottomToolbar::kDrawing));
  c.Toggle();
  EXPECT_FALSE(c.IsVisible(BottomToolbar::kDrawing));
  c.Choose(BottomToolbar::kPages);
  EXPECT_FALSE(c.IsVisible(BottomToolbar::kPages));
  c.Toggle();
  EXPECT_TRUE(c.IsVisible(BottomToolbar::kPages));
  EXPECT_FALSE(c.IsVisible(BottomToolbar::kDrawing));
  // PageIndicatorText takes a zero-based page index and the page count, so index 1 of 3 reads
  // "2/3".
  EXPECT_EQ(PageIndicatorText(1, 3), "2/3");
  EXPECT_EQ(PageIndicatorText(0, 1), "1/1");
}

TEST(WindowPlacement, TheWindowStaysWholeOnTheScreen) {
  struct Case {
    const char* what;
    WindowPlacement stored;
    IntRect area;
    IntRect expected;
  };
  // With no usable stored placement the window is 900 by 700 and centred, as the expected
  // rectangles show: (1920-900)/2 = 510 and (1040-700)/2 = 170. On the 480 by 640 screen it is cut
  // down to the whole work area.
  const IntRect big{0, 0, 1920, 1040};
  const IntRect small{0, 0, 480, 640};
  // A stored rectangle keeps its size but is shifted inside the area: 800 wide at 1500 moves left
  // to 1120 so its right edge meets 1920. It grows to at least 320 by 240 from its own corner, and
  // an empty one counts as none stored.
  const Case cases[] = {
      {"first start on a large screen", {}, big, {510, 170, 1410, 870}},
      {"first start on a small screen", {}, small, {0, 0, 480, 640}},
      {"kept where it was", {{100, 50, 900, 650}, false, true}, big, {100, 50, 900, 650}},
      {"off the right and bottom edges", {{1500, 900, 2300, 1500}, false, true}, big, {1120, 440, 1920, 1040}},
      {"off the left and top edges", {{-400, -300, 400, 300}, false, true}, big, {0, 0, 800, 600}},
      {"stored on a large screen, now small", {{100, 50, 1300, 950}, false, true}, small, {0, 0, 480, 640}},
      {"too small to use", {{10, 10, 50, 40}, false, true}, big, {10, 10, 330, 250}},
      {"an empty stored rectangle", {{10, 10, 10, 10}, false, true}, big, {510, 170, 1410, 870}},
      {"a work area beside another screen", {{0, 0, 800, 600}, false, true}, {1920, 0, 3200, 1024},
       {1920, 0, 2720, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The work area's own origin counts, so a window stored at 0,0 is moved to 1920 when the area
    // begins there.
    const IntRect r = PlaceWindow(c.stored, c.area);
    EXPECT_EQ(r, c.expected) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

// A plain drop opens drawings, pictures and vector files. Ctrl adds only pictures and vector
// files. Extensions match in any case, and a name that is only "pdf" with no dot is refused.
TEST(DropAction, DrawingsOpenAndCtrlAddsPicturesAndVectorFiles) {
  struct Case {
    const char* path;
    DropAction plain;
    DropAction ctrl;
  };
  const Case cases[] = {
      {"/a/plan.pdf", DropAction::kOpen, DropAction::kRefuse},
      {"/a/plan.TPL", DropAction::kOpen, DropAction::kRefuse},
      {"/a/plan.dxf", DropAction::kOpen, DropAction::kImport},
      {"/a/plan.WMF", DropAction::kOpen, DropAction::kImport},
      {"/a/photo.jpeg", DropAction::kOpen, DropAction::kImport},
      {"/a/photo.PNG", DropAction::kOpen, DropAction::kImport},
      {"/a/notes.txt", DropAction::kRefuse, DropAction::kRefuse},
      {"/a/pdf", DropAction::kRefuse, DropAction::kRefuse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ChooseDropAction(c.path, false), c.plain);
    EXPECT_EQ(ChooseDropAction(c.path, true), c.ctrl);
  }
  // A PDF another program wrote is a drawing to add; ours holds pages.
  const std::string foreign = std::string(ZEL_TEST_DATA) + "/pdf_import/cairo_shapes.pdf";
  const std::string ours = std::string(ZEL_SOURCE_DIR) + "/examples/shapes.pdf";
  // The table's PDF paths do not exist, and with Ctrl they are refused. These real files show that
  // a PDF written by another program is imported instead, while a plain drop still opens it.
  EXPECT_EQ(ChooseDropAction(foreign, true), DropAction::kImport);
  EXPECT_EQ(ChooseDropAction(ours, true), DropAction::kRefuse);
  EXPECT_EQ(ChooseDropAction(foreign, false), DropAction::kOpen);
}

// Add puts a path first, moves a repeat to the front instead of listing it twice, ignores an empty
// path and keeps six entries. After 0 to 7 the list is 7,6,5,4,3,2, and adding 4 again gives
// 4,7,6,5,3,2.
TEST(RecentFiles, NewestFirstWithoutRepeatsAndKeptInTheSettings) {
  RecentFiles recent;
  for (int i = 0; i < 8; ++i) recent.Add("/d/" + std::to_string(i) + ".pdf");
  recent.Add("/d/4.pdf");
  recent.Add("");
  EXPECT_EQ(recent.paths(), (std::vector<std::string>{"/d/4.pdf", "/d/7.pdf", "/d/6.pdf", "/d/5.pdf", "/d/3.pdf",
                                                     "/d/2.pdf"}));
  testing::MemorySettings store;
  // The list is changed before Save, so the loaded list must match the current entries in the same
  // order.
  recent.Remove("/d/7.pdf");
  recent.Save(store);
  RecentFiles back;
  back.Load(store);
  EXPECT_EQ(back.paths(), recent.paths());
}

// An empty store gives an invalid placement. Corners left of and above the origin, as on a screen
// placed there, must survive the stored 32-bit words.
TEST(WindowPlacement, StoredAndReadBackIncludingNegativeCorners) {
  testing::MemorySettings store;
  EXPECT_FALSE(LoadWindowPlacement(store).valid);
  SaveWindowPlacement(store, {{-1200, -5, 300, 700}, true, true});
  const WindowPlacement back = LoadWindowPlacement(store);
  ASSERT_TRUE(back.valid);
  EXPECT_EQ(back.rect, (IntRect{-1200, -5, 300, 700}));
  EXPECT_TRUE(back.maximized);
  // A width word this large makes the whole placement invalid rather than giving a window of that
  // size.
  store.dwords["WindowWidth"] = 0xFFFFFFF0u;  // a damaged store
  EXPECT_FALSE(LoadWindowPlacement(store).valid);
}

}  // namespace
}  // namespace zel
