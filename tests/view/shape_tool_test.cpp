// The Shape tool driven with the stylus through the recording host: picking
// paths and nodes, dragging anchors and handles of every node kind, every
// node command (from the menus and from the popup a held press opens),
// each one undo step; and the tool's copy kept in step with the drawing
// when an undo, a redo or a command replaces, removes or reorders shapes.
#include "view/shape_tool.h"

#include <cmath>
#include <functional>
#include <memory>

#include "model/node_edit.h"
#include "view/tool_fixture.h"

namespace zel::testing {
namespace {

// Pixel (x, y) shows drawing point (x - 120, y - 134).
IntPoint Px(PointF p) { return IntPoint{RoundToInt(p.x) + 120, RoundToInt(p.y) + 134}; }

PathNode Corner(float x, float y) { return PathNode{{x, y}, {x, y}, {x, y}, 0}; }

SubPath Rect(float x0, float y0, float x1, float y1) {
  return {Corner(x0, y0), Corner(x1, y0), Corner(x1, y1), Corner(x0, y1), Corner(x0, y0)};
}

// Equal nodes; the history's records keep coordinates to far better than 1e-4.
bool Same(const SubPath& a, const SubPath& b) {
  const auto near = [](PointF p, PointF q) { return std::abs(p.x - q.x) < 1e-4f && std::abs(p.y - q.y) < 1e-4f; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const PathNode &p = a[i], &q = b[i];
    if (!near(p.in, q.in) || !near(p.anchor, q.anchor) || !near(p.out, q.out) || p.flags != q.flags) return false;
  }
  return true;
}

class ShapeToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    view->preferences().snapSpacing = 0.0f;
  }

  int AddPath(SubPath nodes, int32_t brush = kBrushNull) {
    auto s = std::make_unique<Shape>(KindPath);
    s->path()->subPaths.push_back(std::move(nodes));
    s->path()->brushStyle = brush;
    s->UpdateBounds();
    drawing().Add(std::move(s));
    return drawing().Count() - 1;
  }
  ShapeTool& tool() { return *static_cast<ShapeTool*>(view->GetTool(kShapeToolId)); }
  const SubPath& contour(int shape) { return drawing().GetShape(shape)->path()->subPaths.at(0); }
  void Edit(int shape) {
    view->selection().assign(1, shape);
    view->OnCommand(cmd::kToolShape);
    ASSERT_EQ(tool().editedShape(), shape);
  }
  bool Enabled(int id) {
    CommandUi ui;
    EXPECT_TRUE(view->OnUpdateCommand(id, ui));
    return ui.enabled;
  }
  // One undo step since `steps`: undo gives `before` back, redo `after`,
  // and the tool's copy follows both.
  void ExpectOneUndoStep(size_t steps, int shape, const SubPath& before, const SubPath& after) {
    EXPECT_EQ(view->editor().UndoCount(), steps + 1);
    ASSERT_TRUE(view->editor().Undo());
    view->DrawingChanged();
    EXPECT_TRUE(Same(contour(shape), before));
    EXPECT_TRUE(Same(tool().nodes(), before));
    ASSERT_TRUE(view->editor().Redo());
    view->DrawingChanged();
    EXPECT_TRUE(Same(contour(shape), after));
    EXPECT_TRUE(Same(tool().nodes(), after));
  }
};

