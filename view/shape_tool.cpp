/*
 * Edits one contour of one path through a working copy: nodes_ holds the nodes, flat_ is their
 * flattening used for hit tests and loaded_ is the contour as last loaded or committed. Load
 * copies the contour out of the drawing. A press hit-tests handles, then nodes, then other paths.
 * A drag changes working_ under exclusive-or feedback. StoreWorking puts working_ back into
 * nodes_, and Commit writes nodes_ into the drawing with one ChangeShapes call. CheckLoaded and
 * Reload compare against the drawing and reload when it changed underneath, and the node commands
 * act on the node and segment hits recorded at the last press.
 */
#include "view/shape_tool.h"

#include <algorithm>
#include <cmath>

#include "model/bezier.h"
#include "model/shape.h"
#include "render/rect_ops.h"
#include "view/command_ids.h"
#include "view/node_marks.h"

namespace zel {

namespace {

constexpr ColorRef kMarkBlue = 0xFF0000;
constexpr float kPreviewTolerance = 2.0f;
// A press must be this far (mm/10) from a segment's ends to add a node.
constexpr float kAddPointMargin = 1.0f;

// The 21 x 21 pixel square about a press: p - 10 inclusive to p + 11 exclusive.
bool InSquare(IntPoint p, float x, float y) {
  // Example: with p = (100, 50), x is accepted from 90 up to but not including 111, so 110.5 is in
  // and 111 is out.
  return x >= p.x - 10 && x < p.x + 11 && y >= p.y - 10 && y < p.y + 11;
}
bool InSquare(IntPoint p, IntPoint q) { return InSquare(p, float(q.x), float(q.y)); }

bool SameNode(const PathNode& a, const PathNode& b) {
  // Compares every coordinate and the flags exactly, so any change to a node, however small, makes
  // CheckLoaded see a different contour.
  return a.in.x == b.in.x && a.in.y == b.in.y && a.anchor.x == b.anchor.x && a.anchor.y == b.anchor.y &&
         a.out.x == b.out.x && a.out.y == b.out.y && a.flags == b.flags;
}

bool SameNodes(const SubPath& a, const SubPath& b) {
  // Compares node by node in order; contours of different lengths differ at once.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!SameNode(a[i], b[i])) return false;
  return true;
}

double Distance(PointF a, PointF b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Converts drawing coordinates to unrounded pixels, so the flattening and the nearest-point search
// keep subpixel precision.
PointF PixelF(const Viewport& vp, PointF p) { return PointF{vp.toScreenXf(p.x), vp.toScreenYf(p.y)}; }

void SegmentPolyline(Surface& dc, const Viewport& vp, const PathNode& a, const PathNode& b) {
  // The cubic runs from a's anchor through a's out handle and b's in handle to b's anchor. It is
  // flattened in pixel space with a 2-pixel tolerance and rounded only for Polyline.
  BezierSegment s{PixelF(vp, a.anchor), PixelF(vp, a.out), PixelF(vp, b.in), PixelF(vp, b.anchor), kPreviewTolerance};
  PolyPoints flat;
  BezierFlatten(s, flat, true);
  std::vector<IntPoint> line;
  for (PointF q : flat) line.push_back(IntPoint{RoundToInt(q.x), RoundToInt(q.y)});
  dc.Polyline(line.data(), line.size());
}

}  // namespace

// --- the edited contour ----------------------------------------------------------

PathContent* ShapeTool::EditedPath() const {
  // Null when there is no drawing, the index is out of range, the shape there is not a path or the
  // contour index is past its contours.
  Drawing* d = context_ ? context_->drawing() : nullptr;
  if (!d || shape_ < 0 || shape_ >= d->Count()) return nullptr;
  PathContent* path = d->GetShape(shape_)->path();
  if (!path || contour_ < 0 || contour_ >= static_cast<int>(path->subPaths.size())) return nullptr;
  return path;
}

void ShapeTool::Load() {
  // With the path gone the working copy becomes an empty contour. loaded_ is the copy that
  // CheckLoaded later compares the drawing against, and the selection, the press hits and the
  // dirty flag are all cleared.
  const PathContent* path = EditedPath();
  nodes_ = path ? path->subPaths[size_t(contour_)] : SubPath{};
  loaded_ = nodes_;
  flat_ = FlattenContour(nodes_);
  SelectNode(-1);
  nodeHit_ = segmentHit_ = false;
  dirty_ = false;
}

bool ShapeTool::StartEditing(int shape, int contour) {
  Drawing* d = context_ ? context_->drawing() : nullptr;
  // A shape that is not a path, or has no contours, is refused before anything changes. An
  // out-of-range contour falls back to the first.
  if (shape >= 0) {
    const Shape* s = d ? d->GetShape(shape) : nullptr;
    if (!s || !s->path() || s->path()->subPaths.empty()) return false;
    if (contour < 0 || contour >= static_cast<int>(s->path()->subPaths.size())) contour = 0;
  }
  // Unsaved edits are written to the old shape before the index changes. During a press they are
  // not written, and Load below clears them.
  if (dirty_ && !pressed_) Commit();
  if (pressed_) EndPress();
  shape_ = shape;
  contour_ = shape >= 0 ? contour : 0;
  mode_ = kNone;
  // The selection becomes exactly the edited shape; with shape -1 it is left as it is.
  if (shape >= 0) context_->selection().assign(1, shape);
  Load();
  context_->Repaint();
  return true;
}

void ShapeTool::Reset() {
  // Drops everything tied to the edited shape without writing it and without repainting; Reload
  // and Commit repaint after calling it.
  if (pressed_) EndPress();
  shape_ = -1;
  contour_ = 0;
  nodes_.clear();
  loaded_.clear();
  flat_ = FlatContour{};
  SelectNode(-1);
  dirty_ = false;
  mode_ = kNone;
  nodeHit_ = segmentHit_ = false;
}

void ShapeTool::Reload() {
  // The drawing changed under the tool: what it holds may belong to a shape
  // that is gone or to a state that was undone. It follows the selection
  // when that is one path, and otherwise stops editing; nothing is written.
  if (pressed_) EndPress();
  dirty_ = false;
  mode_ = kNone;
  Drawing* d = context_ ? context_->drawing() : nullptr;
  const Selection& sel = context_->selection();
  int target = -1;
  if (d && sel.size() == 1) {
    const Shape* s = d->GetShape(sel[0]);
    if (s && s->path() && !s->path()->subPaths.empty()) target = sel[0];
  }
  if (target < 0) {
    Reset();
    context_->Repaint();
    return;
  }
  // keep is read before Load, which clears selected_. The node survives only when the same shape
  // is reloaded and its index still names a node: for example, node 5 selected and 4 distinct
  // nodes after the reload leaves nothing selected.
  const int keep = target == shape_ ? selected_ : -1;
  contour_ = target == shape_ ? contour_ : 0;
  shape_ = target;
  // A contour index past the path's contours falls back to 0, so Load finds a contour to copy.
  if (contour_ >= static_cast<int>(d->GetShape(target)->path()->subPaths.size())) contour_ = 0;
  Load();
  if (keep >= 0 && keep < DistinctNodes(nodes_)) SelectNode(keep);
  context_->Repaint();
}

void ShapeTool::CheckLoaded() {
  // Skipped while the copy holds unsaved edits or a press is active, because reloading then would
  // throw that work away.
  if (shape_ < 0 || dirty_ || pressed_) return;
  const PathContent* path = EditedPath();
  if (!path || !SameNodes(path->subPaths[size_t(contour_)], loaded_)) Reload();
}

void ShapeTool::SelectionChanged() {
  if (context_ && context_->drawing()) Reload();
}

// Both notifications go through Reload, which follows the selection.
void ShapeTool::DrawingChanged() { SelectionChanged(); }

void ShapeTool::Commit(int brushStyle) {
  // Used when the edited shape or contour no longer exists; the edit is then dropped.
  if (!EditedPath()) {
    // Never write into whatever the index holds now.
    Reset();
    context_->Repaint();
    return;
  }
  context_->SetWaitCursor(true);
  const int index = shape_;
  const size_t contour = size_t(contour_);
  // The index, contour and nodes are copied into locals for the lambda, which edits the drawing
  // the editor passes in.
  const SubPath nodes = nodes_;
  const bool changed = context_->editor().ChangeShapes(Selection{index}, [&](Drawing& d) {
    PathContent* path = d.GetShape(index)->path();
    path->subPaths[contour] = nodes;
    // -1 leaves the fill alone. SplitCurve passes kBrushNull and CloseCurve passes kBrushSolid.
    if (brushStyle >= 0) path->brushStyle = brushStyle;
  });
  // Only a real change marks the document modified.
  if (changed) context_->MarkModified();
  context_->SetWaitCursor(false);
  // loaded_ follows the commit, so CheckLoaded does not take the tool's own write for an outside
  // change.
  loaded_ = nodes_;
  flat_ = FlattenContour(nodes_);
  dirty_ = false;
  context_->Repaint();
}

void ShapeTool::SelectNode(int i) {
  selected_ = i;
  // Any index outside the distinct nodes, -1 included, clears the selection, the neighbours and
  // working_. Calling it again with selected_ reloads working_ from nodes_ and drops drag changes
  // that were not stored.
  if (i < 0 || i >= DistinctNodes(nodes_)) {
    selected_ = previous_ = next_ = -1;
    working_ = PathNode{};
    return;
  }
  previous_ = PreviousNode(nodes_, i);
  next_ = NextNode(nodes_, i);
  working_ = EditedNode(nodes_, i);
}

void ShapeTool::StoreWorking() {
  // Nothing reaches the drawing until Commit. The reflattening makes the segment hit tests see the
  // stored node.
  if (selected_ < 0) return;
  StoreNode(nodes_, selected_, working_);
  flat_ = FlattenContour(nodes_);
}

// --- hit tests ---------------------------------------------------------------------

int ShapeTool::NodeHitAt(IntPoint p) const {
  const Viewport& vp = context_->viewport();
  // The first node in contour order whose anchor lies in the 21-pixel square about p. Its raw
  // index is mapped through EditorIndex to the numbering that SelectNode uses.
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (InSquare(p, vp.toScreen(nodes_[i].anchor))) return EditorIndex(nodes_, static_cast<int>(i));
  return -1;
}

int ShapeTool::SegmentHitAt(IntPoint p, PointF* where) const {
  const Viewport& vp = context_->viewport();
  const PolyPoints& pts = flat_.points;
  // Fewer than two flattened points make no segment.
  if (pts.size() < 2) return -1;
  // The nearest point of the flattened contour, found in pixels.
  double best = -1.0;
  int segment = -1;
  PointF pixel, drawing;
  for (size_t k = 1; k < pts.size(); ++k) {
    const PointF a = PixelF(vp, pts[k - 1]);
    const PointF b = PixelF(vp, pts[k]);
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    // t is p projected onto the pixel segment a to b, clamped to its ends, and a zero-length piece
    // uses 0. Example: a = (0,0), b = (10,0) and p = (4,3) give t = 0.4, q = (4,0) and d = 3.
    double t = len2 > 0.0 ? ((p.x - double(a.x)) * dx + (p.y - double(a.y)) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const PointF q{float(a.x + dx * t), float(a.y + dy * t)};
    const double d = std::hypot(double(q.x) - p.x, double(q.y) - p.y);
    if (best < 0.0 || d < best) {
      best = d;
      // flat_.segment maps a flattened piece to its node segment. The same t interpolated in
      // drawing coordinates gives the point that AddPoint and SplitCurve use.
      segment = flat_.segment[k];
      pixel = q;
      drawing = PointF{float(pts[k - 1].x + (double(pts[k].x) - pts[k - 1].x) * t),
                       float(pts[k - 1].y + (double(pts[k].y) - pts[k - 1].y) * t)};
    }
  }
  // The nearest piece wins (the earlier one on a tie) but counts only if its nearest point lies in
  // the 21-pixel square about p.
  if (segment < 0 || !InSquare(p, pixel.x, pixel.y)) return -1;
  if (where) *where = drawing;
  return segment;
}

int ShapeTool::HandleHitAt(IntPoint p, int* node) const {
  // With no node selected there is no handle to grab, and StylusDown falls back to NodeHitAt.
  if (selected_ < 0) return kNone;
  const Viewport& vp = context_->viewport();
  struct Candidate {
    int mode;
    PointF at;
    int node;
  };
  // The candidates are the selected node's anchor and both handles, then each neighbour's anchor
  // and the handle that faces the selected node.
  std::vector<Candidate> candidates{{kAnchor, working_.anchor, selected_},
                                    {kInHandle, working_.in, selected_},
                                    {kOutHandle, working_.out, selected_}};
  if (previous_ >= 0) {
    const PathNode prev = EditedNode(nodes_, previous_);
    candidates.push_back({kNeighbour, prev.anchor, previous_});
    candidates.push_back({kPreviousOut, prev.out, previous_});
  }
  if (next_ >= 0) {
    const PathNode next = EditedNode(nodes_, next_);
    candidates.push_back({kNeighbour, next.anchor, next_});
    candidates.push_back({kNextIn, next.in, next_});
  }
  const Candidate* best = nullptr;
  double bestDistance = 0.0;
  // The pixel-nearest candidate wins and the first listed keeps a tie, so where a handle sits on
  // its anchor the anchor is grabbed.
  for (const Candidate& c : candidates) {
    const IntPoint q = vp.toScreen(c.at);
    const double d = std::hypot(double(q.x - p.x), double(q.y - p.y));
    if (!best || d < bestDistance) best = &c, bestDistance = d;
  }
  // Only the winner is tested against the 21-pixel square about p.
  if (!InSquare(p, vp.toScreen(best->at))) return kNone;
  *node = best->node;
  return best->mode;
}

int ShapeTool::PathAt(IntPoint p, int* contour) const {
  const Drawing* d = context_->drawing();
  if (!d) return -1;
  const Viewport& vp = context_->viewport();
  // Checks the topmost shape first by scanning down from the last index, skipping non-paths and
  // shapes on other pages.
  for (int i = d->Count() - 1; i >= 0; --i) {
    const Shape* s = d->GetShape(i);
    if (!s || !s->path() || s->pageIndex != context_->currentPage()) continue;
    IntRect r = Normalized(IntRect{vp.toScreenX(s->bounds.xmin), vp.toScreenY(s->bounds.ymin),
                                   vp.toScreenX(s->bounds.xmax), vp.toScreenY(s->bounds.ymax)});
    // The pixel bounds, widened by 3 on the left and top and by 4 on the right and bottom, give a
    // cheap test before the shape's own hit test.
    r.left -= 3, r.top -= 3, r.right += 4, r.bottom += 4;
    HitResult hit;
    if (PtInRect(r, p) && s->HitTest(vp, p, &hit)) {
      *contour = std::max(hit.contour, 0);
      return i;
    }
  }
  return -1;
}

// --- stylus ------------------------------------------------------------------------

void ShapeTool::StylusDown(const StylusEvent& e) {
  if (!context_->drawing()) return;
  // Reconciles with the drawing first, so the hit tests below see the current contour.
  CheckLoaded();
  const IntPoint p = e.point;
  int tapped = -1;
  int mode = HandleHitAt(p, &tapped);
  // A node away from the selected one is picked as any node is.
  if (mode == kNone) {
    tapped = NodeHitAt(p);
    if (tapped >= 0) mode = kNeighbour;
  }
  int contour = 0;
  // Only a press that hit no handle and no node looks for a path. A different path, or another
  // contour of this one, switches the edit and consumes the press.
  const int under = mode == kNone ? PathAt(p, &contour) : shape_;
  if (mode == kNone && under >= 0 && (under != shape_ || contour != contour_)) {
    StartEditing(under, contour);
    return;
  }
  if (mode == kNeighbour || mode == kPreviousOut || mode == kNextIn) {
    // The neighbour becomes the selected node, with the overlay erased before and redrawn after.
    // The mode then becomes the same drag on the new selection: kPreviousOut is its out handle and
    // kNextIn its in handle.
    ToggleOverlay();
    SelectNode(tapped);
    ToggleOverlay();
    mode = mode == kNeighbour ? kAnchor : mode == kPreviousOut ? kOutHandle : kInHandle;
  }
  // The handles at the press are kept, and every move computes the drag from them.
  if (mode == kAnchor || mode == kInHandle || mode == kOutHandle) saved_ = SaveHandles(working_);
  mode_ = mode;
  press_ = p;
  // These hits are the state the enable rules and node commands read until the next press.
  nodeHitIndex_ = NodeHitAt(p);
  nodeHit_ = nodeHitIndex_ >= 0;
  segmentHitIndex_ = SegmentHitAt(p, &segmentPoint_);
  segmentHit_ = segmentHitIndex_ >= 0;
  pressOnPath_ = under >= 0;
  // A held press that is not on a handle opens the menu when any node command applies. It returns
  // before Tool::StylusDown, so no press starts.
  if (mode != kInHandle && mode != kOutHandle) {
    bool any = false;
    for (int id : {cmd::kNodeLine, cmd::kNodeAddPoint, cmd::kNodeDeletePoint, cmd::kNodeSplitCurve,
                   cmd::kNodeCloseCurve})
      any = any || CommandEnabled(id);
    if (any && context_->TapAndHold(p)) {
      mode_ = kNone;
      OpenNodeMenu(p);
      return;
    }
  }
  Tool::StylusDown(e);
}

void ShapeTool::StylusMove(const StylusEvent& e) {
  const IntPoint p = context_->Snap(e.point);
  const bool drags = mode_ == kAnchor || mode_ == kInHandle || mode_ == kOutHandle;
  // Repeated points and presses that drag nothing only update the base tool.
  if (!pressed_ || p == lastPoint_ || !drags) {
    Tool::StylusMove(e.At(p));
    return;
  }
  // The overlay is erased with the old state, then redrawn after lastPoint_ and working_ change;
  // each toggle must match the state it drew, or marks are left behind.
  ToggleOverlay();
  Tool::StylusMove(e.At(p));
  const PointF q = context_->viewport().fromScreen(p);
  // The anchor follows the stylus. A handle is computed from the handles saved at the press, not
  // from the last move.
  if (mode_ == kAnchor) working_ = MoveAnchor(working_, q);
  else working_ = DragHandle(working_, saved_, mode_ == kInHandle, q);
  ToggleOverlay();
}

void ShapeTool::StylusUp(const StylusEvent& e) {
  if (!pressed_) return;
  const IntPoint p = context_->Snap(e.point);
  const int mode = mode_;
  if (mode == kNone) {
    // A press that grabbed nothing ends here.
    Tool::StylusUp(e.At(p));
    // A tap on empty space ends the edit.
    if (shape_ >= 0 && !pressOnPath_ && !nodeHit_ && !segmentHit_) StopEditing();
    return;
  }
  // A final position the moves did not report is applied first, so the release point counts.
  if (p != lastPoint_) StylusMove(e);
  const bool moved = dragged_;
  ToggleOverlay();
  Tool::StylusUp(e.At(p));
  mode_ = kNone;
  if (moved) dirty_ = true;
  const bool drags = mode == kAnchor || mode == kInHandle || mode == kOutHandle;
  // dragged_ and downPoint_ belong to the base tool. A drag released at its press point changes
  // nothing, and reselecting reloads working_ from nodes_.
  if (drags && p == downPoint_) {
    // Released where it was pressed: nothing changes.
    dirty_ = false;
    SelectNode(selected_);
  } else if (drags && moved) {
    // A real drag goes into nodes_ and then into the drawing as one change.
    StoreWorking();
    Commit();
  }
  // Redraws the overlay erased before the release, now from the updated nodes.
  ToggleOverlay();
}

void ShapeTool::Activate() {
  Tool::Activate();
  const Selection& sel = context_->selection();
  // A single selected shape is edited on its first contour; StartEditing refuses it when it is not
  // a path.
  if (sel.size() == 1) StartEditing(sel[0], 0);
}

void ShapeTool::Deactivate() {
  // A drag in progress is dropped, not written.
  Tool::Deactivate();
  dirty_ = false;
  mode_ = kNone;
  // The edited shape stays selected only if it still exists.
  if (shape_ >= 0 && EditedPath()) context_->selection().assign(1, shape_);
  context_->Repaint();
}

void ShapeTool::CancelPress() {
  if (!pressed_) return;
  mode_ = kNone;
  dirty_ = false;
  // Reselecting the same node reloads working_ from nodes_, discarding the drag.
  SelectNode(selected_);
  Tool::CancelPress();
}

// Pending edits are dropped without being written.
void ShapeTool::DropPending() { Reset(); }

// --- node commands -----------------------------------------------------------------

bool ShapeTool::ConversionEnabled() const {
  // Conversions need the last press to have hit the selected node itself.
  return shape_ >= 0 && EditedPath() && nodeHit_ && selected_ >= 0 && nodeHitIndex_ == selected_;
}

bool ShapeTool::AddPointEnabled() const {
  // The press must have hit a segment that has a following node, and the hit point must be at
  // least kAddPointMargin from both anchors; a hit 0.5 from an anchor is refused.
  if (shape_ < 0 || !EditedPath() || !segmentHit_ || segmentHitIndex_ + 1 >= static_cast<int>(nodes_.size()))
    return false;
  const PathNode& a = nodes_[size_t(segmentHitIndex_)];
  const PathNode& b = nodes_[size_t(segmentHitIndex_ + 1)];
  return Distance(segmentPoint_, a.anchor) >= kAddPointMargin && Distance(segmentPoint_, b.anchor) >= kAddPointMargin;
}

bool ShapeTool::CommandEnabled(int id) const {
  const bool editing = shape_ >= 0 && EditedPath() != nullptr;
  switch (id) {
    case cmd::kNodeLine:
    case cmd::kNodeCusp:
    case cmd::kNodeSmooth:
    case cmd::kNodeSymmetrical:
      return ConversionEnabled();
    case cmd::kNodeAddPoint:
      return AddPointEnabled();
    case cmd::kNodeDeletePoint:
      return editing && nodeHit_ && selected_ >= 0 && CanDeleteNode(nodes_);
    case cmd::kNodeSplitCurve:
      // Splitting applies only to a closed contour, and closing only to an open one with at least
      // two nodes.
      return editing && segmentHit_ && ContourClosed(nodes_);
    case cmd::kNodeCloseCurve:
      return editing && segmentHit_ && !ContourClosed(nodes_) && nodes_.size() >= 2;
    default:
      return false;
  }
}

bool ShapeTool::RunCommand(int id) {
  // Refused during a press. The enable rule is checked again after CheckLoaded, so a posted
  // command that no longer applies does nothing.
  if (pressed_) return false;
  CheckLoaded();
  if (!CommandEnabled(id)) return false;
  switch (id) {
    case cmd::kNodeAddPoint:
      return AddPoint();
    case cmd::kNodeDeletePoint:
      return DeletePoint();
    case cmd::kNodeSplitCurve:
      return SplitCurve();
    case cmd::kNodeCloseCurve:
      return CloseCurve();
    default:
      // Any other enabled id is a conversion.
      return Convert(id);
  }
}

bool ShapeTool::Convert(int id) {
  PathNode node = EditedNode(nodes_, selected_);
  switch (id) {
    case cmd::kNodeLine:
      node = LineNode(node);
      break;
    case cmd::kNodeCusp:
      node = CuspNode(node);
      break;
    case cmd::kNodeSmooth:
      // Smooth and symmetrical read the neighbouring nodes from nodes_; line and cusp need only
      // the node.
      node = SmoothNode(nodes_, selected_, node);
      break;
    default:
      node = SymmetricalNode(nodes_, selected_, node);
      break;
  }
  // The converted node goes through working_ and StoreWorking, as a drag does, and is committed.
  working_ = node;
  StoreWorking();
  Commit();
  return true;
}

bool ShapeTool::AddPoint() {
  const int s = segmentHitIndex_;
  // InsertNode splits the segment at the parameter nearest the hit point.
  const float t = BezierNearestParameter(BezierSegment::FromNodes(nodes_[size_t(s)], nodes_[size_t(s + 1)]),
                                         segmentPoint_);
  const int added = InsertNode(nodes_, s, t);
  flat_ = FlattenContour(nodes_);
  // The new node is selected and recorded as the press's node hit, so a conversion applies to it
  // next; mode_ is set to kNeighbour only around the commit.
  SelectNode(EditorIndex(nodes_, added));
  nodeHit_ = true;
  nodeHitIndex_ = selected_;
  mode_ = kNeighbour;
  Commit();
  mode_ = kNone;
  return true;
}

bool ShapeTool::DeletePoint() {
  // A refusal changes nothing. Otherwise the selection and the hits are cleared, because their
  // indices no longer fit the contour.
  if (!DeleteNode(nodes_, selected_)) return false;
  flat_ = FlattenContour(nodes_);
  SelectNode(-1);
  nodeHit_ = segmentHit_ = false;
  Commit();
  return true;
}

bool ShapeTool::SplitCurve() {
  const Viewport& vp = context_->viewport();
  const PointF press = vp.fromScreen(press_);
  const int s = segmentHitIndex_;
  // A node is near the press when its anchor is in the press's pixel square or within
  // kAddPointMargin in drawing units.
  const auto near = [&](int i) {
    const PointF a = nodes_[size_t(i)].anchor;
    return InSquare(press_, vp.toScreen(a)) || Distance(a, press) <= kAddPointMargin;
  };
  // The hit segment's first node is preferred to its second.
  int k = near(s) ? s : near(s + 1) ? s + 1 : -1;
  if (k < 0) {
    // Opened in mid-segment: a node goes there first, in the same step.
    const float t = BezierNearestParameter(BezierSegment::FromNodes(nodes_[size_t(s)], nodes_[size_t(s + 1)]),
                                           segmentPoint_);
    k = InsertNode(nodes_, s, t);
  }
  // SplitContour takes the editor index of the chosen node. Node 0 is selected afterwards, and the
  // commit clears the fill.
  nodes_ = SplitContour(nodes_, EditorIndex(nodes_, k));
  flat_ = FlattenContour(nodes_);
  SelectNode(0);
  nodeHit_ = true;
  nodeHitIndex_ = 0;
  segmentHit_ = false;
  Commit(kBrushNull);
  return true;
}

bool ShapeTool::CloseCurve() {
  CloseContour(nodes_);
  flat_ = FlattenContour(nodes_);
  // Reselecting recomputes the neighbours and working_ for the closed contour.
  SelectNode(selected_);
  segmentHit_ = false;
  Commit(kBrushSolid);
  return true;
}

void ShapeTool::OpenNodeMenu(IntPoint p) {
  std::vector<PopupMenuItem> items;
  // A group appears only if one of its commands applies. A separator goes before it when items
  // already exist, and each command is listed enabled or disabled.
  const auto group = [&](std::initializer_list<int> ids) {
    bool any = false;
    for (int id : ids) any = any || CommandEnabled(id);
    if (!any) return;
    if (!items.empty()) items.push_back(PopupMenuItem{0, true});
    for (int id : ids) items.push_back(PopupMenuItem{id, CommandEnabled(id)});
  };
  group({cmd::kNodeLine, cmd::kNodeCusp, cmd::kNodeSmooth, cmd::kNodeSymmetrical});
  group({cmd::kNodeAddPoint, cmd::kNodeDeletePoint});
  group({cmd::kNodeSplitCurve, cmd::kNodeCloseCurve});
  // No group applies, so no menu is shown.
  if (items.empty()) return;
  // The choice goes the way every command goes, with its enable rule.
  if (const int chosen = context_->ShowPopupMenu(items, p)) context_->PostCommand(chosen);
}

// --- feedback ----------------------------------------------------------------------

void ShapeTool::ToggleOverlay(Surface* dc) {
  if (shape_ < 0 || nodes_.empty() || !context_) return;
  Surface window;
  Surface* const target = FeedbackTarget(dc, window);
  if (!target) return;
  const Viewport& vp = context_->viewport();
  // Not-XOR: drawing the same marks twice restores the pixels, which is why each change is
  // bracketed by two calls made with the same state.
  const int oldMode = target->SetROP2(R2_NOTXORPEN);
  const Pen oldPen = target->SelectPen(Pen{PS_SOLID, 0, kMarkBlue});
  const Brush oldBrush = target->SelectBrush(Brush{BS_SOLID, kMarkBlue, 0});
  const int distinct = DistinctNodes(nodes_);
  for (int i = 0; i < distinct; ++i) {
    // Each unselected node gets a 5-pixel square about its anchor; the selected node is drawn with
    // its handles instead.
    if (i == selected_) continue;
    const IntPoint a = vp.toScreen(nodes_[size_t(i)].anchor);
    target->Rectangle(a.x - 2, a.y - 2, a.x + 3, a.y + 3);
  }
  if (selected_ >= 0) {
    const bool drags = mode_ == kAnchor || mode_ == kInHandle || mode_ == kOutHandle;
    // The adjacent segments are drawn only once a drag has actually moved.
    if (pressed_ && dragged_ && drags) {
      target->SelectPen(kBlackPen);
      if (previous_ >= 0) SegmentPolyline(*target, vp, EditedNode(nodes_, previous_), working_);
      if (next_ >= 0) SegmentPolyline(*target, vp, working_, EditedNode(nodes_, next_));
    }
    DrawNodeHandles(*target, vp, working_);
  }
  target->SelectBrush(oldBrush);
  target->SelectPen(oldPen);
  target->SetROP2(oldMode);
  // Without a dc the marks went into the feedback surface, and the whole client area is presented.
  if (!dc) context_->PresentFeedback(context_->ClientRect());
}

void ShapeTool::DrawOverlay(Surface& dc) { ToggleOverlay(&dc); }

}  // namespace zel
