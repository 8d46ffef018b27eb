/*
 * Freehand drawing. StylusDown starts a list of pixel points. StylusMove records later points and
 * draws only the newest segment in not-XOR. StylusUp fits Bezier nodes to the points and converts
 * them to drawing coordinates before adding the path. DrawOverlay redraws the whole stroke while
 * the press lasts.
 */
#include "view/draw_tool.h"

#include <cmath>

#include "model/curve_fit.h"

namespace zel {

namespace {

// Drawing coordinates of a fractional pixel, without rounding.
PointF FromScreenF(const Viewport& vp, PointF p) {
  // The inverse of the viewport mapping: pixel x = 150 with anchor 100, scale 2 and origin 0 gives
  // 25. The fitted handles keep their fractions of a pixel.
  return PointF{(p.x - float(vp.anchorX())) / vp.getScale() + vp.originX(),
                (p.y - float(vp.anchorY())) / vp.getScale() + vp.originY()};
}

IntPoint Pixel(PointF p) { return IntPoint{RoundToInt(p.x), RoundToInt(p.y)}; }

}  // namespace

void DrawTool::StylusDown(const StylusEvent& e) {
  IntPoint p = e.point;
  points_.clear();
  first_ = current_ = PointF{float(p.x), float(p.y)};
  points_.push_back(first_);
  Tool::StylusDown(e.At(p));
}

void DrawTool::StylusMove(const StylusEvent& e) {
  IntPoint p = e.point;
  if (pressed_ && !(p == lastPoint_)) {
    current_ = PointF{float(p.x), float(p.y)};
    // The distance is measured from the first point, not the previous one: once past 3 pixels,
    // later points are kept even near the start.
    if (std::hypot(current_.x - first_.x, current_.y - first_.y) >= kFreehandStartDistance) {
      points_.push_back(current_);
      if (points_.size() >= 2) {
        // Only the newest segment is drawn, in exclusive-or on the window.
        if (DibImage* pixels = context_->FeedbackPixels()) {
          Surface window(pixels);
          const int oldMode = window.SetROP2(R2_NOTXORPEN);
          const Pen oldPen = window.SelectPen(kBlackPen);
          const IntPoint a = Pixel(points_[points_.size() - 2]);
          const IntPoint b = Pixel(points_.back());
          window.MoveTo(a.x, a.y);
          window.LineTo(b.x, b.y);
          window.SelectPen(oldPen);
          window.SetROP2(oldMode);
          // The rect is padded around both end pixels so the presented area covers the whole
          // segment.
          context_->PresentFeedback(IntRect{std::min(a.x, b.x) - 1, std::min(a.y, b.y) - 1,
                                         std::max(a.x, b.x) + 2, std::max(a.y, b.y) + 2});
        }
      }
    }
  }
  Tool::StylusMove(e.At(p));
}

void DrawTool::StylusUp(const StylusEvent& e) {
  IntPoint p = e.point;
  if (!pressed_) return;
  // The release point is recorded only if the stylus moved since the last event.
  if (!(p == lastPoint_)) points_.push_back(PointF{float(p.x), float(p.y)});
  if (points_.size() >= 3) {
    const bool open = context_->style().brushStyle == kBrushNull;
    // A filled stroke is closed by repeating its first point before fitting.
    if (!open && !PointsEqual(points_.back(), points_.front())) points_.push_back(points_.front());
    SubPath nodes = FitBezierPath(points_.data(), points_.size(), kFreehandFitError);
    // A fit of one node or none adds no path.
    if (nodes.size() > 1) {
      const Viewport& vp = context_->viewport();
      for (PathNode& n : nodes) {
        n.in = FromScreenF(vp, n.in);
        n.anchor = FromScreenF(vp, n.anchor);
        n.out = FromScreenF(vp, n.out);
      }
      // An open stroke gets the current brush too: with "No Fill" it is 1.
      context_->AddPath(std::move(nodes), false);
    }
  }
  // Runs on every release while pressed, whether or not a path was added.
  context_->Repaint();
  points_.clear();
  Tool::StylusUp(e.At(p));
}

void DrawTool::DrawOverlay(Surface& dc) {
  if (!pressed_ || points_.size() < 2) return;
  const int oldMode = dc.SetROP2(R2_NOTXORPEN);
  const Pen oldPen = dc.SelectPen(kBlackPen);
  std::vector<IntPoint> line;
  line.reserve(points_.size());
  for (PointF q : points_) line.push_back(Pixel(q));
  dc.Polyline(line.data(), line.size());
  dc.SelectPen(oldPen);
  dc.SetROP2(oldMode);
}

}  // namespace zel
