// The selection tool driven with stylus sequences: picking, bands, moving,
// copying with Ctrl, scaling by corner and edge handles, rotating, each
// change undone and redone as one step.
#include <cmath>
#include <random>
#include <string>

#include "model/edit_ops.h"
#include "render/surface.h"
#include "view/select_feedback.h"
#include "view/select_tool.h"
#include "view/tool_fixture.h"

namespace zel {
namespace {

using testing::ToolTest;

class SelectToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    a = AddRect(20, 20, 60, 40);   // 40 x 20
    b = AddRect(100, 100, 140, 140);
    view->OnCommand(cmd::kToolSelect);
    Repaint();
  }
  SelectTool& tool() { return *static_cast<SelectTool*>(view->GetTool(kSelectToolId)); }
  IntPoint Handle(int i) {
    IntPoint h[9];
    tool().Handles(h);
    return h[i];
  }
  void ExpectBounds(int i, float xmin, float xmax, float ymin, float ymax, float tol = 0.01f) {
    const RectF& r = shape(i).bounds;
    EXPECT_NEAR(r.xmin, xmin, tol);
    EXPECT_NEAR(r.xmax, xmax, tol);
    EXPECT_NEAR(r.ymin, ymin, tol);
    EXPECT_NEAR(r.ymax, ymax, tol);
  }
  // The change is one undo step: undo gives back the bounds, redo the new ones.
  void ExpectOneStep(int i, const RectF& original) {
    const RectF changed = shape(i).bounds;
    const size_t steps = view->editor().UndoCount();
    ASSERT_TRUE(view->editor().Undo());
    EXPECT_EQ(view->editor().UndoCount(), steps - 1);
    ExpectBounds(i, original.xmin, original.xmax, original.ymin, original.ymax, 0.01f);
    ASSERT_TRUE(view->editor().Redo());
    ExpectBounds(i, changed.xmin, changed.xmax, changed.ymin, changed.ymax, 0.01f);
  }

  int a = 0;
  int b = 0;
};

TEST_F(SelectToolTest, TapPicksAShapeAndEmptySpaceDropsTheSelection) {
  Tap({40, 30});
  EXPECT_EQ(view->selection(), Selection{a});
  Tap({120, 120});
  EXPECT_EQ(view->selection(), Selection{b});
  Tap({200, 20});
  EXPECT_TRUE(view->selection().empty());
  EXPECT_EQ(view->editor().UndoCount(), 0u);
  EXPECT_FALSE(host.captured);
}

TEST_F(SelectToolTest, PressJustOutsideTheBoundsStillReachesTheShape) {
  // Unfilled, so only the outline is hit: 2 pixels left of it hits.
  drawing().GetShape(a)->path()->brushStyle = kBrushNull;
  EXPECT_EQ(tool().HitTest({18, 30}, SelectTool::Scope::kAll), a);
  EXPECT_EQ(tool().HitTest({16, 30}, SelectTool::Scope::kAll), -1);
}

TEST_F(SelectToolTest, TapOnAGroupedShapeSelectsTheGroupAndCtrlShiftTapRemovesIt) {
  drawing().GetShape(a)->groupId = 1;
  drawing().GetShape(b)->groupId = 1;
  const int c = AddRect(180, 20, 200, 40);
  Tap({40, 30});
  EXPECT_EQ(view->selection(), (Selection{a, b}));
  host.control = true;
  Tap({190, 30});
  EXPECT_EQ(view->selection(), (Selection{a, b, c}));
  host.shift = true;
  Tap({120, 120});
  EXPECT_EQ(view->selection(), Selection{c});
}

TEST_F(SelectToolTest, BandSelectsOnlyShapesWhollyInside) {
  Drag({10, 10}, {150, 150});
  EXPECT_EQ(view->selection(), (Selection{a, b}));
  Drag({10, 10}, {120, 120});
  EXPECT_EQ(view->selection(), Selection{a});
  // A band on another page's shapes selects nothing there.
  drawing().SetPageCount(2);
  drawing().GetShape(b)->pageIndex = 1;
  Drag({10, 10}, {150, 150});
  EXPECT_EQ(view->selection(), Selection{a});
}

