// The view's commands in sequences: the history's enable rules, the desktop
// clipboard beside the program's own, the colour pick, the
// wheel, the popups of tool buttons, help, and which commands mark the
// document modified.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "docformat/pdf_writer.h"
#include "model/drawing.h"
#include "model/shape.h"
#include "view/command_ids.h"
#include "view/tool_fixture.h"

namespace zel {
namespace {

using testing::ToolTest;

class CommandFlows : public ToolTest {
 protected:
  bool Enabled(int id) {
    CommandUi ui;
    EXPECT_TRUE(view->OnUpdateCommand(id, ui));
    return ui.enabled;
  }
};

TEST_F(CommandFlows, UndoAndRedoFollowTheHistoryAndAnEditAfterUndoDropsRedo) {
  AddRect(20, 20, 60, 40);
  AddRect(100, 100, 140, 140);
  EXPECT_FALSE(Enabled(cmd::kUndo));
  EXPECT_FALSE(Enabled(cmd::kRedo));
  view->OnCommand(cmd::kSelectAll);
  view->OnCommand(cmd::kGroup);
  EXPECT_TRUE(Enabled(cmd::kUndo));
  view->OnCommand(cmd::kDelete);
  EXPECT_EQ(drawing().Count(), 0);
  const int waits = host.waitCursorShown;
  doc.SetModifiedFlag(false);
  view->OnCommand(cmd::kUndo);
  EXPECT_EQ(drawing().Count(), 2);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_GT(host.waitCursorShown, waits);
  EXPECT_EQ(host.waitCursorDepth, 0);
  EXPECT_TRUE(Enabled(cmd::kRedo));
  view->OnCommand(cmd::kUndo);  // the group
  EXPECT_EQ(shape(0).groupId, 0);
  view->OnCommand(cmd::kRedo);
  EXPECT_EQ(shape(0).groupId, 1);
  EXPECT_TRUE(Enabled(cmd::kRedo));
  view->OnCommand(cmd::kSelectAll);
  view->OnCommand(cmd::kAlignTop);
  EXPECT_FALSE(Enabled(cmd::kRedo));
}

TEST_F(CommandFlows, UndoOfAPageStepShowsThePageItLeaves) {
  AddRect(20, 20, 60, 40);
  view->OnCommand(cmd::kAddPage);
  EXPECT_EQ(host.pageIndicator, "2/2");
  AddRect(30, 30, 50, 50);
  drawing().GetShape(1)->pageIndex = 1;
  view->OnCommand(cmd::kToolRectangle);
  Drag({100, 100}, {150, 140});
  ASSERT_EQ(drawing().Count(), 3);
  EXPECT_EQ(shape(2).pageIndex, 1);
  view->OnCommand(cmd::kUndo);  // the rectangle
  view->OnCommand(cmd::kUndo);  // the page
  EXPECT_EQ(drawing().PageCount(), 1);
  EXPECT_EQ(view->currentPage(), 0);
  EXPECT_EQ(host.pageIndicator, "1/1");
  // The rectangle tool keeps no selection.
  EXPECT_TRUE(view->selection().empty());
}

TEST_F(CommandFlows, CopyOffersTheShapesToOtherProgramsAndPasteTakesTheNewerClipboard) {
  AddRect(20, 20, 60, 40);
  view->OnCommand(cmd::kSelectAll);
  view->OnCommand(cmd::kCopy);
  ASSERT_EQ(host.desktopOffers.size(), 1u);
  EXPECT_EQ(host.desktopOffers[0].Count(), 1);

  // Another program copied two shapes after that: Paste takes them, and the
  // program's own clipboard keeps what was copied here.
  host.desktop.Add(MakeEllipse(RectF{0, 50, 0, 30}));
  host.desktop.Add(MakeEllipse(RectF{60, 90, 0, 30}));
  host.desktopNewer = true;
  view->OnCommand(cmd::kPaste);
  ASSERT_EQ(drawing().Count(), 3);
  EXPECT_EQ(view->selection(), (Selection{1, 2}));
  EXPECT_EQ(view->clipboard().Count(), 1);

  // Copied here again: the program's own copy is the newer one.
  host.desktopNewer = false;
  view->OnCommand(cmd::kPaste);
  EXPECT_EQ(drawing().Count(), 4);
  EXPECT_EQ(view->selection(), Selection{3});
}

TEST_F(CommandFlows, PasteIsOfferedForAnotherProgramsCopyAlone) {
  EXPECT_FALSE(Enabled(cmd::kPaste));
  host.desktop.Add(MakeRectangle(RectF{0, 40, 0, 40}));
  EXPECT_TRUE(Enabled(cmd::kPaste));
  view->OnCommand(cmd::kPaste);
  EXPECT_EQ(drawing().Count(), 1);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(CommandFlows, PasteLargerThanTheWindowFitsTheView) {
  AddRect(0, 0, 2000, 2000);
  view->OnCommand(cmd::kSelectAll);
  view->OnCommand(cmd::kCopy);
  const float scale = view->viewport().getScale();
  view->OnCommand(cmd::kPaste);
  EXPECT_LT(view->viewport().getScale(), scale);
  // A small one stays where it lands, without a fit.
  AddRect(20, 20, 30, 30);
  view->selection() = {2};
  view->OnCommand(cmd::kCopy);
  const float fitted = view->viewport().getScale();
  view->OnCommand(cmd::kPaste);
  EXPECT_EQ(view->viewport().getScale(), fitted);
}

TEST_F(CommandFlows, ColorPickTakesTheTappedPixelInsteadOfStartingATool) {
  const int a = AddRect(20, 20, 60, 40);
  drawing().GetShape(a)->fillColor = 0x2040C0;
  Repaint();
  // Nothing selected: the fill for new shapes, switched on.
  view->style().brushStyle = kBrushNull;
  view->OnCommand(cmd::kToolRectangle);
  view->OnCommand(cmd::kPickFillColor);
  Tap({40, 30});
  EXPECT_EQ(view->style().fillColor, 0x2040C0u);
  EXPECT_EQ(view->style().brushStyle, kBrushSolid);
  EXPECT_EQ(view->pickMode(), 0);
  EXPECT_EQ(drawing().Count(), 1);
  EXPECT_FALSE(doc.IsModified());

  // With a selection: the selected path takes the colour of a tapped spot
  // as its line colour.
  const int b = AddRect(100, 100, 140, 140);
  view->OnCommand(cmd::kToolSelect);
  view->selection() = {b};
  view->ResyncSelection();
  view->OnCommand(cmd::kPickLineColor);
  Tap({40, 30});
  EXPECT_EQ(shape(b).path()->penColor, 0x2040C0u);
  EXPECT_EQ(view->selection(), Selection{b});
  EXPECT_TRUE(doc.IsModified());
  ASSERT_TRUE(view->editor().Undo());
  EXPECT_NE(shape(b).path()->penColor, 0x2040C0u);
}

TEST_F(CommandFlows, CtrlWheelZoomsAboutThePointerAndTheWheelScrolls) {
  const IntPoint pointer{70, 50};
  const PointF under = view->viewport().fromScreen(pointer);
  view->OnWheel(120, 120, kStylusControl, pointer);
  EXPECT_NEAR(view->viewport().getScale(), 1.25f, 1e-4f);
  const PointF still = view->viewport().fromScreen(pointer);
  EXPECT_NEAR(still.x, under.x, 1.0f);
  EXPECT_NEAR(still.y, under.y, 1.0f);
  view->OnWheel(-240, 120, kStylusControl, pointer);
  EXPECT_NEAR(view->viewport().getScale(), 1.25f / 1.5625f, 1e-4f);

  // Half a notch does nothing until the other half comes.
  const int anchorY = view->viewport().anchorY();
  view->OnWheel(60, 120, 0, pointer);
  EXPECT_EQ(view->viewport().anchorY(), anchorY);
  view->OnWheel(60, 120, 0, pointer);
  EXPECT_GT(view->viewport().anchorY(), anchorY);  // up: the drawing moves down
  const int anchorX = view->viewport().anchorX();
  view->OnWheel(-120, 120, kStylusShift, pointer);
  EXPECT_LT(view->viewport().anchorX(), anchorX);
}

TEST_F(CommandFlows, ToolButtonPopupsHelpAndDialogs) {
  view->OnCommand(cmd::kToolZoom);
  EXPECT_EQ(view->currentTool(), kZoomToolId);
  EXPECT_EQ(host.popupButton, cmd::kToolZoom);
  ASSERT_EQ(host.popup.size(), 7u);
  EXPECT_EQ(host.popup[4].command, cmd::kFitPage);
  EXPECT_EQ(host.popup[3].command, 0);  // separator

  view->OnCommand(cmd::kPagePopup);
  ASSERT_EQ(host.popup.size(), 6u);
  EXPECT_EQ(host.popup[5].label, u"Delete Page");

  view->style().textType = kTextParagraph;
  view->OnCommand(cmd::kTextType);
  ASSERT_EQ(host.popup.size(), 2u);
  EXPECT_FALSE(host.popup[0].checked);
  EXPECT_TRUE(host.popup[1].checked);

  view->OnCommand(cmd::kHelp);
  EXPECT_EQ(host.helpShown, 1);
  view->OnCommand(cmd::kSettings);
  EXPECT_EQ(host.dialogs.back(), cmd::kSettings);
}

// Style, colour, text and page commands change the document like any other
// edit: they mark it modified, so that leaving the program asks to save a
// recoloured shape or an added page.
TEST_F(CommandFlows, RecolouringAndAddingAPageMarkTheDocumentModified) {
  AddRect(20, 20, 60, 40);
  view->OnCommand(cmd::kSelectAll);
  view->OnCommand(cmd::kWidthThick);
  EXPECT_TRUE(doc.IsModified());

  doc.SetModifiedFlag(false);
  view->OnCommand(cmd::kAddPage);
  EXPECT_TRUE(doc.IsModified());

  // Moving between pages changes nothing.
  doc.SetModifiedFlag(false);
  view->OnCommand(cmd::kFirstPage);
  EXPECT_EQ(host.pageIndicator, "1/2");
  EXPECT_FALSE(doc.IsModified());
}

}  // namespace
}  // namespace zel
