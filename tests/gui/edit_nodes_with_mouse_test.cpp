// The editor on a real X server (Xvfb), its nodes edited with the mouse: a
// Bezier path placed with the Bezier tool, the Shape tool picked from the
// Tools menu, a node dragged, turned into a cusp from the popup menu a
// right-button press opens, its out-handle dragged (the in-handle stays, as
// a cusp's does), and the drawing saved with Ctrl+S. `zel --info` shows the
// moved node in the path's bounds, and the file read back holds the cusp.
#include <gtest/gtest.h>

#include "docformat/pdf_reader.h"
#include "gui/mouse_session.h"

namespace zel {
namespace {

using testing::ShapeField;

class EditNodesWithMouseTest : public testing::MouseSessionTest {
 protected:
  EditNodesWithMouseTest() : MouseSessionTest("/tmp/zel-nodes-XXXXXX") {}
};

TEST_F(EditNodesWithMouseTest, NodeDraggedAndMadeACuspIsSaved) {
  if (server_ <= 0) return;
  OpenLineDrawing();
  if (HasFailure()) return;

  // A: a corner; B: a smooth node pulled out 40 pixels to the right; C: a corner.
  const IntPoint a{200, 200}, b{300, 150}, c{400, 250};
  PickTool("b");
  Tap(a);
  Drag(b, IntPoint{b.x + 40, b.y});
  Tap(c);
  // Leaving the Bezier tool adds the path; the Shape tool edits it.
  PickTool("h");
  Tap(b);
  const IntPoint moved{300, 120};
  Drag(b, moved);
  // The right button opens the node popup at once: Line, Cusp, ...
  MoveTo(moved);
  Tool({"xdotool", "click", "3", "sleep", "0.5", "key", "Down", "sleep", "0.2", "key", "Down", "sleep", "0.2", "key",
        "Return", "sleep", "0.5"});
  // A cusp's in-handle stays where it is when the out-handle moves.
  const IntPoint out{340, 170};
  Drag(IntPoint{moved.x + 40, moved.y}, out);
  const std::string json = SaveAndInfoWith(1);
  ASSERT_FALSE(json.empty()) << "not saved with the path: " << Tool({ZEL_PROGRAM, "--info", file_});
  const float pixel = Pixel();
  EXPECT_EQ(ShapeField(json, 1, "nodes"), 4.0);  // A, B, C and A again: closed
  // B moved up from y 150 to 120 and is the path's top.
  EXPECT_NEAR(ShapeField(json, 1, "ymin"), vp_.fromScreenY(moved.y), pixel);
  EXPECT_NEAR(ShapeField(json, 1, "xmin"), vp_.fromScreenX(a.x), pixel);
  EXPECT_NEAR(ShapeField(json, 1, "xmax"), vp_.fromScreenX(c.x), pixel);
  EXPECT_NEAR(ShapeField(json, 1, "ymax"), vp_.fromScreenY(c.y), pixel);

  Drawing saved;
  ASSERT_TRUE(LoadPdf(file_, saved));
  ASSERT_EQ(saved.Count(), 2);
  const SubPath& nodes = saved.GetShape(1)->path()->subPaths.at(0);
  ASSERT_EQ(nodes.size(), 4u);
  const PathNode& node = nodes[1];
  EXPECT_EQ(node.flags & kNodeCusp, kNodeCusp);
  EXPECT_NEAR(node.anchor.x, vp_.fromScreenX(moved.x), pixel);
  EXPECT_NEAR(node.anchor.y, vp_.fromScreenY(moved.y), pixel);
  EXPECT_NEAR(node.in.x, vp_.fromScreenX(moved.x - 40), pixel);
  EXPECT_NEAR(node.in.y, vp_.fromScreenY(moved.y), pixel);
  EXPECT_NEAR(node.out.x, vp_.fromScreenX(out.x), pixel);
  EXPECT_NEAR(node.out.y, vp_.fromScreenY(out.y), pixel);

  const std::optional<int> status = QuitWithCtrlQ();
  ASSERT_TRUE(status.has_value()) << "zel did not end after Ctrl+Q";
  EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace zel
