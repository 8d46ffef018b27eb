/*
 * A path tool that places nodes one at a time. StylusDown snaps the point and starts a new node,
 * placing_, there; while pressed, StylusMove and StylusUp pull its handles out through
 * HandlesFrom. Each change first toggles the not-XOR preview off, then updates the node, then
 * toggles it on again. StylusUp appends the node to nodes_, and Finish hands two or more nodes to
 * the context as a path.
 */
#include "view/bezier_tool.h"

#include <cmath>

#include "model/bezier.h"
#include "view/node_marks.h"
#include "view/select_geometry.h"

namespace zel {

namespace {

// A tolerance in pixels, since the preview segments are flattened after they are mapped to screen
// points.
constexpr float kPreviewTolerance = 2.0f;
// One degree in radians: π / 180.
constexpr double kOneDegree = 0.017453292;

PointF PixelF(const Viewport& vp, PointF p) { return PointF{vp.toScreenXf(p.x), vp.toScreenYf(p.y)}; }

}  // namespace

void BezierTool::ToggleMarkers(Surface& dc, const PathNode& node) {
  DrawNodeHandles(dc, context_->viewport(), node);
}

// In not-XOR a second identical call erases the first, so this draws the preview or removes it. It
// draws the segment from the last placed node to the node in hand, then that node's marks. When no
// surface is passed, FeedbackTarget supplies one, and a null result skips everything; the whole
// client rect is presented afterwards.
void BezierTool::TogglePreview(Surface* dc) {
  Surface window;
  Surface* const feedback = FeedbackTarget(dc, window);
  if (!feedback) return;
  Surface& target = *feedback;
  const int oldMode = target.SetROP2(R2_NOTXORPEN);
  const Viewport& vp = context_->viewport();
  if (!nodes_.empty()) {
    const PathNode& last = nodes_.back();
    BezierSegment s{PixelF(vp, last.anchor), PixelF(vp, last.out), PixelF(vp, placing_.in),
                    PixelF(vp, placing_.anchor), kPreviewTolerance};
    PolyPoints flat;
    BezierFlatten(s, flat, true);
    std::vector<IntPoint> line;
    for (PointF q : flat) line.push_back(IntPoint{RoundToInt(q.x), RoundToInt(q.y)});
    const Pen oldPen = target.SelectPen(kBlackPen);
    target.Polyline(line.data(), line.size());
    target.SelectPen(oldPen);
  }
  ToggleMarkers(target, placing_);
  target.SetROP2(oldMode);
  if (!dc) context_->PresentFeedback(context_->ClientRect());
}

void BezierTool::StylusDown(const StylusEvent& e) {
  IntPoint p = e.point;
  p = context_->Snap(p);
  if (!nodes_.empty()) {
    // The last node's marks were left showing; drawing them again in not-XOR erases them before
    // the new node's preview appears.
    if (DibImage* pixels = context_->FeedbackPixels()) {
      Surface window(pixels);
      const int oldMode = window.SetROP2(R2_NOTXORPEN);
      ToggleMarkers(window, nodes_.back());
      window.SetROP2(oldMode);
    }
  }
  const PointF a = context_->viewport().fromScreen(p);
  // All three points sit on the anchor, a corner, until a drag pulls the handles out.
  placing_ = PathNode{a, a, a, 0};
  TogglePreview();
  Tool::StylusDown(e.At(p));
}

void BezierTool::HandlesFrom(IntPoint p, const StylusEvent& e) {
  placing_.out = context_->viewport().fromScreen(p);
  // The node keeps its cusp flag unless Ctrl sets it or Shift clears it; Shift wins when both are
  // held.
  uint16_t cusp = placing_.flags & kNodeCusp;
  if (e.ctrl) cusp = kNodeCusp;
  if (e.shift) cusp = 0;
  placing_.flags = cusp;
  if (!cusp) {
    // A smooth node mirrors its out-handle.
    placing_.in = PointF{placing_.anchor.x - (placing_.out.x - placing_.anchor.x),
                         placing_.anchor.y - (placing_.out.y - placing_.anchor.y)};
  }
}

void BezierTool::StylusMove(const StylusEvent& e) {
  IntPoint p = e.point;
  p = context_->Snap(p);
  if (!pressed_ || p == lastPoint_) {
    Tool::StylusMove(e.At(p));
    return;
  }
  // The old preview must be erased before the handles change, or it could not be matched and
  // removed.
  TogglePreview();
  Tool::StylusMove(e.At(p));
  HandlesFrom(p, e);
  TogglePreview();
}

void BezierTool::StylusUp(const StylusEvent& e) {
  IntPoint p = e.point;
  p = context_->Snap(p);
  const bool wasPressed = pressed_;
  Tool::StylusUp(e.At(p));
  if (!wasPressed) return;
  TogglePreview();
  HandlesFrom(p, e);
  TogglePreview();
  // Unless in, anchor and out turn within one degree of a straight line (π), the node is flagged a
  // cusp.
  if (std::abs(std::abs(TurnAngle(placing_.in, placing_.anchor, placing_.out)) - kPi) > kOneDegree) placing_.flags |= kNodeCusp;
  nodes_.push_back(placing_);
}

void BezierTool::DoubleTap(const StylusEvent& e) {
  IntPoint p = e.point;
  // The tap must land within kPickDistance pixels of the press point: an offset of (3, 4) is 5
  // away.
  if (std::hypot(double(p.x - downPoint_.x), double(p.y - downPoint_.y)) <= kPickDistance) Finish();
}

void BezierTool::Deactivate() {
  Tool::Deactivate();
  Finish();
}

void BezierTool::DropPending() {
  if (pressed_) EndPress();
  nodes_.clear();
}

void BezierTool::Finish() {
  if (nodes_.size() >= 2) {
    SubPath nodes = std::move(nodes_);
    // With a fill on and the ends apart, a closing copy of the first anchor is added with its
    // handles on the anchor. The first node's in-handle is reset, so the closing segment meets it
    // straight.
    if (context_->style().brushStyle != kBrushNull && !PointsEqual(nodes.front().anchor, nodes.back().anchor)) {
      const PointF first = nodes.front().anchor;
      nodes.push_back(PathNode{first, first, first, 0});
      nodes.front().in = first;
    }
    context_->AddPath(std::move(nodes), false);
  }
  // Clears nodes_ whether it was moved from or held a single node that is dropped.
  nodes_.clear();
  context_->Repaint();
}

void BezierTool::DrawOverlay(Surface& dc) {
  // The else branch below relies on this return: when not pressed, nodes_ is non-empty.
  if (nodes_.empty() && !pressed_) return;
  const int oldMode = dc.SetROP2(R2_NOTXORPEN);
  const Viewport& vp = context_->viewport();
  // The segments placed so far, then the node in hand or the last node's marks.
  const Pen oldPen = dc.SelectPen(kBlackPen);
  for (size_t i = 1; i < nodes_.size(); ++i) {
    BezierSegment s{PixelF(vp, nodes_[i - 1].anchor), PixelF(vp, nodes_[i - 1].out), PixelF(vp, nodes_[i].in),
                    PixelF(vp, nodes_[i].anchor), kPreviewTolerance};
    PolyPoints flat;
    BezierFlatten(s, flat, true);
    std::vector<IntPoint> line;
    for (PointF q : flat) line.push_back(IntPoint{RoundToInt(q.x), RoundToInt(q.y)});
    dc.Polyline(line.data(), line.size());
  }
  dc.SelectPen(oldPen);
  dc.SetROP2(oldMode);
  if (pressed_) {
    TogglePreview(&dc);
  } else {
    const int mode = dc.SetROP2(R2_NOTXORPEN);
    ToggleMarkers(dc, nodes_.back());
    dc.SetROP2(mode);
  }
}

}  // namespace zel
