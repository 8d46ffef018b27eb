// The view's stylus routing and tool switching, and the services the tools
// use: the window pixels for feedback, snapping, adding shapes.
#include <algorithm>

#include "render/surface.h"
#include "view/bezier_tool.h"
#include "view/command_ids.h"
#include "view/draw_tool.h"
#include "view/select_tool.h"
#include "view/shape_tool.h"
#include "view/shape_tools.h"
#include "view/text_tool.h"
#include "view/tool.h"
#include "view/zel_view.h"
#include "view/zoom_pan_tools.h"

namespace zel {

// Builds the tools once, on first use; tools_ is indexed by tool id and sized kShapeToolId + 1, so
// every id stored here must be at most kShapeToolId.
void CZelView::EnsureTools() {
  if (!tools_.empty()) return;
  tools_.resize(kShapeToolId + 1);
  tools_[kSelectToolId] = std::make_shared<SelectTool>();
  tools_[kZoomToolId] = std::make_shared<ZoomTool>();
  tools_[kPanToolId] = std::make_shared<PanTool>();
  tools_[kTextToolId] = std::make_shared<TextTool>();
  tools_[kDrawToolId] = std::make_shared<DrawTool>();
  tools_[kBezierToolId] = std::make_shared<BezierTool>();
  tools_[kLineToolId] = std::make_shared<LineTool>();
  tools_[kRectangleToolId] = std::make_shared<RectangleTool>();
  tools_[kEllipseToolId] = std::make_shared<EllipseTool>();
  tools_[kShapeToolId] = std::make_shared<ShapeTool>();
  for (auto& tool : tools_)
    if (tool) tool->SetContext(this);
}

Tool* CZelView::GetTool(int id) {
  EnsureTools();
  // Out-of-range ids give nullptr, and so can an id whose slot was never filled.
  if (id < 0 || id >= static_cast<int>(tools_.size())) return nullptr;
  return tools_[static_cast<size_t>(id)].get();
}

void CZelView::ActivateTool(int id) {
  Tool* next = GetTool(id);
  // An id with no tool falls back to Pan.
  if (!next) {
    id = kPanToolId;
    next = GetTool(id);
  }
  // Selecting the current tool again does not reactivate it; it only finishes what the tool has
  // pending.
  if (id == currentTool_) {
    // Choosing the Bezier tool again finishes the path being placed.
    next->FinishPending();
    return;
  }
  // Deactivate runs while currentTool_ still holds the old id, before the new tool's Activate.
  if (Tool* previous = CurrentToolObject()) previous->Deactivate();
  currentTool_ = id;
  // The node selection belongs to the Shape tool's own turn.
  if (id != kShapeToolId)
    if (auto* shape = static_cast<ShapeTool*>(GetTool(kShapeToolId))) shape->Reset();
  next->Activate();
  // Only the selection-keeping tools hold a selection.
  if (id != kSelectToolId && id != kShapeToolId) selection_.clear();
  host_.Invalidate(true);
}

void CZelView::ResyncSelection() {
  // Both this and DrawingChanged pass selection_ through ValidSelection, or empty it with no
  // drawing; they differ only in which tool callback follows.
  selection_ = drawing() ? ValidSelection(*drawing(), selection_) : Selection{};
  if (Tool* tool = CurrentToolObject()) tool->SelectionChanged();
}

void CZelView::DrawingChanged() {
  selection_ = drawing() ? ValidSelection(*drawing(), selection_) : Selection{};
  if (Tool* tool = CurrentToolObject()) tool->DrawingChanged();
}

StylusEvent CZelView::EventOf(uint32_t flags, IntPoint p) const {
  StylusEvent e;
  e.point = p;
  // A modifier counts as held when either the event flags or the live key state says so.
  e.ctrl = (flags & kStylusControl) != 0 || host_.IsKeyDown(HostKey::kControl);
  e.shift = (flags & kStylusShift) != 0 || host_.IsKeyDown(HostKey::kShift);
  return e;
}

void CZelView::OnStylusDown(uint32_t flags, IntPoint p) {
  // A pending colour pick takes the press; the tool never sees it.
  if (pickMode_ != 0) {
    PickColor(p);
    return;
  }
  // Tools see stylus events only while drawing() is non-null; with none the press is dropped.
  if (Tool* tool = CurrentToolObject(); tool && drawing()) tool->StylusDown(EventOf(flags, p));
}

void CZelView::OnStylusMove(uint32_t flags, IntPoint p) {
  if (Tool* tool = CurrentToolObject(); tool && drawing()) tool->StylusMove(EventOf(flags, p));
}

void CZelView::OnStylusUp(uint32_t flags, IntPoint p) {
  if (Tool* tool = CurrentToolObject(); tool && drawing()) tool->StylusUp(EventOf(flags, p));
}

void CZelView::OnDoubleTap(uint32_t flags, IntPoint p) {
  if (Tool* tool = CurrentToolObject(); tool && drawing()) tool->DoubleTap(EventOf(flags, p));
}

void CZelView::OnCaptureLost() {
  // Unlike the stylus handlers this has no drawing check, so a press is cancelled even with no
  // drawing.
  if (Tool* tool = CurrentToolObject()) tool->CancelPress();
}

void CZelView::FinishPendingEdit() {
  if (Tool* tool = CurrentToolObject(); tool && drawing()) tool->FinishPending();
}

void CZelView::OnTimer(int id) {
  if (Tool* tool = CurrentToolObject()) tool->Timer(id);
}

void CZelView::DrawToolOverlay(Surface& window) {
  if (Tool* tool = CurrentToolObject(); tool && drawing()) tool->DrawOverlay(window);
}

DibImage* CZelView::FeedbackPixels() {
  const IntRect client = Client();
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  // Gives nullptr for an empty client area or when EnsureBitmaps fails; otherwise the window
  // bitmap.
  if (width <= 0 || height <= 0 || !EnsureBitmaps(width, height)) return nullptr;
  return window_.get();
}

void CZelView::PresentFeedback(const IntRect& area) {
  if (!window_) return;
  // The area is clipped to the window bitmap: {-5, 0, 20, 10} on a 16-wide bitmap becomes {0, 0,
  // 16, 10}; nothing is presented if it clips to empty.
  const IntRect clipped{std::max(area.left, 0), std::max(area.top, 0),
                        std::min(area.right, int(window_->header.width)),
                        std::min(area.bottom, int(window_->header.height))};
  if (clipped.left >= clipped.right || clipped.top >= clipped.bottom) return;
  host_.Present(*window_, clipped);
}

void CZelView::MarkModified() {
  if (document_) document_->SetModifiedFlag(true);
}

IntPoint CZelView::SnapPoint(IntPoint p) const { return zel::SnapPoint(viewport_, p, prefs_.snapSpacing); }

void CZelView::AddPath(SubPath nodes, bool open) {
  Drawing* d = drawing();
  // Empty node lists are ignored. The shape takes the new-shape style; an open path gets no brush,
  // so it is never filled, and it lands on the current page.
  if (!d || nodes.empty()) return;
  auto shape = std::make_unique<Shape>(KindPath);
  PathContent* path = shape->path();
  path->subPaths.push_back(std::move(nodes));
  path->penStyle = style_.penStyle;
  path->lineWidth = style_.lineWidth;
  path->penColor = style_.penColor;
  path->brushStyle = open ? kBrushNull : style_.brushStyle;
  shape->fillColor = style_.fillColor;
  shape->pageIndex = currentPage_;
  // The document is marked modified only if the editor accepted the shape.
  if (editor_.AddShape(std::move(shape))) MarkModified();
}

void CZelView::PlaceText() {
  Drawing* d = drawing();
  if (!d) return;
  const int previous = currentTool_;
  ActivateTool(kTextToolId);
  // A text shape is placed by a simulated tap at (100, 100); whether it worked is judged by the
  // shape count growing.
  const int before = d->Count();
  Tool* text = GetTool(kTextToolId);
  text->StylusDown(StylusEvent{IntPoint{100, 100}});
  text->StylusUp(StylusEvent{IntPoint{100, 100}});
  if (d->Count() <= before) {
    ActivateTool(previous);
    return;
  }
  // The new shape is taken to be the last index. It is selected after the Text tool's activation,
  // which empties the selection, and the Select activation below keeps it.
  selection_.assign(1, d->Count() - 1);
  // Placed as Paste places shapes: its top-left corner under pixel (10, 10).
  editor_.PlaceAdded(1, viewport_.fromScreen(IntPoint{10, 10}));
  ActivateTool(kSelectToolId);
  ResyncSelection();
}

}  // namespace zel
