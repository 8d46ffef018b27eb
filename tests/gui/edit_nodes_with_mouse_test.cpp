// The editor on a real X server (Xvfb), its nodes edited with the mouse: a
// Bezier path placed with the Bezier tool, the Shape tool picked from the
// Tools menu, a node dragged, turned into a cusp from the popup menu a
// right-button press opens, its out-handle dragged (the in-handle stays, as
// a cusp's does), and the drawing saved with Ctrl+S. `zel --info` shows the
// moved node in the path's bounds, and the file read back holds the cusp.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "docformat/pdf_reader.h"
#include "docformat/pdf_writer.h"
#include "gui/x_server_fixture.h"
#include "interchange/file_dispatch.h"
#include "model/drawing.h"
#include "model/shape.h"
#include "render/page_paint.h"
#include "view/fake_view_host.h"
#include "view/zel_view.h"

namespace zel {
namespace {

using namespace std::chrono_literals;
using testing::ReadPpm;
using testing::ShapeField;
using testing::Screen;
using testing::Spawn;
using testing::Spawned;

class EditNodesWithMouseTest : public testing::XServerTest {
 protected:
  EditNodesWithMouseTest() : XServerTest("/tmp/zel-nodes-XXXXXX") {}
};

TEST_F(EditNodesWithMouseTest, NodeDraggedAndMadeACuspIsSaved) {
  if (server_ <= 0) return;
  const std::string file = dir_ + "/drawing.pdf";
  {
    Drawing d;
    d.SetPageSize(1480, 2100);
    auto line = std::make_unique<Shape>(KindPath);
    line->path()->subPaths.push_back(SubPath{PathNode{{-500, -700}, {-500, -700}, {-500, -700}, 0},
                                             PathNode{{500, 700}, {500, 700}, {500, 700}, 0}});
    line->path()->brushStyle = kBrushNull;
    line->UpdateBounds();
    d.Add(std::move(line));
    ASSERT_TRUE(SavePdf(file, d));
  }
  const std::string window = StartEditor({ZEL_PROGRAM, file}, "^drawing\\.pdf - Orvane Draw 3$");
  ASSERT_FALSE(window.empty());
  const testing::WindowGeometry frame = Geometry(window);
  ASSERT_GT(frame.width, 100);

  // The view lies between the bars along the top and the toolbar along the
  // bottom; the fitted page leaves the background colour down its left edge.
  const IntRect client = WaitForView(frame);
  ASSERT_GT(client.bottom - client.top, 100) << "the view never showed; screenshot in " << dir_;

  // The same view headless, for the mapping of the window's pixels.
  Viewport vp;
  {
    testing::MemorySettings store;
    testing::FakeViewHost host;
    host.client = {0, 0, client.right - client.left, client.bottom - client.top};
    testing::FakeDocument doc;
    ASSERT_TRUE(ImportFile(doc.drawing(), file));
    int32_t unit = 2;
    CZelView view(host, store, unit);
    host.OpenView(view, doc);
    vp = view.viewport();
  }

  const auto sx = [&](int x) { return std::to_string(client.left + x); };
  const auto sy = [&](int y) { return std::to_string(client.top + y); };
  // "mousemove --sync" waits for the pointer to move, so the pointer first
  // steps beside the place: it may already be there.
  const auto moveTo = [&](IntPoint p) {
    Tool({"xdotool", "mousemove", sx(p.x + 1), sy(p.y + 1), "mousemove", "--sync", sx(p.x), sy(p.y)});
  };
  const auto drag = [&](IntPoint from, IntPoint to) {
    const IntPoint mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
    moveTo(from);
    Tool({"xdotool", "mousedown", "1", "sleep", "0.1",
          "mousemove", sx(mid.x), sy(mid.y), "sleep", "0.1", "mousemove", sx(to.x), sy(to.y), "sleep", "0.1",
          "mouseup", "1", "sleep", "0.3"});
  };
  const auto tap = [&](IntPoint p) {
    moveTo(p);
    Tool({"xdotool", "click", "1", "sleep", "0.3"});
  };
  const auto pickTool = [&](const char* mnemonic) {
    Tool({"xdotool", "windowfocus", "--sync", window});
    Tool({"xdotool", "key", "--clearmodifiers", "alt+t", "sleep", "0.3", "key", mnemonic, "sleep", "0.3"});
  };

  // A: a corner; B: a smooth node pulled out 40 pixels to the right; C: a corner.
  const IntPoint a{200, 200}, b{300, 150}, c{400, 250};
  pickTool("b");
  tap(a);
  drag(b, IntPoint{b.x + 40, b.y});
  tap(c);
  // Leaving the Bezier tool adds the path; the Shape tool edits it.
  pickTool("h");
  tap(b);
  const IntPoint moved{300, 120};
  drag(b, moved);
  // The right button opens the node popup at once: Line, Cusp, ...
  moveTo(moved);
  Tool({"xdotool", "click", "3", "sleep", "0.5", "key", "Down",
        "sleep", "0.2", "key", "Down", "sleep", "0.2", "key", "Return", "sleep", "0.5"});
  // A cusp's in-handle stays where it is when the out-handle moves.
  const IntPoint out{340, 170};
  drag(IntPoint{moved.x + 40, moved.y}, out);
  Tool({"xdotool", "key", "--clearmodifiers", "ctrl+s"});
  if (HasFailure()) return;

  std::string json;
  for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(200ms)) {
    json = Tool({ZEL_PROGRAM, "--info", file});
    if (json.find("\"index\":1,") != std::string::npos) break;
  }
  ASSERT_NE(json.find("\"index\":1,"), std::string::npos) << "not saved with the path: " << json;
  const float pixel = 1.01f / vp.getScale();
  EXPECT_EQ(ShapeField(json, 1, "nodes"), 4.0);  // A, B, C and A again: closed
  // B moved up from y 150 to 120 and is the path's top.
  EXPECT_NEAR(ShapeField(json, 1, "ymin"), vp.fromScreenY(moved.y), pixel);
  EXPECT_NEAR(ShapeField(json, 1, "xmin"), vp.fromScreenX(a.x), pixel);
  EXPECT_NEAR(ShapeField(json, 1, "xmax"), vp.fromScreenX(c.x), pixel);
  EXPECT_NEAR(ShapeField(json, 1, "ymax"), vp.fromScreenY(c.y), pixel);

  Drawing saved;
  ASSERT_TRUE(LoadPdf(file, saved));
  ASSERT_EQ(saved.Count(), 2);
  const SubPath& nodes = saved.GetShape(1)->path()->subPaths.at(0);
  ASSERT_EQ(nodes.size(), 4u);
  const PathNode& node = nodes[1];
  EXPECT_EQ(node.flags & kNodeCusp, kNodeCusp);
  EXPECT_NEAR(node.anchor.x, vp.fromScreenX(moved.x), pixel);
  EXPECT_NEAR(node.anchor.y, vp.fromScreenY(moved.y), pixel);
  EXPECT_NEAR(node.in.x, vp.fromScreenX(moved.x - 40), pixel);
  EXPECT_NEAR(node.in.y, vp.fromScreenY(moved.y), pixel);
  EXPECT_NEAR(node.out.x, vp.fromScreenX(out.x), pixel);
  EXPECT_NEAR(node.out.y, vp.fromScreenY(out.y), pixel);

  const std::optional<int> status = QuitWithCtrlQ();
  ASSERT_TRUE(status.has_value()) << "zel did not end after Ctrl+Q";
  EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace zel
