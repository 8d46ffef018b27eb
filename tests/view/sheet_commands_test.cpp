// The view's way to the sheets: a double tap on the selection posts
// Properties, which asks the window for the properties sheet; Settings asks
// for the settings sheet; without a selection Properties opens nothing.
#include <gtest/gtest.h>

#include "view/sheets/color_page_model.h"
#include "view/sheets/view_target.h"
#include "view/tool_fixture.h"

namespace zel {
namespace {

using testing::ToolTest;

class SheetCommandsTest : public ToolTest {};

TEST_F(SheetCommandsTest, DoubleTapOpensPropertiesOverTheSelection) {
  AddRect(20, 20, 60, 40);
  view->OnCommand(cmd::kToolSelect);
  Tap({40, 30});
  ASSERT_EQ(view->selection(), (Selection{0}));
  view->OnDoubleTap(0, {40, 30});
  host.dialogAnswer = true;
  host.RunPosted(*view);
  ASSERT_EQ(host.dialogs, (std::vector<int>{cmd::kProperties}));

  // What the window's sheet sees of the view, and what it writes back.
  const SheetTarget target = MakeSheetTarget(*view, kSheetProperties);
  EXPECT_EQ(target.selection, (Selection{0}));
  ColorPageModel page;
  page.Load(target, kColorModelRgb);
  page.PickColor(0x123456);
  ASSERT_TRUE(page.Apply(target));
  EXPECT_EQ(shape(0).fillColor, 0x123456u);
  EXPECT_TRUE(doc.IsModified());
  ASSERT_TRUE(view->editor().Undo());
  EXPECT_NE(shape(0).fillColor, 0x123456u);
}

TEST_F(SheetCommandsTest, PropertiesNeedASelectionAndSettingsAlwaysOpen) {
  view->OnCommand(cmd::kToolSelect);
  EXPECT_TRUE(view->OnCommand(cmd::kProperties));
  EXPECT_TRUE(host.dialogs.empty());
  EXPECT_TRUE(view->OnCommand(cmd::kSettings));
  EXPECT_EQ(host.dialogs, (std::vector<int>{cmd::kSettings}));
  // The text mode edits the style for the new text, never the selection.
  AddRect(20, 20, 60, 40);
  Tap({40, 30});
  EXPECT_TRUE(MakeSheetTarget(*view, kSheetText).selection.empty());
}

}  // namespace
}  // namespace zel
