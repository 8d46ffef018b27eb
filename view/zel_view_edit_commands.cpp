// The Edit commands of the view: undo and redo, the clipboard, delete and
// select all, joining, grouping, order and align; the library and the
// dialogs that edit the drawing.
#include <algorithm>

#include "interchange/file_dispatch.h"
#include "view/command_ids.h"
#include "view/tool.h"
#include "view/zel_view.h"

namespace zel {

namespace {

bool AlignCommandOf(int id, AlignCommand& out) {
  switch (id) {
    case cmd::kAlignLeft: out = AlignCommand::Left; return true;
    case cmd::kAlignRight: out = AlignCommand::Right; return true;
    case cmd::kAlignCenter: out = AlignCommand::Center; return true;
    case cmd::kAlignTop: out = AlignCommand::Top; return true;
    case cmd::kAlignMiddle: out = AlignCommand::Middle; return true;
    case cmd::kAlignBottom: out = AlignCommand::Bottom; return true;
    default: return false;
  }
}

// What the undo history looks like from outside: a dialog that edited the
// drawing through the editor left a new step.
struct HistoryMark {
  size_t count;
  size_t bytes;
  int action;
  friend bool operator==(const HistoryMark&, const HistoryMark&) = default;
};

HistoryMark MarkOf(const DrawingEditor& editor) {
  return HistoryMark{editor.UndoCount(), editor.UndoBytes(), editor.NextUndoAction()};
}

}  // namespace

bool CZelView::SelectionHolds(int kind) const {
  const Drawing* d = drawing();
  if (!d) return false;
  return std::any_of(selection_.begin(), selection_.end(), [&](int i) {
    const Shape* s = d->GetShape(i);
    return s && s->kind() == static_cast<uint32_t>(kind);
  });
}

void CZelView::AfterEdit(bool repaint) {
  DrawingChanged();
  if (repaint) host_.Invalidate(true);
  MarkModified();
}

void CZelView::AfterReplay() {
  Drawing* d = drawing();
  currentPage_ = std::clamp(currentPage_, 0, d->PageCount() - 1);
  // A replay names the shapes it touched; only the selecting tools keep them.
  if (!SelectToolCurrent() && currentTool_ != kShapeToolId) selection_.clear();
  DrawingChanged();
  UpdateScrollBars();
  host_.Invalidate(true);
  MarkModified();
  host_.PageChanged(currentPage_, d->PageCount());
}

void CZelView::PasteFrom(Drawing& source) {
  Drawing* d = drawing();
  if (!d || source.Count() == 0) return;
  if (!SelectToolCurrent()) ActivateTool(kSelectToolId);
  WaitCursor wait(host_);
  if (!editor_.Paste(source, viewport_.fromScreen(IntPoint{10, 10}))) return;
  ResyncSelection();
  // The pasted shapes sit with their top-left corner at pixel (10, 10); when
  // they reach past the window the view fits the page's shapes instead.
  RectF box = EmptyUnionStart();
  for (int i : selection_) box = Union(box, d->GetShape(i)->bounds);
  const IntPoint a = viewport_.toScreen(PointF{box.xmin, box.ymin});
  const IntPoint b = viewport_.toScreen(PointF{box.xmax, box.ymax});
  const IntRect client = Client();
  const bool inside = std::min(a.x, b.x) >= client.left && std::max(a.x, b.x) <= client.right &&
                      std::min(a.y, b.y) >= client.top && std::max(a.y, b.y) <= client.bottom;
  if (inside) {
    host_.Invalidate(true);
  } else {
    FitDrawingCommand();
  }
  MarkModified();
}

void CZelView::RunEditingDialog(int commandId) {
  const HistoryMark before = MarkOf(editor_);
  const bool ok = host_.RunDialog(commandId);
  if (!(MarkOf(editor_) == before)) {
    AfterEdit();
  } else if (ok) {
    // The style for new shapes or the view's settings may have changed.
    ResyncSelection();
    host_.Invalidate(true);
  }
}

bool CZelView::OnEditCommand(int id) {
  Drawing* d = drawing();
  CommandUi ui;
  // Commands whose rule does not hold do nothing, whatever sent them.
  const bool enabled = UpdateEditCommand(id, ui) && ui.enabled;
  AlignCommand align{};
  if (AlignCommandOf(id, align)) {
    if (enabled && editor_.Align(align)) AfterEdit();
    return true;
  }
  switch (id) {
    case cmd::kUndo:
    case cmd::kRedo: {
      if (!enabled) return true;
      // What a tool holds across presses is finished first: it is the newest work.
      FinishPendingEdit();
      WaitCursor wait(host_);
      if (id == cmd::kUndo ? editor_.Undo() : editor_.Redo()) AfterReplay();
      return true;
    }
    case cmd::kCopy:
      if (enabled) {
        WaitCursor wait(host_);
        if (Copy(*d, selection_, *clipboard_)) host_.OfferToDesktop(*clipboard_);
      }
      return true;
    case cmd::kCut:
      if (enabled) {
        WaitCursor wait(host_);
        if (editor_.CutSelection(*clipboard_)) {
          host_.OfferToDesktop(*clipboard_);
          AfterEdit();
        }
      }
      return true;
    case cmd::kDelete:
      if (enabled) {
        WaitCursor wait(host_);
        if (editor_.DeleteSelection()) AfterEdit();
      }
      return true;
    case cmd::kPaste: {
      if (!d) return true;
      if (!SelectToolCurrent()) ActivateTool(kSelectToolId);
      const bool own = clipboard_->Count() > 0;
      Drawing desktop;
      if (host_.TakeFromDesktop(own, desktop) && desktop.Count() > 0) {
        PasteFrom(desktop);
      } else if (own) {
        PasteFrom(*clipboard_);
      }
      return true;
    }
    case cmd::kSelectAll:
      if (!d) return true;
      if (!SelectToolCurrent()) ActivateTool(kSelectToolId);
      {
        WaitCursor wait(host_);
        selection_ = SelectAll(*d, currentPage_);
      }
      ResyncSelection();
      host_.Invalidate(true);
      return true;
    case cmd::kJoin:
      if (enabled && editor_.Join()) AfterEdit();
      return true;
    case cmd::kBreakApart:
      if (enabled && editor_.BreakApart()) AfterEdit();
      return true;
    case cmd::kGroup:
      // The shapes look the same; only their selection frame may change.
      if (enabled && editor_.Group()) AfterEdit(false);
      return true;
    case cmd::kUngroup:
      if (enabled && editor_.Ungroup()) AfterEdit(false);
      return true;
    case cmd::kBringToFront:
    case cmd::kSendToBack:
      if (enabled) {
        WaitCursor wait(host_);
        if (id == cmd::kBringToFront ? editor_.BringToFront() : editor_.SendToBack()) AfterEdit();
      }
      return true;
    case cmd::kProperties:
      if (enabled) RunEditingDialog(id);
      return true;
    default:
      return false;
  }
}

bool CZelView::UpdateEditCommand(int id, CommandUi& ui) const {
  const Drawing* d = drawing();
  const size_t selected = selection_.size();
  const bool select = SelectToolCurrent() && d != nullptr;
  // Join and Break Apart take paths only: no text or picture selected.
  const bool pathsOnly = !SelectionHolds(KindText) && !SelectionHolds(KindImage);
  ui.checked = false;
  switch (id) {
    case cmd::kUndo:
      ui.enabled = editor_.UndoCount() > 0;
      return true;
    case cmd::kRedo:
      ui.enabled = editor_.RedoCount() > 0;
      return true;
    case cmd::kCopy:
    case cmd::kCut:
    case cmd::kDelete:
      ui.enabled = select && selected > 0 && !DrawingEmpty();
      return true;
    case cmd::kPaste:
      ui.enabled = d != nullptr && (clipboard_->Count() > 0 || host_.DesktopCanPaste());
      return true;
    case cmd::kSelectAll:
      ui.enabled = d != nullptr && d->ShapesOnPage(currentPage_) > 0;
      return true;
    case cmd::kJoin:
      ui.enabled = select && selected >= 2 && pathsOnly;
      return true;
    case cmd::kBreakApart:
      // A path of one contour has nothing to break apart.
      ui.enabled = select && selected == 1 && pathsOnly && d->GetShape(selection_[0]) &&
                   d->GetShape(selection_[0])->path()->subPaths.size() >= 2;
      return true;
    case cmd::kGroup:
    case cmd::kUngroup:
      ui.enabled = select && selected >= 2;
      return true;
    case cmd::kBringToFront:
    case cmd::kSendToBack:
      ui.enabled = select && selected >= 1 && d->Count() >= 2;
      return true;
    case cmd::kAlignLeft:
    case cmd::kAlignRight:
    case cmd::kAlignCenter:
    case cmd::kAlignTop:
    case cmd::kAlignMiddle:
    case cmd::kAlignBottom:
      ui.enabled = select && selected >= 2 && d->Count() >= 2;
      return true;
    case cmd::kProperties:
      ui.enabled = d != nullptr && selected > 0;
      return true;
    default:
      return false;
  }
}

}  // namespace zel
