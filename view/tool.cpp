/*
 * The base tool tracks one press. StylusDown captures the stylus and records the down point.
 * StylusMove updates the last point and sets dragged_ once it leaves the down point. StylusUp and
 * EndPress release the capture and clear the state. The remaining hooks do nothing unless
 * overridden.
 */
#include "view/tool.h"

#include <algorithm>


namespace zel {

// Orders the corners, so a drag in any direction gives left at most right and top at most bottom.
IntRect SpanRect(IntPoint a, IntPoint b) {
  return IntRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Tool::~Tool() = default;

void Tool::StylusDown(const StylusEvent& e) {
  pressed_ = true;
  downPoint_ = lastPoint_ = e.point;
  if (context_) context_->CaptureStylus();
  dragged_ = false;
}

void Tool::StylusUp(const StylusEvent& e) {
  // An up without a matching down is ignored, so capture is released only once.
  if (!pressed_) return;
  pressed_ = false;
  if (context_) context_->ReleaseStylus();
  lastPoint_ = e.point;
  dragged_ = false;
}

void Tool::DoubleTap(const StylusEvent& /*e*/) {}

void Tool::DrawOverlay(Surface& /*dc*/) {}

void Tool::StylusMove(const StylusEvent& e) {
  if (!pressed_) return;
  const IntPoint p = e.point;
  lastPoint_ = p;
  if (!(p == downPoint_)) dragged_ = true;
}

void Tool::Activate() { Refresh(); }

void Tool::Deactivate() {
  // Deactivating mid-press releases the capture.
  if (pressed_) EndPress();
  Refresh();
}

void Tool::Timer(int /*id*/) {}

void Tool::Refresh() {}

void Tool::FinishPending() {}

void Tool::DropPending() {}

void Tool::CancelPress() {
  if (!pressed_) return;
  EndPress();
  if (context_) context_->Repaint();
}

void Tool::SelectionChanged() {}

// By default a change of the drawing is handled as a change of the selection.
void Tool::DrawingChanged() { SelectionChanged(); }

void Tool::EndPress() {
  if (context_) context_->ReleaseStylus();
  pressed_ = false;
  dragged_ = false;
}

void Tool::DrawFocusBand(Surface* dc) {
  const IntRect band = SpanRect(downPoint_, lastPoint_);
  if (dc) {
    dc->DrawFocusRect(band);
    return;
  }
  if (!context_) return;
  DibImage* pixels = context_->FeedbackPixels();
  if (!pixels) return;
  Surface window(pixels);
  window.DrawFocusRect(band);
  // The presented area reaches one past the band's right and bottom; for example, a band of
  // (10,10,50,40) presents (10,10,51,41).
  context_->PresentFeedback(IntRect{band.left, band.top, band.right + 1, band.bottom + 1});
}

// Returns dc when given one, otherwise window bound to the feedback pixels, or null when there are
// none. window must outlive the returned pointer's use.
Surface* Tool::FeedbackTarget(Surface* dc, Surface& window) {
  if (dc) return dc;
  DibImage* pixels = context_->FeedbackPixels();
  if (!pixels) return nullptr;
  window.SelectBitmap(pixels);
  return &window;
}

}  // namespace zel
