/*
 * Tools that build a shape from a press, drag and release. RubberBandTool snaps each point and
 * keeps a not-XOR outline between the press and the last point, erasing and redrawing it on each
 * move. On release it passes the span to CreateShape. Each subclass supplies the outline
 * (DrawRubber) and the shape it builds (CreateShape).
 */
#include "view/shape_tools.h"

#include "model/shape.h"

namespace zel {

void RubberBandTool::ToggleRubber() {
  DibImage* pixels = context_ ? context_->FeedbackPixels() : nullptr;
  if (!pixels) return;
  Surface window(pixels);
  DrawOverlay(window);
  const IntRect r = SpanRect(downPoint_, lastPoint_);
  // The span is presented grown by one pixel on the low sides and two on the high ones.
  context_->PresentFeedback(IntRect{r.left - 1, r.top - 1, r.right + 2, r.bottom + 2});
}

void RubberBandTool::DrawOverlay(Surface& dc) {
  if (!pressed_) return;
  // Not-XOR with the selected pen and no fill: a second drawing erases it.
  const int oldMode = dc.SetROP2(R2_NOTXORPEN);
  const Brush oldBrush = dc.SelectBrush(kNullBrush);
  DrawRubber(dc);
  dc.SelectBrush(oldBrush);
  dc.SetROP2(oldMode);
}

void RubberBandTool::StylusDown(const StylusEvent& e) {
  IntPoint p = e.point;
  p = context_->Snap(p);
  Tool::StylusDown(e.At(p));
  ToggleRubber();
}

void RubberBandTool::StylusMove(const StylusEvent& e) {
  IntPoint p = e.point;
  p = context_->Snap(p);
  if (!pressed_) return;
  // Erases with the old last point, lets the base tool update lastPoint_, then draws again.
  ToggleRubber();
  Tool::StylusMove(e.At(p));
  ToggleRubber();
}

void RubberBandTool::StylusUp(const StylusEvent& e) {
  IntPoint p = e.point;
  p = context_->Snap(p);
  if (pressed_) {
    ToggleRubber();
    // A release at the press point adds no shape. Otherwise the span in drawing coordinates, taken
    // as the minimum and maximum on each axis, goes to CreateShape.
    if (!(p == downPoint_)) {
      const Viewport& vp = context_->viewport();
      const PointF d = vp.fromScreen(downPoint_);
      const PointF l = vp.fromScreen(lastPoint_);
      CreateShape(RectF{std::min(d.x, l.x), std::max(d.x, l.x), std::min(d.y, l.y), std::max(d.y, l.y)});
      context_->Repaint();
    }
  }
  Tool::StylusUp(e.At(p));
}

void LineTool::DrawRubber(Surface& dc) {
  dc.MoveTo(downPoint_.x, downPoint_.y);
  dc.LineTo(lastPoint_.x, lastPoint_.y);
}

void LineTool::CreateShape(const RectF& /*rect*/) {
  // The line runs from the press to the last point, whichever way it goes.
  const Viewport& vp = context_->viewport();
  const PointF a = vp.fromScreen(downPoint_);
  const PointF b = vp.fromScreen(lastPoint_);
  // Each node's handles sit on its anchor, which makes a straight segment.
  context_->AddPath(SubPath{PathNode{a, a, a, 0}, PathNode{b, b, b, 0}}, true);
}

void RectangleTool::DrawRubber(Surface& dc) {
  const IntRect r = SpanRect(downPoint_, lastPoint_);
  dc.Rectangle(r.left, r.top, r.right, r.bottom);
}

void RectangleTool::CreateShape(const RectF& rect) {
  // Only the first contour of the built shape is added.
  context_->AddPath(MakeRectangle(rect)->path()->subPaths.front(), false);
}

void EllipseTool::DrawRubber(Surface& dc) {
  const IntRect r = SpanRect(downPoint_, lastPoint_);
  dc.Ellipse(r.left, r.top, r.right, r.bottom);
}

void EllipseTool::CreateShape(const RectF& rect) {
  context_->AddPath(MakeEllipse(rect)->path()->subPaths.front(), false);
}

}  // namespace zel
