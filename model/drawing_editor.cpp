// Each edit: check that it will act, record its undo step, make the change.
#include "model/drawing_editor.h"

#include <algorithm>

namespace zel {

namespace {

RectF SelectionBox(const Drawing& d, const Selection& selection) {
  // The union starts from EmptyUnionStart, so the first valid shape's bounds become the box; with
  // no valid shape the start value is returned.
  RectF r = EmptyUnionStart();
  for (int i : ValidSelection(d, selection)) r = Union(r, d.GetShape(i)->bounds);
  return r;
}

}  // namespace

void DrawingEditor::Attach(Drawing* drawing, Selection* selection, int* currentPage) {
  drawing_ = drawing;
  selection_ = selection;
  currentPage_ = currentPage;
  // The history gets the same three pointers, so its steps act on the drawing, selection and page
  // this editor changes.
  history_.Attach(drawing, selection, currentPage);
}

bool DrawingEditor::AddShape(std::unique_ptr<Shape> shape) {
  if (!Ready() || !shape) return false;
  shape->UpdateBounds();
  if (!shape->IsFinite()) return false;
  // The step is recorded before the shape goes in, and only after every check has passed, so a
  // refused shape leaves no step behind.
  if (!history_.RecordAdd(true, 1)) return false;
  drawing_->Add(std::move(shape));
  return true;
}

bool DrawingEditor::PlaceAdded(int count, PointF topLeft) {
  if (!Ready() || count < 1 || count > drawing_->Count()) return false;
  // The newest step must be an addition; moving shapes under any other step would change them with
  // no record.
  if (history_.NextUndoAction() != static_cast<int>(UndoAction::Add)) return false;
  Selection added;
  // The last count shapes are taken: with 10 shapes and a count of 3, indices 7, 8 and 9.
  for (int i = drawing_->Count() - count; i < drawing_->Count(); ++i) added.push_back(i);
  MoveTopLeftTo(*drawing_, added, topLeft);
  return true;
}

bool DrawingEditor::DeleteSelection() {
  if (!Ready() || !history_.RecordDelete(true, *selection_)) return false;
  return Delete(*drawing_, *selection_);
}

bool DrawingEditor::CutSelection(Drawing& clipboard) {
  // Copy comes first because Delete empties the selection.
  if (!Ready() || !Copy(*drawing_, *selection_, clipboard)) return false;
  return DeleteSelection();
}

bool DrawingEditor::Paste(Drawing& clipboard, PointF topLeft) {
  if (!Ready() || clipboard.Count() == 0) return false;
  if (!history_.RecordPaste(true, drawing_->Count(), clipboard.Count())) return false;
  // Qualified with zel:: because the unqualified name would find this member; the other operations
  // call their free functions the same way.
  return zel::Paste(*drawing_, *selection_, clipboard, Page(), topLeft);
}

bool DrawingEditor::TransformSelection(const Transform& t) {
  if (!Ready()) return false;
  // One filtered selection serves the check, the record and the change, so the record describes
  // exactly the shapes that move.
  const Selection valid = ValidSelection(*drawing_, *selection_);
  if (valid.empty() || !TransformKeepsFinite(*drawing_, valid, t)) return false;
  if (!history_.RecordTransform(true, valid, t)) return false;
  return zel::TransformSelection(*drawing_, valid, t);
}

bool DrawingEditor::DuplicateSelection(const Transform& t) {
  if (!Ready()) return false;
  const Selection valid = ValidSelection(*drawing_, *selection_);
  if (valid.empty() || !TransformKeepsFinite(*drawing_, valid, t)) return false;
  // The copies come in where the originals are, through a clipboard of the
  // editor's own (the user's clipboard stays as it was); the paste step
  // alone undoes them, so their transform needs no step of its own.
  Drawing clipboard;
  if (!Copy(*drawing_, valid, clipboard)) return false;
  // The originals' top-left corner puts the copies exactly on top of them before they are
  // transformed. The finite check on the originals also holds for the copies, since their bounds
  // are the same.
  const RectF box = SelectionBox(*drawing_, valid);
  if (!Paste(clipboard, PointF{box.xmin, box.ymin})) return false;
  // After Paste, the selection holds the copies.
  return zel::TransformSelection(*drawing_, *selection_, t);
}

bool DrawingEditor::Join() {
  if (!Ready() || !history_.RecordJoin(true, *selection_)) return false;
  return zel::Join(*drawing_, *selection_);
}

bool DrawingEditor::BreakApart() {
  if (!Ready() || !CanBreakApart(*drawing_, *selection_)) return false;
  // A path of one contour breaks into itself: no step.
  if (drawing_->GetShape(ValidSelection(*drawing_, *selection_)[0])->path()->subPaths.size() < 2) return false;
  // CanBreakApart has already ensured exactly one selected path, so element 0 is that path.
  if (!history_.RecordBreakApart(true, ValidSelection(*drawing_, *selection_)[0])) return false;
  return zel::BreakApart(*drawing_, *selection_);
}

bool DrawingEditor::Group() {
  if (!Ready() || ValidSelection(*drawing_, *selection_).empty()) return false;
  if (!history_.RecordGroups(true)) return false;
  return zel::Group(*drawing_, *selection_);
}

bool DrawingEditor::Ungroup() {
  if (!Ready() || ValidSelection(*drawing_, *selection_).empty()) return false;
  if (!history_.RecordGroups(true)) return false;
  return zel::Ungroup(*drawing_, *selection_);
}

bool DrawingEditor::Reorder(int target) {
  if (!Ready() || !ReorderMoves(target)) return false;
  if (!history_.RecordReorder(true, target, *selection_)) return false;
  return zel::Reorder(*drawing_, *selection_, target);
}

bool DrawingEditor::ReorderMoves(int target) const {
  const Selection valid = ValidSelection(*drawing_, *selection_);
  if (valid.empty()) return false;
  // The selection already lies, in its order, where the move would put it:
  // a run ending at the target or starting there.
  const int below = static_cast<int>(std::count_if(valid.begin(), valid.end(), [&](int i) { return i < target; }));
  // Take selection {2, 3} and target 4: two lie below, so the run would start at 2, which it
  // already does, and nothing moves. For {3, 1} and target 5 the run would start at 3, but the
  // second element is 1, not 4, so the order changes.
  const int first = target - below;
  for (size_t k = 0; k < valid.size(); ++k)
    if (valid[k] != first + static_cast<int>(k)) return true;
  return false;
}

// Count() as target puts the selection in front of every shape.
bool DrawingEditor::BringToFront() { return drawing_ && Reorder(drawing_->Count()); }

bool DrawingEditor::SendToBack() { return Reorder(0); }

bool DrawingEditor::Align(AlignCommand command) {
  if (!Ready() || !history_.RecordAlign(true, *selection_)) return false;
  return zel::Align(*drawing_, *selection_, command);
}

bool DrawingEditor::ChangeSelection(const std::function<bool(Drawing&, const Selection&)>& change) {
  if (!Ready() || !history_.RecordChange(true, *selection_)) return false;
  return change(*drawing_, *selection_);
}

bool DrawingEditor::ApplyStyle(StyleCommand command) {
  return ChangeSelection([&](Drawing& d, const Selection& s) { return zel::ApplyStyle(d, s, command); });
}

bool DrawingEditor::SetFillColor(ColorRef color) {
  return ChangeSelection([&](Drawing& d, const Selection& s) { return zel::SetFillColor(d, s, color); });
}

bool DrawingEditor::SetLineColor(ColorRef color) {
  return ChangeSelection([&](Drawing& d, const Selection& s) { return zel::SetLineColor(d, s, color); });
}

bool DrawingEditor::ChangeShapes(const Selection& indices, const std::function<void(Drawing&)>& change) {
  if (!Ready()) return false;
  const Selection valid = ValidSelection(*drawing_, indices);
  // Only the filtered indices are recorded, so a change made to other shapes has no undo step.
  if (!history_.RecordChange(true, valid)) return false;
  change(*drawing_);
  // change may move nodes, so the recorded shapes' bounds are recomputed afterwards.
  for (int i : valid)
    if (Shape* s = drawing_->GetShape(i)) s->UpdateBounds();
  return true;
}

bool DrawingEditor::Rearrange(const std::function<void(Drawing&)>& change) {
  if (!Ready() || !history_.RecordReorderAll(true)) return false;
  change(*drawing_);
  return true;
}

bool DrawingEditor::AddPage() {
  if (!Ready() || !history_.RecordAddPage(true, 1)) return false;
  drawing_->AddPages(1);
  // The new page is last. The selection is cleared because its indices belonged to the previous
  // page.
  SetPage(drawing_->PageCount() - 1);
  selection_->clear();
  return true;
}

bool DrawingEditor::InsertPage(int index) {
  // index may equal PageCount(), which appends.
  if (!Ready() || index < 0 || index > drawing_->PageCount()) return false;
  if (!history_.RecordInsertPage(true, index, 1)) return false;
  drawing_->InsertPages(index, 1);
  SetPage(index);
  selection_->clear();
  return true;
}

bool DrawingEditor::DeletePage(int index) {
  if (!Ready() || !history_.RecordDeletePage(true, index, 1)) return false;
  drawing_->DeletePages(index, 1);
  // Keeps the current page within range: deleting page 2 of three leaves two pages and makes page
  // 1 current.
  SetPage(std::min(index, drawing_->PageCount() - 1));
  selection_->clear();
  return true;
}

}  // namespace zel
