// The view's symbol-library commands: "Library" inserts an item through
// the clipboard as a paste, "Send to Library..." stores the selection. The
// host runs both dialogs; the Library dialog hands its chosen item back
// through InsertLibraryItem.
#include <string>

#include "library/library_store.h"
#include "model/shape.h"
#include "view/command_ids.h"
#include "view/zel_view.h"

namespace zel {

bool CZelView::OnLibraryCommand(int id) {
  if (id == cmd::kLibrary) {
    host_.RunDialog(cmd::kLibrary);
    return true;
  }
  if (id == cmd::kSendToLibrary) {
    CommandUi ui;
    OnUpdateLibraryCommand(id, ui);
    if (ui.enabled) host_.RunDialog(cmd::kSendToLibrary);
    return true;
  }
  return false;
}

bool CZelView::OnUpdateLibraryCommand(int id, CommandUi& ui) const {
  if (id == cmd::kLibrary) {
    ui.enabled = drawing() != nullptr;
    return true;
  }
  if (id == cmd::kSendToLibrary) {
    const Drawing* d = drawing();
    ui.enabled = d && d->Count() > 0 && currentTool_ == kSelectToolId &&
                 !ValidSelection(*d, selection_).empty();
    return true;
  }
  return false;
}

bool CZelView::InsertLibraryItem(const std::string& path, Drawing& clipboard) {
  if (!drawing()) return false;
  // Read into a scratch drawing: the reader empties what it reads into, and
  // a failed read must not cost the user the clipboard.
  Drawing item;
  std::u16string message;
  if (!ReadItem(path, item, &message)) {
    host_.MessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  clipboard = std::move(item);

  if (currentTool_ != kSelectToolId) ActivateTool(kSelectToolId);
  host_.SetWaitCursor(true);
  const bool pasted = editor_.Paste(clipboard, viewport_.fromScreen(IntPoint{10, 10}));
  ResyncSelection();
  if (pasted) {
    // Repaint when the inserted shapes are in sight, otherwise bring them in.
    RectF box = EmptyUnionStart();
    for (int i : selection_) box = Union(box, drawing()->GetShape(i)->bounds);
    const IntRect client = Client();
    const IntRect r = Normalized(IntRect{viewport_.toScreenX(box.xmin), viewport_.toScreenY(box.ymin),
                                         viewport_.toScreenX(box.xmax), viewport_.toScreenY(box.ymax)});
    const bool inside = r.left >= client.left && r.top >= client.top && r.right <= client.right &&
                        r.bottom <= client.bottom;
    if (inside) host_.Invalidate(true);
    else FitDrawingCommand();
    MarkModified();
  }
  host_.SetWaitCursor(false);
  return pasted;
}

}  // namespace zel