TEST_F(SelectToolTest, DraggingAShapeMovesItAsOneUndoStep) {
  const RectF original = shape(a).bounds;
  doc.SetModifiedFlag(false);
  Drag({40, 30}, {70, 40});
  ExpectBounds(a, -70, -30, -104, -84);
  ExpectBounds(b, -20, 20, -34, 6);  // untouched
  EXPECT_EQ(view->selection(), Selection{a});
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(view->editor().UndoCount(), 1u);
  ExpectOneStep(a, original);
}

TEST_F(SelectToolTest, ShiftConstrainsAMoveToTheLargerAxis) {
  host.shift = true;
  Drag({40, 30}, {70, 40});
  host.shift = false;
  ExpectBounds(a, -70, -30, -114, -94);
}

TEST_F(SelectToolTest, ReleasingAMoveWhereItStartedChangesNothing) {
  Tap({40, 30});
  Drag({40, 30}, {40, 30});
  view->OnStylusDown(0, {40, 30});
  view->OnStylusMove(0, {60, 50});
  view->OnStylusMove(0, {40, 30});
  view->OnStylusUp(0, {40, 30});
  ExpectBounds(a, -100, -60, -114, -94);
  EXPECT_EQ(view->editor().UndoCount(), 0u);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(SelectToolTest, CtrlDragCopiesLeavingTheOriginalAndTheClipboard) {
  Tap({40, 30});
  host.control = true;
  Drag({40, 30}, {40, 90});
  host.control = false;
  ASSERT_EQ(drawing().Count(), 3);
  ExpectBounds(a, -100, -60, -114, -94);
  ExpectBounds(2, -100, -60, -54, -34);
  EXPECT_EQ(view->selection(), Selection{2});
  EXPECT_EQ(view->editor().UndoCount(), 1u);
  ASSERT_TRUE(view->editor().Undo());
  EXPECT_EQ(drawing().Count(), 2);
  ASSERT_TRUE(view->editor().Redo());
  ASSERT_EQ(drawing().Count(), 3);
  ExpectBounds(2, -100, -60, -54, -34);
  // After an undo takes the copy away again, the next press starts afresh.
  ASSERT_TRUE(view->editor().Undo());
  Drag({40, 30}, {45, 30});
  EXPECT_EQ(view->selection(), Selection{a});
  ExpectBounds(a, -95, -55, -114, -94);
}

TEST_F(SelectToolTest, CornerHandleScalesProportionallyAboutTheOppositeCorner) {
  Tap({40, 30});
  const RectF original = shape(a).bounds;
  const IntPoint h = Handle(4);  // bottom right
  const IntPoint to{h.x + 40, h.y + 40};
  Drag(h, to);
  // k = |u - f| / |d - f| with f the top-left corner.
  const PointF f{original.xmin, original.ymin};
  const PointF d = At(h), u = At(to);
  const float k = std::hypot(u.x - f.x, u.y - f.y) / std::hypot(d.x - f.x, d.y - f.y);
  ExpectBounds(a, f.x, f.x + 40 * k, f.y, f.y + 20 * k, 0.05f);
  ExpectOneStep(a, original);
}

TEST_F(SelectToolTest, CornerDraggedPastTheAnchorInBothAxesTurnsTheSelectionOver) {
  Tap({40, 30});
  const RectF original = shape(a).bounds;
  const IntPoint h = Handle(4);
  // Mirrored through the anchor (the top-left corner), at the same distance.
  const IntPoint anchor{20, 20};
  Drag(h, {2 * anchor.x - h.x, 2 * anchor.y - h.y});
  ExpectBounds(a, original.xmin - 40, original.xmin, original.ymin - 20, original.ymin, 0.05f);
}

TEST_F(SelectToolTest, EdgeHandleScalesOneAxis) {
  Tap({40, 30});
  const RectF original = shape(a).bounds;
  const IntPoint h = Handle(3);  // right middle
  Drag(h, {h.x + 25, h.y + 30});
  const float f = original.xmin;
  const float sx = (At({h.x + 25, 0}).x - f) / (At(h).x - f);
  ExpectBounds(a, f, f + 40 * sx, original.ymin, original.ymax, 0.05f);
  ExpectOneStep(a, original);
}

TEST_F(SelectToolTest, RotationHandleTurnsAboutTheCentre) {
  Tap({40, 30});
  const RectF original = shape(a).bounds;
  const IntPoint h = Handle(2);  // top right: the rotation disc
  const IntPoint c{40, 30};
  // A quarter turn clockwise on the screen.
  const IntPoint to{c.x - (h.y - c.y), c.y + (h.x - c.x)};
  Drag(h, to, 8);
  ExpectBounds(a, -90, -70, -124, -84, 0.05f);
  ExpectOneStep(a, original);
}

TEST_F(SelectToolTest, TextInTheSelectionCannotBeRotatedOrMirrored) {
  auto text = std::make_unique<Shape>(KindText);
  text->text()->text = u"abc";
  text->text()->faceName = u"DejaVu Sans";
  text->text()->anchor = At({150, 30});
  text->setSelected(false);
  text->UpdateBounds();
  drawing().Add(std::move(text));
  Tap({40, 30});
  const RectF tb = shape(2).bounds;
  host.control = true;
  Tap(IntPoint{int(tb.xmin + tb.xmax) / 2 + 120, int(tb.ymin + tb.ymax) / 2 + 134});
  host.control = false;
  ASSERT_EQ(view->selection(), (Selection{a, 2}));
  EXPECT_FALSE(tool().rotateAllowed());
  // Handle 4 dragged through the anchor: held at a tenth, never mirrored.
  const IntPoint h = Handle(4);
  const RectF textBefore = shape(2).bounds;
  Drag(h, {h.x - 400, h.y - 400});
  const RectF r = shape(2).bounds;
  EXPECT_LT(r.xmax - r.xmin, textBefore.xmax - textBefore.xmin);
  EXPECT_GE(r.xmin, shape(a).bounds.xmin - 0.5f);
}

TEST_F(SelectToolTest, MarksAreDrawnOnThePaintAndErasedForADrag) {
  Tap({40, 30});
  Repaint();
  const IntRect frame = tool().PixelFrame();
  const ColorRef marked = testing::PixelAt(host.screen, frame.left + 10, frame.top);
  view->OnStylusDown(0, {40, 30});
  // Hidden for the drag: the window shows what is under them.
  EXPECT_EQ(testing::PixelAt(host.screen, frame.left + 10, frame.top), marked ^ 0xFFFFFFu);
  view->OnStylusMove(0, {41, 90});
  view->OnStylusUp(0, {41, 90});
  host.PaintUntilSettled(*view);
  EXPECT_EQ(tool().dragMode(), SelectTool::kBand);
}

// The band is erased where it was last drawn, also when the release point
// differs from the last move: no dotted frame is left behind.
TEST_F(SelectToolTest, TheBandIsErasedWhereItWasDrawn) {
  const std::vector<uint8_t> clean = view->windowPixels()->bits;
  view->OnStylusDown(0, {160, 20});
  view->OnStylusMove(0, {200, 60});
  ASSERT_NE(view->windowPixels()->bits, clean);
  view->OnStylusUp(0, {220, 90});
  EXPECT_TRUE(view->selection().empty());
  EXPECT_EQ(view->windowPixels()->bits, clean);
}

// Another window taking the capture mid-drag cancels the drag: the tool
// follows no button-less moves and the release changes nothing.
TEST_F(SelectToolTest, LosingTheCaptureCancelsTheDrag) {
  view->OnStylusDown(0, {40, 30});
  view->OnStylusMove(0, {70, 60});
  host.invalidations = 0;
  view->OnCaptureLost();
  EXPECT_FALSE(host.captured);
  EXPECT_FALSE(tool().pressed());
  EXPECT_GT(host.invalidations, 0);
  host.PaintUntilSettled(*view);
  const std::vector<uint8_t> repainted = view->windowPixels()->bits;
  view->OnStylusMove(0, {90, 80});
  view->OnStylusUp(0, {90, 80});
  EXPECT_EQ(view->windowPixels()->bits, repainted);
  ExpectBounds(a, -100, -60, -114, -94);
  EXPECT_EQ(view->editor().UndoCount(), 0u);
  EXPECT_EQ(tool().dragMode(), SelectTool::kBand);
}

// A move's preview is made once, in pixels, and drawn shifted at each move.
// It is checked against the window of the press with every selected outline
// drawn afresh by DrawShapeOutline (flattened, transformed and rounded) under
// the move's translation: at scales of 1, 2 and 1/2, where a whole pixel is a
// power of two of mm/10, the two agree to the pixel.
class MovePreviewTest : public SelectToolTest {
 protected:
  void SetUp() override {
    SelectToolTest::SetUp();
    auto ellipse = MakeEllipse(RectF{At({150, 20}).x, At({203, 71}).x, At({150, 20}).y, At({203, 71}).y});
    ellipse->setSelected(false);
    drawing().Add(std::move(ellipse));
    auto paragraph = std::make_unique<Shape>(KindText);
    paragraph->text()->textType = kTextParagraph;
    paragraph->text()->text = u"abc";
    paragraph->text()->faceName = u"DejaVu Sans";
    paragraph->text()->anchor = At({30, 150});
    paragraph->text()->corner = At({90, 190});
    paragraph->setSelected(false);
    paragraph->UpdateBounds();
    drawing().Add(std::move(paragraph));
    auto picture = std::make_unique<Shape>(KindImage);
    ASSERT_TRUE(picture->image()->dib.Create24(4, 4));
    picture->image()->placement = RectF{At({160, 150}).x, At({221, 200}).x, At({160, 150}).y, At({221, 200}).y};
    picture->setSelected(false);
    picture->UpdateBounds();
    drawing().Add(std::move(picture));
    auto artistic = std::make_unique<Shape>(KindText);
    artistic->text()->text = u"xyz";
    artistic->text()->faceName = u"DejaVu Sans";
    artistic->text()->anchor = At({150, 225});
    artistic->setSelected(false);
    artistic->UpdateBounds();
    drawing().Add(std::move(artistic));
    // A line of two nodes, and a contour of one point, which draws nothing.
    const auto corner = [](IntPoint p) { return PathNode{At(p), At(p), At(p), 0}; };
    auto line = std::make_unique<Shape>(KindPath);
    line->path()->subPaths = {{corner({30, 60}), corner({90, 75})}, {corner({100, 60})}};
    line->setSelected(false);
    line->UpdateBounds();
    drawing().Add(std::move(line));
  }
  void SelectAll() {
    Selection& list = view->editSelection();
    list.clear();
    for (int i = 0; i < drawing().Count(); ++i) list.push_back(i);
    view->ResyncSelection();
    Repaint();
  }
  // The snapshot with the selection's outlines moved by d pixels, drawn afresh.
  DibImage Fresh(const DibImage& snapshot, IntPoint d) {
    DibImage out = snapshot;
    Surface dc(&out);
    dc.SetROP2(R2_NOTXORPEN);
    dc.SetBkMode(TRANSPARENT);
    const float scale = view->viewport().getScale();
    Transform t;
    t.Translate(-float(d.x) / scale, -float(d.y) / scale);
    std::vector<IntPoint> scratch;
    for (int i : view->selection()) DrawShapeOutline(dc, view->viewport(), shape(i), t, scratch);
    return out;
  }
  // The window now, less its preview: the preview drawn once more over it.
  DibImage Erased() {
    DibImage copy = *view->windowPixels();
    Surface dc(&copy);
    tool().DrawOverlay(dc);
    return copy;
  }
  // The moves of a drag from the press: small ones, some taking outlines out
  // of the window in part, one taking them all out on the left, and four
  // that bring rectangle a's frame (at scale 1) to the window's edges.
  const std::vector<IntPoint> kMoves = {{1, 0},    {7, 3},  {-5, 12},  {60, -20}, {150, 90}, {-200, 0}, {13, 9},
                                        {-3, -1}, {-60, 0}, {219, 0}, {0, -40}, {0, 247}};
};

TEST_F(MovePreviewTest, EveryMoveShowsTheOutlinesDrawnAfreshAndErasesToThePress) {
  for (float scale : {1.0f, 2.0f, 0.5f}) {
    view->viewport().setScale(scale);
    SelectAll();
    const std::vector<uint8_t> before = view->windowPixels()->bits;
    const IntPoint press = view->viewport().toScreen(PointF{(shape(a).bounds.xmin + shape(a).bounds.xmax) / 2,
                                                            (shape(a).bounds.ymin + shape(a).bounds.ymax) / 2});
    view->OnStylusDown(0, press);
    ASSERT_EQ(tool().dragMode(), SelectTool::kMove);
    const DibImage snapshot = *view->windowPixels();
    size_t shown = 0;
    for (IntPoint d : kMoves) {
      view->OnStylusMove(0, {press.x + d.x, press.y + d.y});
      const std::string where = "scale " + std::to_string(scale) + " move " + std::to_string(d.x) + "," +
                                std::to_string(d.y);
      if (view->windowPixels()->bits != snapshot.bits) ++shown;
      ASSERT_EQ(view->windowPixels()->bits, Fresh(snapshot, d).bits) << where;
      ASSERT_EQ(Erased().bits, snapshot.bits) << where;
    }
    // Far moves take every outline out of a window zoomed out; at scale 1
    // each move leaves some of them in it.
    EXPECT_GE(shown, scale == 1.0f ? kMoves.size() : kMoves.size() / 2) << "scale " << scale;
    EXPECT_GT(tool().previewBytes(), 0u);
    view->OnStylusUp(0, press);
    EXPECT_EQ(tool().previewBytes(), 0u);
    EXPECT_EQ(view->editor().UndoCount(), 0u);
    Repaint();
    EXPECT_EQ(view->windowPixels()->bits, before) << "scale " << scale;
  }
}

// The outlines made at the first move of a drag are the ones a new press
// makes: several moves end where one straight move shows.
TEST_F(MovePreviewTest, SeveralMovesEndWhereOneMoveFromAFreshPressShows) {
  SelectAll();
  const IntPoint press{40, 30};
  view->OnStylusDown(0, press);
  for (IntPoint d : kMoves) view->OnStylusMove(0, {press.x + d.x, press.y + d.y});
  const std::vector<uint8_t> afterMoves = view->windowPixels()->bits;
  view->OnStylusUp(0, press);
  Repaint();
  view->OnStylusDown(0, press);
  view->OnStylusMove(0, {press.x + kMoves.back().x, press.y + kMoves.back().y});
  EXPECT_EQ(view->windowPixels()->bits, afterMoves);
  view->OnStylusUp(0, press);
}

TEST_F(MovePreviewTest, ShiftMovesThePreviewAlongTheLargerAxisOnly) {
  SelectAll();
  const IntPoint press{40, 30};
  host.shift = true;
  view->OnStylusDown(0, press);
  const DibImage snapshot = *view->windowPixels();
  view->OnStylusMove(0, {press.x + 30, press.y + 10});
  EXPECT_EQ(view->windowPixels()->bits, Fresh(snapshot, {30, 0}).bits);
  view->OnStylusMove(0, {press.x + 5, press.y - 22});
  EXPECT_EQ(view->windowPixels()->bits, Fresh(snapshot, {0, -22}).bits);
  view->OnStylusUp(0, {press.x + 5, press.y - 22});
  host.shift = false;
  ExpectBounds(a, -100, -60, -136, -116);
}

// The outlines are kept for the view of the press: a view zoomed in the
// middle of a move has them made again.
TEST_F(MovePreviewTest, AViewChangedDuringAMoveHasTheOutlinesMadeAgain) {
  SelectAll();
  const IntPoint press{40, 30};
  view->OnStylusDown(0, press);
  const DibImage snapshot = *view->windowPixels();
  view->OnStylusMove(0, {press.x + 4, press.y + 2});
  ASSERT_EQ(view->windowPixels()->bits, Fresh(snapshot, {4, 2}).bits);
  view->viewport().setScale(2.0f);
  view->OnStylusMove(0, {press.x + 9, press.y + 2});
  EXPECT_EQ(view->windowPixels()->bits, Fresh(snapshot, {9, 2}).bits);
  view->OnStylusUp(0, press);
}

// Independently of DrawShapeOutline: a rectangle's and a picture's previews
// are their one-pixel frames, where the press showed them, moved by the
// stylus's whole pixels, also at scales where a pixel is no whole number of
// mm/10 (the move's translation then comes back to pixels only nearly).
TEST_F(MovePreviewTest, ARectangleAndAPictureShowTheirFramesMovedByTheStylus) {
  for (float scale : {1.0f, 0.37f, 1.7f, 0.3216f}) {
    view->viewport().setScale(scale);
    view->editSelection() = {a, 4};
    view->ResyncSelection();
    Repaint();
    const Viewport& vp = view->viewport();
    const auto pixels = [&](const RectF& r) {
      const auto round = [](float v) { return int(std::floor(v + 0.5f)); };
      return IntRect{round(vp.toScreenXf(r.xmin)), round(vp.toScreenYf(r.ymin)), round(vp.toScreenXf(r.xmax)),
                     round(vp.toScreenYf(r.ymax))};
    };
    const IntRect rect = pixels(shape(a).bounds), picture = pixels(shape(4).bounds);
    const IntPoint press{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    view->OnStylusDown(0, press);
    ASSERT_EQ(tool().dragMode(), SelectTool::kMove) << scale;
    const DibImage snapshot = *view->windowPixels();
    for (IntPoint d : {IntPoint{17, -6}, IntPoint{-13, 11}, IntPoint{5, 29}, IntPoint{1, 1}, IntPoint{-7, -3}}) {
      view->OnStylusMove(0, {press.x + d.x, press.y + d.y});
      const DibImage& window = *view->windowPixels();
      const auto onFrame = [](int x, int y, const IntRect& f) {
        return x >= f.left && x <= f.right && y >= f.top && y <= f.bottom &&
               (x == f.left || x == f.right || y == f.top || y == f.bottom);
      };
      for (int y = 0; y < 268; ++y) {
        for (int x = 0; x < 240; ++x) {
          const bool outline = onFrame(x - d.x, y - d.y, rect) || onFrame(x - d.x, y - d.y, picture);
          const ColorRef was = testing::PixelAt(snapshot, x, y), now = testing::PixelAt(window, x, y);
          ASSERT_EQ(now, outline ? (was ^ 0xFFFFFFu) : was)
              << "scale " << scale << " move " << d.x << "," << d.y << " pixel " << x << "," << y;
        }
      }
    }
    view->OnStylusUp(0, press);
    EXPECT_EQ(view->editor().UndoCount(), 0u);
  }
}

// 10,000 shapes, as the stylus tools' benchmark drags them: the outlines
// kept for the drag take a few megabytes at most and go with the release.
TEST_F(SelectToolTest, AMoveOfTenThousandShapesKeepsAFewMegabytes) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(-525.0f, 250.0f), y(-740.0f, 700.0f), size(5.0f, 40.0f);
  for (int i = 0; i < 10000; ++i) {
    const float x0 = x(random), y0 = y(random);
    const RectF box{x0, x0 + size(random), y0, y0 + size(random)};
    auto s = (i % 2) ? MakeEllipse(box) : MakeRectangle(box);
    s->setSelected(false);
    drawing().Add(std::move(s));
  }
  host.client = {0, 0, 640, 480};
  for (int fit = 0; fit < 2; ++fit) {  // the first paint after the resize fits again
    view->FitPageCommand();
    Repaint();
  }
  view->OnCommand(cmd::kToolSelect);  // fitting took the pan tool
  Selection& list = view->editSelection();
  list.clear();
  for (int i = 0; i < drawing().Count(); ++i) list.push_back(i);
  view->ResyncSelection();
  const Shape& last = shape(drawing().Count() - 1);
  const IntPoint press = view->viewport().toScreen(
      PointF{(last.bounds.xmin + last.bounds.xmax) / 2, (last.bounds.ymin + last.bounds.ymax) / 2});
  view->OnStylusDown(0, press);
  ASSERT_EQ(tool().dragMode(), SelectTool::kMove);
  view->OnStylusMove(0, {press.x + 3, press.y + 1});
  view->OnStylusMove(0, {press.x + 5, press.y + 2});
  EXPECT_GT(tool().previewBytes(), 0u);
  EXPECT_LT(tool().previewBytes(), size_t(3) << 20);
  RecordProperty("preview_bytes", std::to_string(tool().previewBytes()));
  view->OnStylusUp(0, press);
  EXPECT_EQ(tool().previewBytes(), 0u);
}

TEST_F(SelectToolTest, DoubleTapOnTheSelectionAsksForProperties) {
  Tap({40, 30});
  host.posted.clear();
  view->OnStylusDown(0, {40, 30});
  view->OnStylusUp(0, {40, 30});
  view->OnDoubleTap(0, {41, 31});
  ASSERT_FALSE(host.posted.empty());
  EXPECT_EQ(host.posted.back(), cmd::kProperties);
}

}  // namespace
}  // namespace zel
