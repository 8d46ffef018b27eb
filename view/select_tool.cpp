/*
 * Keeps the context's selection, a sorted list of shape indices, in step with frame_ (the union of
 * their bounds) and rules_ (the handles allowed) by adding shapes only through AddOne. A press
 * sorts the point into band, move, copy-move, rotate or scale, erases the exclusive-or marks and
 * snapshots the window's pixels. Each later move restores that snapshot and draws outline previews
 * under the current drag transform, stopping early when it runs over budget while newer input
 * waits. The release applies the band, asks for properties on a plain tap, or commits the
 * transform through the editor and rebuilds the selection. The snapshot and the outline caches
 * last only for one press.
 */
#include "view/select_tool.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_set>

#include "model/edit_ops.h"
#include "model/shape.h"
#include "render/rect_ops.h"
#include "view/command_ids.h"
#include "view/select_feedback.h"

namespace zel {

namespace {

// Once a preview has run this long and newer input is queued, the preview stops where it is.
constexpr auto kPreviewBudget = std::chrono::milliseconds(150);

// The pixel bounds of a shape, normalised.
IntRect PixelBounds(const Viewport& vp, const Shape& s) {
  // Bounds are normalised because the view may map ymin to a larger pixel y than ymax.
  return Normalized(IntRect{vp.toScreenX(s.bounds.xmin), vp.toScreenY(s.bounds.ymin), vp.toScreenX(s.bounds.xmax),
                            vp.toScreenY(s.bounds.ymax)});
}

std::u16string_view Trimmed(std::u16string_view s) {
  // Only space, tab, CR and LF count as blanks.
  const auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// The indices plus every member of their groups, ascending; out-of-range
// indices are left out.
Selection WithGroups(const Drawing& d, const Selection& indices) {
  // Each call scans the whole drawing once, so its cost grows with the drawing's size rather than
  // the number of indices.
  std::vector<bool> in(static_cast<size_t>(d.Count()), false);
  std::unordered_set<int32_t> groups;
  for (int i : indices) {
    const Shape* s = d.GetShape(i);
    if (!s) continue;
    in[static_cast<size_t>(i)] = true;
    // A groupId of 0 means the shape is in no group.
    if (s->groupId != 0) groups.insert(s->groupId);
  }
  Selection out;
  for (int i = 0; i < d.Count(); ++i) {
    if (in[static_cast<size_t>(i)] || (!groups.empty() && groups.count(d.GetShape(i)->groupId))) out.push_back(i);
  }
  return out;
}

}  // namespace

// --- the selection ------------------------------------------------------------------

bool SelectTool::IsSelected(int index) const {
  // Needs the selection sorted ascending; AddOne and WithGroups both keep it that way.
  const Selection& list = context_->selection();
  return std::binary_search(list.begin(), list.end(), index);
}

void SelectTool::ClearSelection() {
  context_->selection().clear();
  // frame_ is left as it was here; the next AddOne on the empty list replaces it.
  rules_ = HandleRules{};
}

void SelectTool::AddOne(int index) {
  const Shape* s = context_->drawing()->GetShape(index);
  if (!s) return;
  const TextContent* text = s->text();
  // A text or picture turns off both rotation and free scaling. Once rotate is false this test is
  // skipped.
  if (rules_.rotate && (text || s->image())) rules_.rotate = rules_.freeScaling = false;
  if (text && (rules_.corners || rules_.edges || rules_.freeScaling)) {
    rules_.corners = true;
    // The edge handles follow whether this text is a paragraph; free scaling stays off.
    rules_.edges = text->paragraph();
    rules_.freeScaling = false;
  }
  Selection& list = context_->selection();
  if (list.empty()) {
    // The first shape sets the frame; every later one only widens it.
    frame_ = SelectionFrame{s->bounds.xmin, s->bounds.ymin, s->bounds.xmax, s->bounds.ymax};
  } else {
    frame_.left = std::min(frame_.left, s->bounds.xmin);
    frame_.top = std::min(frame_.top, s->bounds.ymin);
    frame_.right = std::max(frame_.right, s->bounds.xmax);
    frame_.bottom = std::max(frame_.bottom, s->bounds.ymax);
  }
  const auto at = std::lower_bound(list.begin(), list.end(), index);
  // Inserting at lower_bound keeps the list sorted, and an index already present is not inserted
  // twice.
  if (at == list.end() || *at != index) list.insert(at, index);
}

void SelectTool::AddWithGroup(int index) {
  // The whole group is added, so selecting one member selects all of them.
  for (int i : WithGroups(*context_->drawing(), {index})) AddOne(i);
}

void SelectTool::RemoveWithGroup(int index) {
  Selection& list = context_->selection();
  for (int i : WithGroups(*context_->drawing(), {index})) {
    const auto at = std::lower_bound(list.begin(), list.end(), i);
    if (at != list.end() && *at == i) list.erase(at);
  }
  // Removing shapes can shrink the frame, which the incremental widening in AddOne cannot do, so
  // the frame is rebuilt. rules_ is not narrowed again here.
  RecomputeFrame();
}

// Leaves frame_ unchanged when no selected index names a shape.
void SelectTool::RecomputeFrame() {
  bool first = true;
  for (int i : context_->selection()) {
    const Shape* s = context_->drawing()->GetShape(i);
    if (!s) continue;
    if (first) {
      frame_ = SelectionFrame{s->bounds.xmin, s->bounds.ymin, s->bounds.xmax, s->bounds.ymax};
      first = false;
    } else {
      frame_.left = std::min(frame_.left, s->bounds.xmin);
      frame_.top = std::min(frame_.top, s->bounds.ymin);
      frame_.right = std::max(frame_.right, s->bounds.xmax);
      frame_.bottom = std::max(frame_.bottom, s->bounds.ymax);
    }
  }
}

void SelectTool::SelectionChanged() {
  const Drawing* d = context_->drawing();
  // The wanted list is copied before ClearSelection empties the list it came from. Indices that no
  // longer name a shape drop out because WithGroups skips them.
  const Selection wanted = d ? WithGroups(*d, context_->selection()) : Selection{};
  ClearSelection();
  // Adding again through AddOne rebuilds both the frame and the rules from scratch.
  for (int i : wanted) AddOne(i);
}

// --- hit testing ---------------------------------------------------------------------

int SelectTool::HitTest(IntPoint p, Scope scope) const {
  const Drawing* d = context_->drawing();
  if (!d) return -1;
  const Viewport& vp = context_->viewport();
  const int page = context_->currentPage();
  const auto hits = [&](int i) {
    const Shape* s = d->GetShape(i);
    if (!s || s->pageIndex != page) return false;
    IntRect r = PixelBounds(vp, *s);
    // The hit box reaches 3 pixels beyond the bounds on the left and top and 4 on the right and
    // bottom before the exact shape test runs.
    r.left -= 3, r.top -= 3, r.right += 4, r.bottom += 4;
    return PtInRect(r, p) && s->HitTest(vp, p, nullptr);
  };
  if (scope != Scope::kSelected) {
    // Unselected shapes are tried from the highest index down, so the last in drawing order wins.
    // With kAll, unselected shapes are tried before selected ones.
    for (int i = d->Count() - 1; i >= 0; --i)
      if (!IsSelected(i) && hits(i)) return i;
  }
  if (scope != Scope::kUnselected) {
    for (int i : context_->selection())
      if (hits(i)) return i;
  }
  return -1;
}

// --- frame, handles and marks ----------------------------------------------------------

IntRect SelectTool::PixelFrame() const { return zel::PixelFrame(context_->viewport(), frame_); }

void SelectTool::Handles(IntPoint out[kHandleCount]) const { HandlePoints(PixelFrame(), out); }

void SelectTool::DrawMarks(Surface* dc) {
  if (context_->selection().empty() || !context_->drawing()) return;
  Surface window;
  Surface* const feedback = FeedbackTarget(dc, window);
  if (!feedback) return;
  const IntRect f = PixelFrame();
  DrawSelectionMarks(*feedback, f, rules_, context_->ClientRect());
  // With no target given, the marks go to the window, and only the frame plus an 11-pixel margin
  // (12 on the right and bottom) is presented.
  if (!dc) context_->PresentFeedback(IntRect{f.left - 11, f.top - 11, f.right + 12, f.bottom + 12});
}

DragMode SelectTool::Classify(IntPoint p, bool ctrl) {
  grabbed_ = -1;
  // grabbed_ is reset first so it stays -1 unless a handle is actually hit.
  if (context_->selection().empty()) return kBand;
  IntPoint h[kHandleCount];
  Handles(h);
  grabbed_ = HandleAt(h, p, kPickDistance);
  // A handle takes precedence over the frame's interior.
  if (grabbed_ >= 0) return HandleDragMode(rules_, grabbed_);
  // Inside the frame, a move starts only if a selected shape is actually under the point; a Ctrl
  // press inside the frame becomes a band.
  if (PtInRect(PixelFrame(), p) && !ctrl) return HitTest(p, Scope::kSelected) >= 0 ? kMove : kBand;
  return kBand;
}

// --- press, drag, release ------------------------------------------------------------

void SelectTool::StartBand() {
  dragMode_ = kBand;
  // Draws the band's first exclusive-or image; StylusMove and StylusUp erase it by drawing it
  // again.
  DrawFocusBand();
}

void SelectTool::StylusDown(const StylusEvent& e) {
  const Drawing* d = context_->drawing();
  if (!d) return;
  const IntPoint raw = e.point;
  // An undo may have taken selected shapes away since the frame was made.
  const Selection& list = context_->selection();
  // The list is sorted, so its last index is the largest; if that index no longer names a shape,
  // the selection is rebuilt before any hit test.
  if (!list.empty() && list.back() >= d->Count()) SelectionChanged();
  shift_ = e.shift;
  dragMode_ = Classify(raw, e.ctrl);
  hitShape_ = HitTest(raw, Scope::kAll);
  dragTransform_ = Transform();
  // The base tool gets the snapped point, while the hit tests above use the raw stylus point.
  Tool::StylusDown(e.At(context_->Snap(raw)));

  if (dragMode_ == kBand && e.ctrl) {
    // Ctrl+Shift on a selected shape removes it with its group and ends the press. Elsewhere it
    // starts a band that removes what it encloses.
    if (e.shift) {
      const int hit = HitTest(raw, Scope::kSelected);
      if (hit >= 0) {
        EndPress();
        // The marks are erased before the change and drawn again after it, so they always match
        // the frame.
        DrawMarks();
        RemoveWithGroup(hit);
        DrawMarks();
        return;
      }
      StartBand();
      return;
    }
    const int hit = HitTest(raw, Scope::kUnselected);
    if (hit >= 0) {
      DrawMarks();
      AddWithGroup(hit);
      // Ctrl on an unselected shape adds it. When that makes more than one shape selected the
      // press ends there; otherwise the new shape alone is copy-dragged.
      if (list.size() > 1) {
        DrawMarks();
        EndPress();
        return;
      }
      dragMode_ = kCopyMove;
    } else if (hitShape_ >= 0 && IsSelected(hitShape_)) {
      DrawMarks();
      dragMode_ = kCopyMove;
    } else {
      StartBand();
      return;
    }
  } else if (dragMode_ == kBand && hitShape_ < 0) {
    // A plain press on empty space clears the selection and starts a band.
    DrawMarks();
    ClearSelection();
    StartBand();
    return;
  } else if (dragMode_ == kBand && IsSelected(hitShape_)) {
    dragMode_ = kMove;
    DrawMarks();
  } else if (dragMode_ == kBand) {
    // Erasing and redrawing the marks around the change leaves them hidden
    // for the drag, as every drag has them.
    DrawMarks();
    ClearSelection();
    AddWithGroup(hitShape_);
    dragMode_ = kMove;
  } else {
    // A handle press that would move becomes a copy-move with Ctrl.
    if (dragMode_ == kMove && e.ctrl) dragMode_ = kCopyMove;
    DrawMarks();
  }
  DropPreviewOutlines();
  // The snapshot is taken after the marks are erased, so previews are drawn over a picture without
  // them.
  TakeSnapshot();
}

void SelectTool::TakeSnapshot() {
  DibImage* pixels = context_->FeedbackPixels();
  if (!pixels) return;
  const bool sameSize = snapshot_ && snapshot_->header.width == pixels->header.width &&
                        snapshot_->header.height == pixels->header.height;
  // The buffer is rebuilt only when the window's size changed; otherwise the existing bits vector
  // is assigned from the window's bits.
  if (!sameSize) {
    snapshot_ = std::make_unique<DibImage>(*pixels);
  } else {
    snapshot_->bits = pixels->bits;
  }
}

void SelectTool::StylusMove(const StylusEvent& e) {
  const IntPoint p = context_->Snap(e.point);
  // Moves with no press, or that stay on the same snapped point, draw nothing.
  if (!pressed_ || p == lastPoint_) {
    Tool::StylusMove(e.At(p));
    return;
  }
  shift_ = e.shift;
  if (dragMode_ == kBand) {
    // The old band is erased before the base tool records the new point, and the new band is drawn
    // after it.
    DrawFocusBand();
    Tool::StylusMove(e.At(p));
    DrawFocusBand();
    return;
  }
  Tool::StylusMove(e.At(p));
  ComposeDrag();
}

void SelectTool::ComposeDrag() {
  DibImage* pixels = context_->FeedbackPixels();
  if (!pixels || !snapshot_) return;
  dragTransform_ = CurrentDragTransform();
  // The picture from the press, and the outlines over it, straight into the
  // window's pixels: one copy of the window instead of two per move.
  if (pixels->bits.size() == snapshot_->bits.size() && pixels->header.width == snapshot_->header.width &&
      pixels->header.height == snapshot_->header.height && pixels->header.bitCount == snapshot_->header.bitCount) {
    std::copy(snapshot_->bits.begin(), snapshot_->bits.end(), pixels->bits.begin());
    Surface memory(pixels);
    DrawPreview(memory);
  }
  context_->PresentFeedback(context_->ClientRect());
}

Transform SelectTool::CurrentDragTransform() const {
  const Viewport& vp = context_->viewport();
  DragInput in;
  in.mode = dragMode_;
  // The press and the last point are pixels and are converted to mm/10 here, the units
  // DragTransform works in.
  in.down = vp.fromScreen(downPoint_);
  in.current = vp.fromScreen(lastPoint_);
  in.frame = frame_;
  in.grabbed = grabbed_;
  in.shift = shift_;
  in.rules = rules_;
  in.scale = vp.getScale();
  return DragTransform(in);
}

void SelectTool::DrawPreview(Surface& dc) {
  // Nothing is drawn until the stylus has actually dragged.
  if (!dragged_) return;
  const Drawing* d = context_->drawing();
  if (!d) return;
  const int oldMode = dc.SetROP2(R2_NOTXORPEN);
  const Pen oldPen = dc.SelectPen(kBlackPen);
  const int oldBk = dc.SetBkMode(TRANSPARENT);
  // The clock restarts on each preview, so the budget applies per frame and not per press.
  previewStart_ = std::chrono::steady_clock::now();
  if (dragMode_ == kMove || dragMode_ == kCopyMove) {
    DrawMovePreview(dc, *d);
  } else {
    DrawTransformedPreview(dc, *d);
  }
  dc.SetBkMode(oldBk);
  dc.SelectPen(oldPen);
  dc.SetROP2(oldMode);
}

bool SelectTool::PreviewOverBudget() const {
  // On a slow device the preview gives up once newer input waits.
  return pressed_ && std::chrono::steady_clock::now() - previewStart_ > kPreviewBudget &&
         context_->NewerInputWaiting();
}

void SelectTool::DrawMovePreview(Surface& dc, const Drawing& d) {
  const Viewport& vp = context_->viewport();
  const Selection& selection = context_->selection();
  const bool sameView = vp.getScale() == moveScale_ && vp.originX() == moveOriginX_ &&
                        vp.originY() == moveOriginY_ && vp.anchorX() == moveAnchorX_ && vp.anchorY() == moveAnchorY_;
  // The cached outlines are pixel positions, so they are rebuilt when the selection's size or any
  // of the view's scale, origin or anchor changes.
  if (!moveOutlinesReady_ || moveSelectionSize_ != selection.size() || !sameView) {
    moveOutlines_.Clear();
    moveTexts_.clear();
    for (int i : selection) {
      const Shape* s = d.GetShape(i);
      if (s && !moveOutlines_.Add(vp, *s, scratch_)) moveTexts_.push_back(i);
    }
    moveOutlines_.Seal();
    moveOutlinesReady_ = true;
    moveSelectionSize_ = selection.size();
    moveScale_ = vp.getScale();
    moveOriginX_ = vp.originX();
    moveOriginY_ = vp.originY();
    moveAnchorX_ = vp.anchorX();
    moveAnchorY_ = vp.anchorY();
  }
  // A move translates by whole pixels (the stylus's own, or one axis of
  // them with Shift) expressed in mm/10: back in pixels they round exactly.
  const float* m = dragTransform_.Matrix();
  // Example: at 0.5 pixels per mm/10, a 7-pixel drag is 14 mm/10 in the matrix's translation
  // entries, and 14 × 0.5 rounds back to exactly 7.
  const IntPoint offset{RoundToInt(double(m[12]) * vp.getScale()), RoundToInt(double(m[13]) * vp.getScale())};
  // The budget is checked after every 256 polylines.
  constexpr size_t kChunk = 256;  // polylines between two looks at the clock
  for (size_t from = 0; from < moveOutlines_.polylineCount(); from += kChunk) {
    moveOutlines_.Draw(dc, offset, from, from + kChunk);
    if (PreviewOverBudget()) return;
  }
  for (int i : moveTexts_) {
    // Artistic texts have no cached polylines, so each one is transformed and drawn on its own.
    if (const Shape* s = d.GetShape(i)) DrawShapeOutline(dc, vp, *s, dragTransform_, scratch_);
    if (PreviewOverBudget()) return;
  }
}

void SelectTool::DrawTransformedPreview(Surface& dc, const Drawing& d) {
  const Selection& selection = context_->selection();
  // Path contours are flattened once per press and reused on every move. Slot k lines up with
  // selection[k]; other shapes get an empty slot and DrawShapeOutline draws them itself.
  if (!previewOutlinesReady_ || previewOutlines_.size() != selection.size()) {
    previewOutlines_.resize(selection.size());
    for (size_t k = 0; k < selection.size(); ++k) {
      const Shape* s = d.GetShape(selection[k]);
      if (s && s->path()) s->path()->Flatten(previewOutlines_[k]);
      else previewOutlines_[k].clear();
    }
    previewOutlinesReady_ = true;
  }
  for (size_t k = 0; k < selection.size(); ++k) {
    if (const Shape* s = d.GetShape(selection[k]))
      DrawShapeOutline(dc, context_->viewport(), *s, dragTransform_, scratch_, &previewOutlines_[k]);
    if (PreviewOverBudget()) break;
  }
}

// The total counts allocated capacity rather than elements in use, so it reports the memory
// actually held.
size_t SelectTool::previewBytes() const {
  size_t bytes = moveOutlines_.bytes() + moveTexts_.capacity() * sizeof(int) +
                 previewOutlines_.capacity() * sizeof(previewOutlines_[0]);
  for (const std::vector<PolyPoints>& contours : previewOutlines_) {
    bytes += contours.capacity() * sizeof(PolyPoints);
    for (const PolyPoints& c : contours) bytes += c.capacity() * sizeof(PointF);
  }
  return bytes;
}

void SelectTool::DropPreviewOutlines() {
  // Swapping with an empty vector gives the memory back; clear alone would keep the capacity.
  std::vector<std::vector<PolyPoints>>().swap(previewOutlines_);
  previewOutlinesReady_ = false;
  moveOutlines_.Clear();
  std::vector<int>().swap(moveTexts_);
  moveOutlinesReady_ = false;
}

// Redraws whichever exclusive-or feedback is current, so a repaint shows the marks, the band or
// the preview as the press leaves them.
void SelectTool::DrawOverlay(Surface& dc) {
  if (!pressed_) {
    DrawMarks(&dc);
  } else if (dragMode_ == kBand) {
    DrawFocusBand(&dc);
  } else {
    DrawPreview(dc);
  }
}

void SelectTool::ApplyBand(bool ctrl, bool shift) {
  const Drawing& d = *context_->drawing();
  const Viewport& vp = context_->viewport();
  const bool removing = ctrl && shift;
  // The band includes its edges, and a shape is taken only when both corners of its bounds lie
  // inside it.
  const IntRect band = SpanRect(downPoint_, lastPoint_);
  const auto within = [&](IntPoint p) {
    return p.x >= band.left && p.x <= band.right && p.y >= band.top && p.y <= band.bottom;
  };
  std::vector<int> collected;
  for (int i = 0; i < d.Count(); ++i) {
    // An adding band considers only unselected shapes, and a removing band only selected ones.
    if (IsSelected(i) != removing) continue;
    const Shape* s = d.GetShape(i);
    if (within(vp.toScreen(PointF{s->bounds.xmin, s->bounds.ymin})) &&
        within(vp.toScreen(PointF{s->bounds.xmax, s->bounds.ymax})))
      collected.push_back(i);
  }
  DrawMarks();
  // A plain band replaces the selection; Ctrl or Shift adds to it.
  if (!ctrl && !shift) ClearSelection();
  for (int i : collected) {
    if (removing) {
      RemoveWithGroup(i);
    } else if (d.GetShape(i)->pageIndex == context_->currentPage()) {
      AddWithGroup(i);
    }
  }
  DrawMarks();
}

bool SelectTool::AsksForProperties() const {
  const Selection& list = context_->selection();
  if (list.size() != 1) return false;
  const Shape* s = context_->drawing()->GetShape(list.front());
  const TextContent* text = s ? s->text() : nullptr;
  if (!text) return false;
  const std::u16string_view t = Trimmed(text->text);
  // Example: "<!x>" and "<!>" ask for properties, while "<!" (too short) and "!x>" do not.
  return t.size() >= 3 && t.substr(0, 2) == u"<!" && t.back() == u'>';
}

void SelectTool::StylusUp(const StylusEvent& e) {
  const IntPoint p = context_->Snap(e.point);
  bool properties = false;
  if (pressed_) {
    shift_ = e.shift;
    // The band is erased where the last move drew it, before the release
    // point becomes the last point.
    if (dragMode_ == kBand) DrawFocusBand();
    Tool::StylusUp(e.At(p));
    if (dragMode_ == kBand) {
      ApplyBand(e.ctrl, e.shift);
    } else if (p == downPoint_) {
      properties = AsksForProperties();
      context_->Repaint();
    } else {
      // The final transform uses the snapped release point rather than the last move's point.
      lastPoint_ = p;
      dragTransform_ = CurrentDragTransform();
      Commit();
      // Rebuilds frame_ and rules_ from the shapes' bounds after the edit.
      SelectionChanged();
      context_->Repaint();
    }
  }
  dragMode_ = kBand;
  dragTransform_ = Transform();
  Refresh();
  snapshot_.reset();
  DropPreviewOutlines();
  // The command is posted only after the press state and caches are cleared.
  if (properties) context_->PostCommand(cmd::kProperties);
}

void SelectTool::Commit() {
  context_->SetWaitCursor(true);
  DrawingEditor& editor = context_->editor();
  // A copy-move duplicates the selection under the transform; every other mode transforms it in
  // place.
  const bool changed = dragMode_ == kCopyMove ? editor.DuplicateSelection(dragTransform_)
                                              : editor.TransformSelection(dragTransform_);
  if (changed) context_->MarkModified();
  context_->SetWaitCursor(false);
}

void SelectTool::DoubleTap(const StylusEvent& e) {
  const IntPoint p = e.point;
  // A double tap asks for properties only near the last press point and only with something
  // selected.
  if (std::hypot(double(p.x - downPoint_.x), double(p.y - downPoint_.y)) <= kPickDistance &&
      !context_->selection().empty())
    context_->PostCommand(cmd::kProperties);
}

void SelectTool::CancelPress() {
  Tool::CancelPress();
  // A cancel resets the drag state without committing anything.
  dragMode_ = kBand;
  dragTransform_ = Transform();
  snapshot_.reset();
  DropPreviewOutlines();
}

void SelectTool::Activate() {
  Tool::Activate();
  SelectionChanged();
}

void SelectTool::Deactivate() {
  if (pressed_) {
    EndPress();
    // A band still being drawn is erased before the marks are erased.
    if (dragMode_ == kBand) DrawFocusBand();
  }
  DrawMarks();
  rules_ = HandleRules{};
  dragMode_ = kBand;
  snapshot_.reset();
  DropPreviewOutlines();
}

}  // namespace zel
