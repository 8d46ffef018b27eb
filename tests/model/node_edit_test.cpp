// Node editing on plain contours: the handle rules of conversions and drags,
// inserting, deleting, splitting (also far from the page's centre and
// through a saved file) and closing.
#include "model/node_edit.h"

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "docformat/pdf_reader.h"
#include "docformat/pdf_writer.h"
#include "model/bezier.h"
#include "model/drawing.h"
#include "model/shape.h"

namespace zel {
namespace {

PathNode Corner(float x, float y) { return PathNode{{x, y}, {x, y}, {x, y}, 0}; }

PathNode Node(PointF in, PointF anchor, PointF out, uint16_t flags = 0) { return PathNode{in, anchor, out, flags}; }

double Len(PointF a, PointF b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

void ExpectNear(PointF a, PointF b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

SubPath Rectangle(float x0, float y0, float x1, float y1) {
  return {Corner(x0, y0), Corner(x1, y0), Corner(x1, y1), Corner(x0, y1), Corner(x0, y0)};
}

TEST(NodeEditTest, KindsAndClosedContours) {
  EXPECT_EQ(KindOf(Corner(1, 1)), NodeKind::kLine);
  EXPECT_EQ(KindOf(Node({0, 0}, {1, 1}, {2, 2}, kNodeCusp)), NodeKind::kCusp);
  EXPECT_EQ(KindOf(Node({0, 1}, {1, 1}, {2, 1})), NodeKind::kSymmetrical);
  EXPECT_EQ(KindOf(Node({0, 1}, {1, 1}, {3, 1})), NodeKind::kSmooth);

  SubPath rect = Rectangle(0, 0, 10, 10);
  EXPECT_TRUE(ContourClosed(rect));
  EXPECT_EQ(DistinctNodes(rect), 4);
  EXPECT_EQ(EditorIndex(rect, 4), 0);
  EXPECT_EQ(PreviousNode(rect, 0), 3);
  EXPECT_EQ(NextNode(rect, 3), 0);
  rect.back().anchor.x += 2e-5f;
  EXPECT_FALSE(ContourClosed(rect));
  EXPECT_EQ(PreviousNode(rect, 0), -1);
  EXPECT_EQ(NextNode(rect, 4), -1);

  // Node 0 of a closed contour is both copies: its in-handle draws from the
  // closing node, and storing it writes both.
  SubPath closed = Rectangle(0, 0, 10, 10);
  closed.back().in = PointF{-3, 2};
  EXPECT_EQ(EditedNode(closed, 0).in.x, -3.0f);
  StoreNode(closed, 0, Node({-1, -1}, {0, 0}, {2, 2}));
  EXPECT_EQ(closed.back().out.x, 2.0f);
  EXPECT_EQ(closed.front().in.x, -1.0f);
}

TEST(NodeEditTest, SmoothAndSymmetricalHandles) {
  // A corner between (0, 0) and (100, 0), the node at (50, 50).
  const SubPath corner{Corner(0, 0), Corner(50, 50), Corner(100, 0)};
  const PathNode smooth = SmoothNode(corner, 1, corner[1]);
  EXPECT_NEAR(Len(smooth.in, smooth.anchor), 0.35 * std::hypot(50.0, 50.0), 1e-3);
  EXPECT_NEAR(Len(smooth.out, smooth.anchor), 24.75, 1e-2);
  EXPECT_NEAR(smooth.in.y, 50.0f, 1e-3f);
  EXPECT_NEAR(smooth.out.y, 50.0f, 1e-3f);
  EXPECT_LT(smooth.in.x, 50.0f);  // towards the previous node
  EXPECT_GT(smooth.out.x, 50.0f);
  EXPECT_EQ(KindOf(smooth), NodeKind::kSymmetrical);

  // Neighbours 100 and 40 away: handles 35 and 14, then both 24.5.
  const SubPath uneven{Corner(-100, 0), Node({0, 0}, {0, 0}, {0, 0}, kNodeCusp), Corner(0, 40)};
  const PathNode s = SmoothNode(uneven, 1, uneven[1]);
  EXPECT_EQ(KindOf(s), NodeKind::kSmooth);
  EXPECT_NEAR(Len(s.in, s.anchor), 35.0, 1e-3);
  EXPECT_NEAR(Len(s.out, s.anchor), 14.0, 1e-3);
  // The handles lie on one line through the anchor.
  EXPECT_NEAR((s.in.x - s.anchor.x) * (s.out.y - s.anchor.y) - (s.in.y - s.anchor.y) * (s.out.x - s.anchor.x), 0.0,
              1e-2);
  const PathNode sym = SymmetricalNode(uneven, 1, s);
  EXPECT_NEAR(Len(sym.in, sym.anchor), 24.5, 1e-3);
  EXPECT_NEAR(Len(sym.out, sym.anchor), 24.5, 1e-3);
  EXPECT_EQ(KindOf(sym), NodeKind::kSymmetrical);

  // The open ends take the mirrored neighbour; node 0 of a closed contour
  // the last distinct one.
  const SubPath open{Corner(0, 0), Corner(100, 0)};
  const PathNode end = SmoothNode(open, 1, open[1]);
  ExpectNear(end.in, {65, 0});
  ExpectNear(end.out, {135, 0});
  const SubPath rect = Rectangle(0, 0, 100, 100);
  const PathNode first = SmoothNode(rect, 0, EditedNode(rect, 0));
  EXPECT_NEAR(Len(first.in, {0, 0}), 35.0, 1e-3);
  EXPECT_NEAR(first.in.x + first.in.y, 0.0f, 1e-3f);  // on the diagonal through the corner
}

TEST(NodeEditTest, DraggingAHandleMovesTheOtherByTheNodeKind) {
  struct Case {
    const char* name;
    PathNode node;
    PointF to;        // where the in-handle goes
    PointF otherOut;  // where the out-handle ends
  };
  const Case cases[] = {
      // Mirrored exactly.
      {"symmetrical", Node({-10, 0}, {0, 0}, {10, 0}), {0, -20}, {0, 20}},
      // Turned by the same angle (a quarter turn), keeping its length 5.
      {"smooth", Node({-10, 0}, {0, 0}, {5, 0}), {0, -20}, {0, 5}},
      {"cusp", Node({-10, 0}, {0, 0}, {5, 3}, kNodeCusp), {0, -20}, {5, 3}},
      // A zero-length saved handle is not mirrored.
      {"line", Corner(0, 0), {0, -20}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SavedHandles saved = SaveHandles(c.node);
    const PathNode moved = DragHandle(c.node, saved, true, c.to);
    ExpectNear(moved.in, c.to);
    ExpectNear(moved.out, c.otherOut);
    ExpectNear(moved.anchor, c.node.anchor);
  }
  // The out-handle mirrors the in-handle the same way.
  const PathNode sym = Node({-10, 0}, {0, 0}, {10, 0});
  ExpectNear(DragHandle(sym, SaveHandles(sym), false, {3, 4}).in, {-3, -4});
  // Within 0.1 of the anchor the handle snaps onto it.
  const PathNode snapped = DragHandle(sym, SaveHandles(sym), false, {0.05f, 0.05f});
  ExpectNear(snapped.out, {0, 0}, 0.0f);
  // Moving the anchor carries both handles.
  const PathNode moved = MoveAnchor(Node({-1, 0}, {0, 0}, {2, 0}), {10, 10});
  ExpectNear(moved.in, {9, 10});
  ExpectNear(moved.out, {12, 10});
}

TEST(NodeEditTest, InsertKeepsTheCurve) {
  // A straight segment stays straight.
  SubPath line{Corner(0, 0), Corner(100, 0)};
  EXPECT_EQ(InsertNode(line, 0, 0.25f), 1);
  ASSERT_EQ(line.size(), 3u);
  ExpectNear(line[1].anchor, BezierEvaluate(BezierSegment{{0, 0}, {0, 0}, {100, 0}, {100, 0}}, 0.25f));
  for (const PathNode& n : line) {
    EXPECT_EQ(n.in.y, 0.0f);
    EXPECT_EQ(n.out.y, 0.0f);
  }
  // A curve keeps its shape: both halves trace the original.
  const SubPath curve{Node({0, 0}, {0, 0}, {30, -80}), Node({90, -60}, {120, 10}, {120, 10})};
  SubPath split = curve;
  const float t = 0.4f;
  InsertNode(split, 0, t);
  const BezierSegment whole = BezierSegment::FromNodes(curve[0], curve[1]);
  const BezierSegment a = BezierSegment::FromNodes(split[0], split[1]);
  const BezierSegment b = BezierSegment::FromNodes(split[1], split[2]);
  ExpectNear(split[1].anchor, BezierEvaluate(whole, t));
  for (float u : {0.1f, 0.5f, 0.9f}) {
    ExpectNear(BezierEvaluate(a, u), BezierEvaluate(whole, u * t), 1e-2f);
    ExpectNear(BezierEvaluate(b, u), BezierEvaluate(whole, t + u * (1 - t)), 1e-2f);
  }
  // On the closing segment of a closed contour both copies of node 0 keep
  // the new in-handle.
  SubPath closed{Node({0, 0}, {0, 0}, {0, -50}), Corner(100, 0), Node({50, 60}, {0, 0}, {0, 0})};
  InsertNode(closed, 1, 0.5f);
  EXPECT_TRUE(ContourClosed(closed));
  ExpectNear(closed.front().in, closed.back().in);
}

TEST(NodeEditTest, DeleteKeepsAContourAndItsOtherCurves) {
  EXPECT_FALSE(CanDeleteNode(SubPath{Corner(0, 0), Corner(10, 0)}));
  EXPECT_TRUE(CanDeleteNode(SubPath{Corner(0, 0), Corner(10, 0), Corner(20, 0)}));
  EXPECT_FALSE(CanDeleteNode(SubPath{Corner(0, 0), Corner(10, 0), Corner(0, 0)}));
  const SubPath triangle{Corner(0, 0), Corner(100, 0), Corner(50, 80), Corner(0, 0)};
  EXPECT_TRUE(CanDeleteNode(triangle));
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    SubPath t = triangle;
    ASSERT_TRUE(DeleteNode(t, i));
    EXPECT_EQ(t.size(), 3u);  // a closed contour of two segments
    EXPECT_TRUE(ContourClosed(t));
  }
  SubPath two{Corner(0, 0), Corner(10, 0)};
  EXPECT_FALSE(DeleteNode(two, 0));

  // Deleting the last node before the closing node takes that node only:
  // node 0 keeps its place and the curve leaving it.
  SubPath curved{Node({0, 0}, {0, 0}, {0, -40}), Corner(100, 0), Corner(100, 100), Corner(0, 100), Corner(0, 0)};
  ASSERT_TRUE(DeleteNode(curved, 3));
  ASSERT_EQ(curved.size(), 4u);
  ExpectNear(curved[0].anchor, {0, 0});
  ExpectNear(curved[0].out, {0, -40});
  ExpectNear(curved[2].anchor, {100, 100});
}

TEST(NodeEditTest, SplitOpensAtTheNodeAndStaysOpen) {
  const SubPath rect = Rectangle(0, 0, 100, 50);
  const SubPath open = SplitContour(rect, 2);
  ASSERT_EQ(open.size(), 5u);
  EXPECT_FALSE(ContourClosed(open));
  EXPECT_FALSE(IsClosed(open));
  ExpectNear(open.front().anchor, {100, 50});
  ExpectNear(open[1].anchor, {0, 50});
  ExpectNear(open[2].anchor, {0, 0});
  ExpectNear(open.back().anchor, {100, 50}, 0.05f);

  // Far from the centre a step of 0.0001 vanishes in single precision; the
  // contour must still be open in memory and after a save and a read.
  for (float c : {5000.0f, -5000.0f, 4999.5f, 2048.0f}) {
    SCOPED_TRACE(c);
    const SubPath far = SplitContour(Rectangle(c, c, c + 300, c + 200), 0);
    EXPECT_FALSE(ContourClosed(far));
    EXPECT_FALSE(IsClosed(far));
    EXPECT_LT(Len(far.front().anchor, far.back().anchor), 0.2);

    Drawing d;
    d.SetPageSize(12000, 12000);
    auto shape = std::make_unique<Shape>(KindPath);
    shape->path()->subPaths.push_back(far);
    shape->path()->brushStyle = kBrushNull;
    shape->UpdateBounds();
    d.Add(std::move(shape));
    const std::string file = ::testing::TempDir() + "/split_" + std::to_string(int(c * 2)) + ".pdf";
    ASSERT_TRUE(SavePdf(file, d));
    Drawing back;
    ASSERT_TRUE(LoadPdf(file, back));
    ASSERT_EQ(back.Count(), 1);
    const SubPath& read = back.GetShape(0)->path()->subPaths.at(0);
    EXPECT_EQ(read.size(), 5u);
    EXPECT_FALSE(ContourClosed(read));
    EXPECT_FALSE(IsClosed(read));
    std::remove(file.c_str());
  }
}

TEST(NodeEditTest, CloseAddsAStraightClosingSegment) {
  SubPath open{Node({0, 0}, {0, 0}, {20, -30}), Node({80, -30}, {100, 0}, {120, 30})};
  CloseContour(open);
  ASSERT_EQ(open.size(), 3u);
  EXPECT_TRUE(ContourClosed(open));
  EXPECT_TRUE(HasNoHandles(open.back()));
  ExpectNear(open.front().in, open.front().anchor, 0.0f);
  ExpectNear(open.front().out, {20, -30});
}

TEST(NodeEditTest, FlattenedContourNamesItsSegments) {
  const FlatContour flat = FlattenContour(Rectangle(0, 0, 100, 50));
  ASSERT_EQ(flat.points.size(), 5u);
  EXPECT_EQ(flat.segment[1], 0);
  EXPECT_EQ(flat.segment[4], 3);
  EXPECT_NEAR(flat.length, 300.0f, 1e-3f);
}

}  // namespace
}  // namespace zel