TEST_F(ShapeToolTest, PicksPathsContoursAndNodes) {
  const int line = AddPath({Corner(-60, -60), Corner(-60, 40)});
  const int rect = AddPath(Rect(20, -40, 100, 40));
  // Activation edits the one selected path.
  Edit(line);
  EXPECT_EQ(tool().nodes().size(), 2u);
  // A tap on another path edits it and takes no capture.
  view->OnStylusDown(0, Px({100, 0}));
  EXPECT_FALSE(host.captured);
  view->OnStylusUp(0, Px({100, 0}));
  EXPECT_EQ(tool().editedShape(), rect);
  EXPECT_EQ(view->selection(), Selection{rect});

  // A tap 10 pixels left of a node's anchor hits it; 11 pixels does not.
  Tap(Px({10, -40}));
  EXPECT_EQ(tool().selectedNode(), 0);
  Tap(Px({89, -40}));
  EXPECT_EQ(tool().selectedNode(), 0);
  Tap(Px({90, -40}));
  EXPECT_EQ(tool().selectedNode(), 1);
  // The closing node is node 0.
  Tap(Px({20, -40}));
  EXPECT_EQ(tool().selectedNode(), 0);
  EXPECT_EQ(tool().nodes().size(), 5u);
  // A tap on another contour of the same path edits that contour.
  auto two = std::make_unique<Shape>(KindPath);
  two->path()->subPaths = {{Corner(-100, 80), Corner(-20, 80)}, {Corner(-100, 110), Corner(-20, 110)}};
  two->path()->brushStyle = kBrushNull;
  two->UpdateBounds();
  drawing().Add(std::move(two));
  Tap(Px({-60, 80}));
  EXPECT_EQ(tool().editedShape(), 2);
  EXPECT_EQ(tool().editedContour(), 0);
  Tap(Px({-60, 110}));
  EXPECT_EQ(tool().editedShape(), 2);
  EXPECT_EQ(tool().editedContour(), 1);
  ExpectPoint(tool().nodes()[0].anchor, {-100, 110});
  // A tap on empty space ends the edit; nothing was written.
  Tap(Px({100, 120}));
  EXPECT_EQ(tool().editedShape(), -1);
  EXPECT_EQ(view->editor().UndoCount(), 0u);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(ShapeToolTest, DraggingAnchorsAndHandlesOfEveryNodeKind) {
  enum Grab { kAnchor, kIn, kOut, kPreviousOut };
  struct Case {
    const char* name;
    PathNode middle;
    Grab grab;
    PointF to;
    PathNode expected;  // the node dragged (the previous one for kPreviousOut)
  };
  const PathNode symmetrical{{-20, 0}, {0, 0}, {20, 0}, 0};
  const PathNode smooth{{-20, 0}, {0, 0}, {10, 0}, 0};
  const PathNode cusp{{-20, 0}, {0, 0}, {20, -10}, kNodeCusp};
  const Case cases[] = {
      // A line node's handles lie on its anchor: a press there drags the anchor.
      {"line anchor", Corner(0, 0), kAnchor, {10, 20}, Corner(10, 20)},
      {"cusp anchor", cusp, kAnchor, {10, 20}, PathNode{{-10, 20}, {10, 20}, {30, 10}, kNodeCusp}},
      {"cusp in", cusp, kIn, {-20, -30}, PathNode{{-20, -30}, {0, 0}, {20, -10}, kNodeCusp}},
      {"cusp out", cusp, kOut, {30, 30}, PathNode{{-20, 0}, {0, 0}, {30, 30}, kNodeCusp}},
      {"smooth in", smooth, kIn, {0, -20}, PathNode{{0, -20}, {0, 0}, {0, 10}, 0}},
      {"smooth out", smooth, kOut, {0, 30}, PathNode{{0, -20}, {0, 0}, {0, 30}, 0}},
      {"symmetrical in", symmetrical, kIn, {0, -30}, PathNode{{0, -30}, {0, 0}, {0, 30}, 0}},
      {"symmetrical out", symmetrical, kOut, {30, 10}, PathNode{{-30, -10}, {0, 0}, {30, 10}, 0}},
      // The previous node's out-handle: that node becomes the selected one.
      {"previous out", symmetrical, kPreviousOut, {-60, 30}, PathNode{{-100, -30}, {-80, 0}, {-60, 30}, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drawing().RemoveAll();
    const PathNode first{{-100, 0}, {-80, 0}, {-60, 0}, 0};
    const SubPath before{first, c.middle, Corner(80, 0)};
    const int shape = AddPath(before);
    view->ActivateTool(kPanToolId);
    Edit(shape);
    view->editor().ClearHistory();
    Tap(Px({0, 0}));
    ASSERT_EQ(tool().selectedNode(), 1);
    const PointF from = c.grab == kAnchor ? c.middle.anchor
                        : c.grab == kIn   ? c.middle.in
                        : c.grab == kOut  ? c.middle.out
                                          : first.out;
    Drag(Px(from), Px(c.to));
    const int dragged = c.grab == kPreviousOut ? 0 : 1;
    EXPECT_EQ(tool().selectedNode(), dragged);
    const PathNode& got = contour(shape)[size_t(dragged)];
    ExpectPoint(got.in, c.expected.in, 1e-3f);
    ExpectPoint(got.anchor, c.expected.anchor, 1e-3f);
    ExpectPoint(got.out, c.expected.out, 1e-3f);
    EXPECT_EQ(got.flags, c.expected.flags);
    EXPECT_TRUE(doc.IsModified());
    SubPath after = contour(shape);
    ExpectOneUndoStep(0, shape, before, after);
  }
}

TEST_F(ShapeToolTest, ReleasingWherePressedChangesNothing) {
  const int shape = AddPath({Corner(-80, 0), PathNode{{-20, 0}, {0, 0}, {20, 0}, 0}, Corner(80, 0)});
  Edit(shape);
  Tap(Px({0, 0}));
  Stroke({Px({20, 0}), Px({40, 40}), Px({20, 0})});
  EXPECT_EQ(view->editor().UndoCount(), 0u);
  ExpectPoint(contour(shape)[1].out, {20, 0});
  ExpectPoint(tool().workingNode().out, {20, 0});
}

TEST_F(ShapeToolTest, NodeCommandsEachMakeOneUndoStep) {
  struct Case {
    const char* name;
    SubPath nodes;
    PointF press;
    int command;
    std::function<void(const SubPath&, const Shape&)> check;
  };
  const PathNode corner = Corner(0, -50);
  const SubPath wedge{Corner(-100, 0), corner, Corner(100, 0)};
  const Case cases[] = {
      {"line", {Corner(-100, 0), PathNode{{-30, -40}, {0, -50}, {40, -60}, kNodeCusp}, Corner(100, 0)}, {0, -50},
       cmd::kNodeLine,
       [](const SubPath& n, const Shape&) {
         EXPECT_TRUE(HasNoHandles(n[1]));
         EXPECT_EQ(n[1].flags, 0);
       }},
      {"cusp", wedge, {0, -50}, cmd::kNodeCusp,
       [](const SubPath& n, const Shape&) { EXPECT_EQ(KindOf(n[1]), NodeKind::kCusp); }},
      {"smooth", wedge, {0, -50}, cmd::kNodeSmooth,
       [](const SubPath& n, const Shape&) {
         EXPECT_NEAR(n[1].in.y, -50.0f, 1e-3f);
         EXPECT_NEAR(n[1].out.x - n[1].anchor.x, 0.35f * std::hypot(100.0f, 50.0f), 1e-2f);
       }},
      {"symmetrical", {Corner(-100, 0), corner, Corner(40, -50)}, {0, -50}, cmd::kNodeSymmetrical,
       [](const SubPath& n, const Shape&) {
         EXPECT_EQ(KindOf(n[1]), NodeKind::kSymmetrical);
         const float average = (0.35f * std::hypot(100.0f, 50.0f) + 14.0f) / 2;
         EXPECT_NEAR(std::hypot(n[1].out.x - n[1].anchor.x, n[1].out.y - n[1].anchor.y), average, 1e-2f);
       }},
      {"add point", wedge, {50, -25}, cmd::kNodeAddPoint,
       [](const SubPath& n, const Shape&) {
         ASSERT_EQ(n.size(), 4u);
         ExpectPoint(n[2].anchor, {50, -25}, 1.0f);
       }},
      {"delete point", wedge, {0, -50}, cmd::kNodeDeletePoint,
       [](const SubPath& n, const Shape&) {
         ASSERT_EQ(n.size(), 2u);
         ExpectPoint(n[1].anchor, {100, 0});
       }},
      {"split at a corner", Rect(-60, -40, 60, 40), {60, 40}, cmd::kNodeSplitCurve,
       [](const SubPath& n, const Shape& s) {
         ASSERT_EQ(n.size(), 5u);
         EXPECT_FALSE(IsClosed(n));
         ExpectPoint(n.front().anchor, {60, 40});
         ExpectPoint(n.back().anchor, {60, 40}, 0.05f);
         EXPECT_EQ(s.path()->brushStyle, kBrushNull);
       }},
      {"split mid-edge", Rect(-60, -40, 60, 40), {0, -40}, cmd::kNodeSplitCurve,
       [](const SubPath& n, const Shape& s) {
         ASSERT_EQ(n.size(), 6u);
         EXPECT_FALSE(IsClosed(n));
         ExpectPoint(n.front().anchor, {0, -40}, 1.0f);
         EXPECT_EQ(s.path()->brushStyle, kBrushNull);
       }},
      {"close", wedge, {50, -25}, cmd::kNodeCloseCurve,
       [](const SubPath& n, const Shape& s) {
         ASSERT_EQ(n.size(), 4u);
         EXPECT_TRUE(IsClosed(n));
         EXPECT_EQ(s.path()->brushStyle, kBrushSolid);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drawing().RemoveAll();
    const int index = AddPath(c.nodes, ContourClosed(c.nodes) ? kBrushSolid : kBrushNull);
    view->ActivateTool(kPanToolId);
    EXPECT_FALSE(Enabled(c.command));  // only while the Shape tool is current
    Edit(index);
    view->editor().ClearHistory();
    doc.SetModifiedFlag(false);
    Tap(Px(c.press));
    EXPECT_TRUE(Enabled(c.command));
    EXPECT_TRUE(view->OnCommand(c.command));
    c.check(contour(index), shape(index));
    EXPECT_TRUE(doc.IsModified());
    ExpectOneUndoStep(0, index, c.nodes, SubPath(contour(index)));
  }
}

TEST_F(ShapeToolTest, CommandStateRules) {
  const int line = AddPath({Corner(-100, 0), Corner(100, 0)});
  Edit(line);
  Tap(Px({-100, 0}));
  EXPECT_TRUE(Enabled(cmd::kNodeCusp));
  EXPECT_FALSE(Enabled(cmd::kNodeDeletePoint));  // an open line keeps two nodes
  EXPECT_FALSE(Enabled(cmd::kNodeAddPoint));     // too close to the end
  EXPECT_FALSE(Enabled(cmd::kNodeSplitCurve));   // already open
  EXPECT_TRUE(Enabled(cmd::kNodeCloseCurve));
  Tap(Px({0, 0}));
  EXPECT_FALSE(Enabled(cmd::kNodeCusp));  // no node under the press
  EXPECT_TRUE(Enabled(cmd::kNodeAddPoint));
  // A disabled command does nothing.
  view->OnCommand(cmd::kNodeDeletePoint);
  EXPECT_EQ(view->editor().UndoCount(), 0u);

  const int triangle = AddPath({Corner(-50, 60), Corner(50, 60), Corner(0, 100), Corner(-50, 60)}, kBrushSolid);
  Tap(Px({50, 60}));
  ASSERT_EQ(tool().editedShape(), triangle);
  Tap(Px({50, 60}));
  EXPECT_TRUE(Enabled(cmd::kNodeDeletePoint));
  EXPECT_TRUE(Enabled(cmd::kNodeSplitCurve));
  EXPECT_FALSE(Enabled(cmd::kNodeCloseCurve));
  view->OnCommand(cmd::kNodeDeletePoint);
  EXPECT_EQ(contour(triangle).size(), 3u);
  Tap(Px({-50, 60}));
  EXPECT_FALSE(Enabled(cmd::kNodeDeletePoint));  // two points and the closing node
}

TEST_F(ShapeToolTest, HeldPressOpensTheNodeMenu) {
  const int shape = AddPath({Corner(-100, 0), Corner(0, -50), Corner(100, 0)});
  Edit(shape);
  host.held = true;
  host.popupChoice = cmd::kNodeCusp;
  view->OnStylusDown(0, Px({0, -50}));
  EXPECT_FALSE(host.captured);  // the press ends with the menu
  view->OnStylusUp(0, Px({0, -50}));
  ASSERT_EQ(host.popups.size(), 1u);
  EXPECT_EQ(host.popups[0].at, Px({0, -50}));
  const std::vector<PopupMenuItem>& items = host.popups[0].items;
  // Conversions; Add point and Delete point; Split curve and Close curve
  // (the contour passes through the node too), each group when one applies.
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items[0].command, cmd::kNodeLine);
  EXPECT_EQ(items[1].command, cmd::kNodeCusp);
  EXPECT_EQ(items[2].command, cmd::kNodeSmooth);
  EXPECT_EQ(items[3].command, cmd::kNodeSymmetrical);
  EXPECT_EQ(items[4].command, 0);
  EXPECT_EQ(items[5].command, cmd::kNodeAddPoint);
  EXPECT_FALSE(items[5].enabled);  // on a node, not between two
  EXPECT_EQ(items[6].command, cmd::kNodeDeletePoint);
  EXPECT_TRUE(items[6].enabled);
  EXPECT_EQ(items[7].command, 0);
  EXPECT_EQ(items[8].command, cmd::kNodeSplitCurve);
  EXPECT_FALSE(items[8].enabled);
  EXPECT_EQ(items[9].command, cmd::kNodeCloseCurve);
  EXPECT_TRUE(items[9].enabled);
  // The choice takes the normal command route.
  EXPECT_EQ(host.RunPosted(*view), std::vector<int>{cmd::kNodeCusp});
  EXPECT_EQ(contour(shape)[1].flags, kNodeCusp);
  EXPECT_EQ(view->editor().UndoCount(), 1u);

  // A press that no command applies to opens nothing.
  host.popups.clear();
  Tap(Px({-110, 120}));
  EXPECT_TRUE(host.popups.empty());
}

TEST_F(ShapeToolTest, UndoAndRedoWhileEditingReloadTheTool) {
  const int other = AddPath({Corner(-100, 100), Corner(100, 100)});
  const int shape = AddPath({Corner(-80, 0), PathNode{{-20, 0}, {0, 0}, {20, 0}, 0}, Corner(80, 0)});
  Edit(shape);
  const SubPath original = contour(shape);
  Tap(Px({0, 0}));
  Drag(Px({0, 0}), Px({0, 30}));
  const SubPath moved = contour(shape);
  ASSERT_FALSE(Same(moved, original));

  // Undo replaces the shape; the view tells the tool, which reloads.
  view->OnCommand(cmd::kUndo);
  EXPECT_TRUE(Same(contour(shape), original));
  EXPECT_TRUE(Same(tool().nodes(), original));
  // Redo and Undo again, both through the view's commands.
  view->OnCommand(cmd::kRedo);
  EXPECT_TRUE(Same(tool().nodes(), moved));
  view->OnCommand(cmd::kUndo);
  EXPECT_TRUE(Same(tool().nodes(), original));
  // The next change starts from the undone state and goes into that shape.
  Tap(Px({0, 0}));
  view->OnCommand(cmd::kNodeCusp);
  EXPECT_EQ(contour(shape)[1].flags, kNodeCusp);
  ExpectPoint(contour(shape)[1].anchor, {0, 0});
  EXPECT_TRUE(Same(contour(other), SubPath{Corner(-100, 100), Corner(100, 100)}));

  // Even untold, the tool notices the drawing moved on before it writes.
  Drag(Px({0, 0}), Px({0, 30}));
  ExpectPoint(contour(shape)[1].anchor, {0, 30});
  ASSERT_TRUE(view->editor().Undo());
  Tap(Px({0, 0}));
  EXPECT_EQ(tool().selectedNode(), 1);
  view->OnCommand(cmd::kNodeLine);
  ExpectPoint(contour(shape)[1].anchor, {0, 0});
  EXPECT_TRUE(HasNoHandles(contour(shape)[1]));
}

TEST_F(ShapeToolTest, ShapesRemovedOrReorderedUnderTheTool) {
  const int other = AddPath({Corner(-100, 100), Corner(100, 100)});
  const int shape = AddPath({Corner(-80, 0), Corner(0, 0), Corner(80, 0)});
  Edit(shape);
  Tap(Px({0, 0}));
  // Sent to the back, the edited shape is at index 0: the tool follows it.
  ASSERT_TRUE(view->editor().SendToBack());
  view->DrawingChanged();
  EXPECT_EQ(tool().editedShape(), 0);
  Tap(Px({0, 0}));
  view->OnCommand(cmd::kNodeCusp);
  EXPECT_EQ(drawing().GetShape(0)->path()->subPaths[0][1].flags, kNodeCusp);
  EXPECT_EQ(drawing().GetShape(1)->path()->subPaths[0].size(), 2u);  // the other line, untouched
  (void)other;

  // Deleted, the tool stops editing and its commands do nothing.
  ASSERT_TRUE(view->editor().DeleteSelection());
  view->DrawingChanged();
  EXPECT_EQ(tool().editedShape(), -1);
  EXPECT_FALSE(Enabled(cmd::kNodeCusp));
  const size_t steps = view->editor().UndoCount();
  view->OnCommand(cmd::kNodeLine);
  EXPECT_EQ(view->editor().UndoCount(), steps);
  EXPECT_EQ(drawing().Count(), 1);
}

TEST_F(ShapeToolTest, FeedbackIsExclusiveOrAndMatchesAFreshPaint) {
  const int shape = AddPath({Corner(-80, 0), PathNode{{-20, 0}, {0, 0}, {20, 0}, 0}, Corner(80, 0)});
  Edit(shape);
  Repaint();
  // The nodes' blue marks on the white page, beside the black line.
  EXPECT_EQ(PixelAt(host.screen, Px({-80, 0}).x, Px({-80, 0}).y - 2), 0xFF0000u);
  EXPECT_EQ(PixelAt(host.screen, Px({-80, 0}).x, Px({-80, 0}).y - 4), 0xFFFFFFu);
  Tap(Px({0, 0}));
  // Mid-drag, what the moves left on the window (old feedback erased, new
  // drawn) is what a paint of the same state draws.
  view->OnStylusDown(0, Px({20, 0}));
  view->OnStylusMove(0, Px({30, 20}));
  view->OnStylusMove(0, Px({40, 30}));
  const DibImage moved = host.screen;
  view->OnPaint();
  EXPECT_TRUE(moved.bits == host.screen.bits);
  view->OnStylusUp(0, Px({40, 30}));
  Repaint();
  EXPECT_EQ(view->editor().UndoCount(), 1u);
}

}  // namespace
}  // namespace zel::testing
