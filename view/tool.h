// The stylus tool interface: every stylus event of the view goes to exactly
// one current tool. The base class keeps the press state that all tools
// share (press point, last point, whether the stylus moved) and captures the
// stylus for the duration of a press.
#pragma once

#include <cstdint>

#include "model/geometry.h"
#include "render/surface.h"
#include "view/tool_context.h"
#include "view/tool_id.h"

namespace zel {

// Distance in pixels within which a handle or a double tap counts as hit.
inline constexpr float kPickDistance = 5.0f;

class Tool {
 public:
  explicit Tool(int id) : id_(id) {}
  virtual ~Tool();
  Tool(const Tool&) = delete;
  Tool& operator=(const Tool&) = delete;

  int id() const { return id_; }
  // Set once the view's window exists.
  void SetContext(ToolContext* context) { context_ = context; }

  virtual void StylusDown(const StylusEvent& e);
  virtual void StylusUp(const StylusEvent& e);
  virtual void DoubleTap(const StylusEvent& e);
  // Redraws the tool's exclusive-or feedback after a paint.
  virtual void DrawOverlay(Surface& dc);
  virtual void StylusMove(const StylusEvent& e);
  virtual void Activate();
  virtual void Deactivate();
  virtual void Timer(int id);
  // Recomputes the feedback state after a mode change.
  virtual void Refresh();
  // Work a tool holds across presses (a path being placed): finished into
  // the drawing, or dropped without touching it (the drawing is replaced).
  virtual void FinishPending();
  virtual void DropPending();
  // The stylus capture went elsewhere mid-press: the press ends without a
  // release, nothing changes, and the feedback is erased (by a repaint).
  virtual void CancelPress();
  // The selection changed outside the tool (an undo, a command).
  virtual void SelectionChanged();
  // Shapes were replaced, removed or reordered outside the tool (an undo or
  // redo, a command): whatever the tool holds of them is stale.
  virtual void DrawingChanged();

  bool pressed() const { return pressed_; }
  IntPoint downPoint() const { return downPoint_; }
  IntPoint lastPoint() const { return lastPoint_; }
  bool dragged() const { return dragged_; }

 protected:
  // The dotted exclusive-or frame from downPoint to lastPoint; with no
  // surface given, on the view's window surface, which is then presented.
  void DrawFocusBand(Surface* dc = nullptr);
  // Where exclusive-or feedback goes: the paint's own surface when there is
  // one, else `window` set on the view's window pixels; null when the view
  // has none yet.
  Surface* FeedbackTarget(Surface* dc, Surface& window);
  // Ends a press without a release: the capture goes.
  void EndPress();

  ToolContext* context_ = nullptr;
  bool pressed_ = false;
  IntPoint downPoint_;
  IntPoint lastPoint_;
  bool dragged_ = false;

 private:
  int id_;
};

// The normalised pixel rectangle spanned by two points.
IntRect SpanRect(IntPoint a, IntPoint b);

}  // namespace zel
