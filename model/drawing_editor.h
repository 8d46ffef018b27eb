// DrawingEditor: the one way in for every change to a drawing.
//
// Each operation records its undo step and makes the change in the same
// call, so no caller can record without changing or change without
// recording. This is an edit API over the history rather than command
// objects submitted to it: the set of recordable actions is the fixed set of
// the history's record codes, and each operation here picks the record that
// describes it and then applies it. A new command of the view is one call;
// a change that fits no named operation goes through ChangeShapes (the
// shapes' prior state is kept) or Rearrange (the whole list is kept).
//
// The editor works on the selection and current page it is attached to
// (the view's): operations read the selection and leave it describing the
// shapes they made or moved. Operations return false, without recording
// anything, when they would not change the drawing.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "model/drawing.h"
#include "model/edit_ops.h"
#include "model/transform.h"
#include "model/undo_manager.h"

namespace zel {

class DrawingEditor {
 public:
  DrawingEditor() = default;
  DrawingEditor(const DrawingEditor&) = delete;
  DrawingEditor& operator=(const DrawingEditor&) = delete;

  // Binds to a drawing, the selection and the current page, and empties the
  // history: every document starts with none.
  void Attach(Drawing* drawing, Selection* selection, int* currentPage);
  Drawing* drawing() const { return drawing_; }

  // --- history ---------------------------------------------------------------
  bool Undo() { return history_.Undo(); }
  bool Redo() { return history_.Redo(); }
  size_t UndoCount() const { return history_.UndoCount(); }
  size_t RedoCount() const { return history_.RedoCount(); }
  size_t UndoBytes() const { return history_.UndoBytes(); }
  size_t RedoBytes() const { return history_.RedoBytes(); }
  int NextUndoAction() const { return history_.NextUndoAction(); }
  void ClearHistory() { history_.Clear(); }
  UndoManager::RecordView NewestRecord(bool undoStack) const { return history_.NewestRecord(undoStack); }

  // --- shapes ----------------------------------------------------------------
  // Appends a new shape (its bounds are computed). Refused when the shape
  // holds a number that is not finite.
  bool AddShape(std::unique_ptr<Shape> shape);
  // Moves the last count shapes, just added by the newest step, so that
  // the top-left corner of their union lands on topLeft. It stays part of
  // that step: undoing an addition takes the newest shapes away whatever
  // their place. False when the newest step added no shapes.
  bool PlaceAdded(int count, PointF topLeft);
  bool DeleteSelection();
  bool CutSelection(Drawing& clipboard);
  // Copies of the clipboard's shapes on the current page, their union's
  // top-left corner at topLeft; they become the selection.
  bool Paste(Drawing& clipboard, PointF topLeft);
  // Moves, scales or rotates the selected shapes. Refused when it would
  // carry any of them out of the finite numbers.
  bool TransformSelection(const Transform& t);
  // Copies of the selected shapes, transformed; the originals stay and the
  // copies become the selection (a copy-move).
  bool DuplicateSelection(const Transform& t);
  bool Join();
  bool BreakApart();
  bool Group();
  bool Ungroup();
  // Moves the selection to target in the z-order (0 back, Count() front).
  bool Reorder(int target);
  bool BringToFront();
  bool SendToBack();
  bool Align(AlignCommand command);
  bool ApplyStyle(StyleCommand command);
  bool SetFillColor(ColorRef color);
  bool SetLineColor(ColorRef color);
  // Any change of the shapes at the indices in place (text, node edits,
  // properties): their prior state is recorded, then change runs. The
  // shapes' bounds are computed afterwards.
  bool ChangeShapes(const Selection& indices, const std::function<void(Drawing&)>& change);
  // A change of the list's order that no other operation describes: the
  // whole list is recorded first.
  bool Rearrange(const std::function<void(Drawing&)>& change);

  // --- pages -----------------------------------------------------------------
  // Appends a page and makes it current.
  bool AddPage();
  // Inserts a page before index and makes it current.
  bool InsertPage(int index);
  // Deletes the page and its shapes; the last page stays.
  bool DeletePage(int index);

 private:
  bool Ready() const { return drawing_ && selection_; }
  // Whether moving the selection to target changes the list's order.
  bool ReorderMoves(int target) const;
  // Records the selected shapes' state, then runs change on them.
  bool ChangeSelection(const std::function<bool(Drawing&, const Selection&)>& change);
  int Page() const { return currentPage_ ? *currentPage_ : 0; }
  void SetPage(int page) {
    if (currentPage_) *currentPage_ = page;
  }

  Drawing* drawing_ = nullptr;
  Selection* selection_ = nullptr;
  int* currentPage_ = nullptr;
  UndoManager history_;
};

}  // namespace zel
