// The view's library commands: when "Send to Library..." is offered, the
// dialogs the host is asked for, and inserting an item as one paste.
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "docformat/pdf_test_util.h"
#include "library/library_store.h"
#include "model/shape.h"
#include "view/command_ids.h"
#include "view/fake_view_host.h"
#include "view/zel_view.h"

namespace zel {
namespace {

using testing::FakeDocument;
using testing::FakeViewHost;
using testing::MemorySettings;
using testing::TempDir;
using testing::WriteFileBytes;

std::unique_ptr<Shape> Box(float x0, float y0, float x1, float y1, int group = 0) {
  auto s = MakeRectangle(RectF{x0, x1, y0, y1});
  s->fillColor = MakeColor(0, 128, 255);
  s->groupId = group;
  s->UpdateBounds();
  return s;
}

class LibraryCommandsTest : public ::testing::Test {
 protected:
  LibraryCommandsTest() : view_(host_, settings_, unit_) {
    doc_.drawing().Add(Box(-400, -300, -200, -100, 1));
    doc_.drawing().Add(Box(0, 0, 100, 80, 1));
    host_.OpenView(view_, doc_);
  }
  bool Enabled(int id) {
    CommandUi ui;
    EXPECT_TRUE(view_.OnUpdateCommand(id, ui));
    return ui.enabled;
  }

  TempDir dir_;
  MemorySettings settings_;
  FakeViewHost host_;
  int32_t unit_ = kUnitMm;
  FakeDocument doc_;
  CZelView view_;
};

TEST_F(LibraryCommandsTest, SendToLibraryNeedsASelectionUnderTheSelectTool) {
  EXPECT_TRUE(Enabled(cmd::kLibrary));
  view_.OnCommand(cmd::kToolSelect);
  EXPECT_FALSE(Enabled(cmd::kSendToLibrary));  // nothing selected
  view_.OnCommand(cmd::kSendToLibrary);
  EXPECT_TRUE(host_.dialogs.empty());
  view_.selection() = {1};
  EXPECT_TRUE(Enabled(cmd::kSendToLibrary));
  view_.OnCommand(cmd::kSendToLibrary);
  view_.OnCommand(cmd::kLibrary);
  EXPECT_EQ(host_.dialogs, (std::vector<int>{cmd::kSendToLibrary, cmd::kLibrary}));
  view_.OnCommand(cmd::kToolRectangle);
  EXPECT_FALSE(Enabled(cmd::kSendToLibrary));
}

TEST_F(LibraryCommandsTest, AnInsertedItemIsOnePasteOfOneGroupAtTheTopLeft) {
  // The item: both boxes, stored as the dialog stores them.
  std::u16string message;
  ASSERT_TRUE(StoreItem(doc_.drawing(), {0, 1}, dir_ / "pair.ai", false, &message));
  view_.OnCommand(cmd::kToolRectangle);
  view_.OnPaint();
  // Where pixel (10, 10) is before the insert (a fit may follow it).
  const PointF topLeft = view_.viewport().fromScreen(IntPoint{10, 10});
  Drawing clipboard;
  ASSERT_TRUE(view_.InsertLibraryItem(dir_ / "pair.ai", clipboard));

  const Drawing& d = doc_.drawing();
  ASSERT_EQ(d.Count(), 4);
  EXPECT_EQ(clipboard.Count(), 2);
  EXPECT_EQ(view_.currentTool(), kSelectToolId);
  EXPECT_EQ(view_.selection(), (Selection{2, 3}));
  EXPECT_TRUE(doc_.IsModified());
  // One new group, apart from the existing one.
  EXPECT_EQ(d.GetShape(2)->groupId, d.GetShape(3)->groupId);
  EXPECT_NE(d.GetShape(2)->groupId, d.GetShape(0)->groupId);
  EXPECT_NE(d.GetShape(2)->groupId, 0);
  // Same shapes, moved together so the top-left corner sits at pixel (10, 10).
  EXPECT_NEAR(d.GetShape(2)->bounds.xmin, topLeft.x, 0.5f);
  EXPECT_NEAR(d.GetShape(2)->bounds.ymin, topLeft.y, 0.5f);
  EXPECT_NEAR(d.GetShape(3)->bounds.xmin - d.GetShape(2)->bounds.xmin, 400, 0.5f);
  EXPECT_NEAR(d.GetShape(3)->bounds.xmax - d.GetShape(3)->bounds.xmin, 100, 0.5f);
  // One undo step takes the whole insert away.
  EXPECT_EQ(view_.editor().UndoCount(), 1u);
  ASSERT_TRUE(view_.editor().Undo());
  EXPECT_EQ(d.Count(), 2);
  EXPECT_TRUE(host_.messages.empty());
}

TEST_F(LibraryCommandsTest, AFailedInsertKeepsTheClipboardAndSaysWhy) {
  WriteFileBytes(dir_ / "broken.ai", "%!PS-Adobe-3.0\ngarbage");
  Drawing clipboard;
  clipboard.Add(Box(0, 0, 10, 10));
  EXPECT_FALSE(view_.InsertLibraryItem(dir_ / "broken.ai", clipboard));
  EXPECT_FALSE(view_.InsertLibraryItem(dir_ / "missing.emf", clipboard));
  EXPECT_EQ(clipboard.Count(), 1);
  EXPECT_EQ(doc_.drawing().Count(), 2);
  EXPECT_EQ(view_.editor().UndoCount(), 0u);
  EXPECT_FALSE(doc_.IsModified());
  ASSERT_EQ(host_.messages.size(), 2u);
  EXPECT_FALSE(host_.messages[0].empty());
}

}  // namespace
}  // namespace zel
