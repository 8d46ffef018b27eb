// Touch gestures on the view: a pinch zooms about the fingers, two fingers
// pan. The tool in use stays: a gesture only moves the viewport.
#include <cmath>

#include "view/zel_view.h"

namespace zel {

void CZelView::OnPinch(GesturePhase phase, float factor, IntPoint centre) {
  if (phase == GesturePhase::kStart || !pinch_.active) {
    pinch_.active = true;
    pinch_.startScale = viewport_.getScale();
    // The exact drawing point under the fingers, not one snapped to a pixel.
    const float s = viewport_.getScale();
    pinch_.anchor = PointF{viewport_.originX() + float(centre.x - viewport_.anchorX()) / s,
                           viewport_.originY() + float(centre.y - viewport_.anchorY()) / s};
  }
  if (std::isfinite(factor) && factor > 0.0f) {
    viewport_.setScale(pinch_.startScale * factor);
    // Keep the anchor pixel of the viewport and move its origin so that
    // the remembered point lands under the fingers' centre.
    const float s = viewport_.getScale();
    viewport_.setOrigin(pinch_.anchor.x - float(centre.x - viewport_.anchorX()) / s,
                        pinch_.anchor.y - float(centre.y - viewport_.anchorY()) / s, viewport_.anchorX(),
                        viewport_.anchorY());
    UpdateScrollBars();
    host_.Invalidate(true);
  }
  if (phase == GesturePhase::kEnd) pinch_.active = false;
}

void CZelView::OnTwoFingerPan(IntPoint delta) {
  // During a pinch the fingers' centre already carries the drawing along.
  if (pinch_.active || (delta.x == 0 && delta.y == 0)) return;
  viewport_.pan(IntPoint{0, 0}, delta);
  UpdateScrollBars();
  host_.Invalidate(true);
}

}  // namespace zel
