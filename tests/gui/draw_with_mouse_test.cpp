// The editor on a real X server (Xvfb), used with the mouse: the rectangle
// and ellipse tools picked from the Tools menu by keyboard, each shape
// dragged out, the drawing saved with Ctrl+S; `zel --info` then lists both
// as closed paths where the drags put them. Xvfb, xdotool and ImageMagick's
// import are part of the build's dependencies; a missing one fails the test.
#include <gtest/gtest.h>

#include "gui/mouse_session.h"

namespace zel {
namespace {

using testing::ShapeField;

class DrawWithMouseTest : public testing::MouseSessionTest {
 protected:
  DrawWithMouseTest() : MouseSessionTest("/tmp/zel-draw-XXXXXX") {}
};

TEST_F(DrawWithMouseTest, RectangleAndEllipseDrawnWithTheMouseAreSaved) {
  if (server_ <= 0) return;
  OpenLineDrawing();
  if (HasFailure()) return;
  const IntPoint r0{300, 120}, r1{380, 170};
  const IntPoint e0{440, 150}, e1{520, 260};
  PickTool("r");
  Drag(r0, r1);
  PickTool("e");
  Drag(e0, e1);
  const std::string json = SaveAndInfoWith(2);
  ASSERT_FALSE(json.empty()) << "not saved with both shapes: " << Tool({ZEL_PROGRAM, "--info", file_});
  const float pixel = Pixel();
  struct Expected {
    int index;
    IntPoint a, b;
  };
  for (const Expected& e : {Expected{1, r0, r1}, Expected{2, e0, e1}}) {
    SCOPED_TRACE(e.index);
    EXPECT_EQ(ShapeField(json, e.index, "contours"), 1.0);
    EXPECT_EQ(ShapeField(json, e.index, "nodes"), 5.0);  // closed: the first node repeats
    EXPECT_NEAR(ShapeField(json, e.index, "xmin"), vp_.fromScreenX(e.a.x), pixel);
    EXPECT_NEAR(ShapeField(json, e.index, "xmax"), vp_.fromScreenX(e.b.x), pixel);
    EXPECT_NEAR(ShapeField(json, e.index, "ymin"), vp_.fromScreenY(e.a.y), pixel);
    EXPECT_NEAR(ShapeField(json, e.index, "ymax"), vp_.fromScreenY(e.b.y), pixel);
  }

  const std::optional<int> status = QuitWithCtrlQ();
  ASSERT_TRUE(status.has_value()) << "zel did not end after Ctrl+Q";
  EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace zel
