// The Pages commands: adding, inserting and deleting pages, each one undo
// step, and moving the current page.
#include "view/command_ids.h"
#include "view/tool.h"
#include "view/zel_view.h"

namespace zel {

void CZelView::PageChange() {
  selection_.clear();
  ResyncSelection();
  if (Tool* shape = GetTool(kShapeToolId)) shape->DropPending();
  host_.Invalidate(true);
  host_.PageChanged(currentPage_, drawing()->PageCount());
}

bool CZelView::OnPageCommand(int id) {
  Drawing* d = drawing();
  switch (id) {
    case cmd::kPagePopup:
      ShowPopup(id);
      return true;
    case cmd::kAddPage:
    case cmd::kInsertPageBefore:
    case cmd::kInsertPageAfter:
    case cmd::kDeletePage: {
      if (!d) return true;
      // A path being placed belongs to the page it was started on.
      FinishPendingEdit();
      bool changed = false;
      if (id == cmd::kAddPage) changed = editor_.AddPage();
      if (id == cmd::kInsertPageBefore) changed = editor_.InsertPage(currentPage_);
      if (id == cmd::kInsertPageAfter) changed = editor_.InsertPage(currentPage_ + 1);
      if (id == cmd::kDeletePage && d->PageCount() >= 2) changed = editor_.DeletePage(currentPage_);
      if (!changed) return true;
      PageChange();
      // A page added or taken away is a change of the document like any other.
      MarkModified();
      return true;
    }
    case cmd::kFirstPage:
    case cmd::kPreviousPage:
    case cmd::kNextPage:
    case cmd::kLastPage: {
      if (!d) return true;
      int page = currentPage_;
      if (id == cmd::kFirstPage) page = 0;
      if (id == cmd::kPreviousPage && page > 0) --page;
      if (id == cmd::kNextPage && page < d->PageCount() - 1) ++page;
      if (id == cmd::kLastPage) page = d->PageCount() - 1;
      if (page == currentPage_) return true;
      FinishPendingEdit();
      currentPage_ = page;
      PageChange();
      return true;
    }
    default:
      return false;
  }
}

bool CZelView::UpdatePageCommand(int id, CommandUi& ui) const {
  ui.checked = false;
  switch (id) {
    case cmd::kDeletePage:
      ui.enabled = drawing() && drawing()->PageCount() >= 2;
      return true;
    case cmd::kPagePopup:
    case cmd::kAddPage:
    case cmd::kInsertPageBefore:
    case cmd::kInsertPageAfter:
    case cmd::kFirstPage:
    case cmd::kPreviousPage:
    case cmd::kNextPage:
    case cmd::kLastPage:
      ui.enabled = drawing() != nullptr;
      return true;
    default:
      return false;
  }
}

}  // namespace zel
