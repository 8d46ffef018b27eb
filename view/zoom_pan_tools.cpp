/*
 * Two stylus tools that change the viewport through the shared tool context. The pan tool copies
 * the feedback pixels at press. Each move pans the viewport and draws that copy shifted by how far
 * the anchor has moved, and release repaints. The zoom tool keeps a focus band over the drag and,
 * on release, zooms the viewport to the area between the press and release points, then activates
 * the pan tool.
 */
#include "view/zoom_pan_tools.h"

#include <algorithm>
#include <cstdint>

#include "render/view_ops.h"

namespace zel {

void PanTool::StylusDown(const StylusEvent& e) {
  IntPoint p = e.point;
  captured_.reset();
  // Taken once at press, so every preview shifts the picture from its start; with no feedback
  // pixels there is no preview.
  if (DibImage* pixels = context_->FeedbackPixels()) captured_ = std::make_unique<DibImage>(*pixels);
  const Viewport& vp = context_->viewport();
  anchorAtPress_ = IntPoint{vp.anchorX(), vp.anchorY()};
  Tool::StylusDown(e.At(p));
}

void PanTool::StylusMove(const StylusEvent& e) {
  IntPoint p = e.point;
  if (pressed_ && !(p == lastPoint_)) {
    Viewport& vp = context_->viewport();
    vp.pan(lastPoint_, p);
    context_->ViewportMoved();
    DibImage* pixels = context_->FeedbackPixels();
    if (pixels && captured_) {
      // Only the captured picture moves; no shape is drawn during the drag.
      Surface window(pixels);
      Surface captured(captured_.get());
      const IntRect client = context_->ClientRect();
      const auto offset = [](int now, int then) {
        // Subtracts in 64 bits and clamps, so an anchor of INT32_MAX against -1 gives INT32_MAX
        // instead of overflowing.
        return int(std::clamp<int64_t>(int64_t{now} - then, INT32_MIN, INT32_MAX));
      };
      ComposePanPreview(window, captured,
                        IntPoint{offset(vp.anchorX(), anchorAtPress_.x), offset(vp.anchorY(), anchorAtPress_.y)},
                        client);
      context_->PresentFeedback(client);
    }
  }
  Tool::StylusMove(e.At(p));
}

void PanTool::StylusUp(const StylusEvent& e) {
  IntPoint p = e.point;
  // A release at the press point skips the repaint.
  if (pressed_ && !(p == downPoint_)) context_->Repaint();
  captured_.reset();
  Tool::StylusUp(e.At(p));
}

void ZoomTool::DrawOverlay(Surface& dc) {
  if (pressed_) DrawFocusBand(&dc);
}

void ZoomTool::StylusDown(const StylusEvent& e) {
  IntPoint p = e.point;
  Tool::StylusDown(e.At(p));
  DrawFocusBand();
}

void ZoomTool::StylusMove(const StylusEvent& e) {
  IntPoint p = e.point;
  if (!pressed_) return;
  // The band is drawn before and after the base call updates the points, so each move redraws it
  // at the new position.
  DrawFocusBand();
  Tool::StylusMove(e.At(p));
  DrawFocusBand();
}

void ZoomTool::StylusUp(const StylusEvent& e) {
  IntPoint p = e.point;
  if (!pressed_) return;
  DrawFocusBand();
  Tool::StylusUp(e.At(p));
  ZoomToArea(context_->viewport(), downPoint_, p, context_->ClientRect());
  context_->ViewportMoved();
  context_->Repaint();
  context_->ActivateTool(kPanToolId);
}

}  // namespace zel
