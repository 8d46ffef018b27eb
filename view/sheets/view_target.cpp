/*
 * Builds a view's SheetTarget; the selection is filtered through ValidSelection except in text
 * mode.
 */
#include "view/sheets/view_target.h"

#include "view/tool_id.h"

namespace zel {

SheetTarget MakeSheetTarget(CZelView& view, int mode) {
  SheetTarget t;
  t.mode = mode;
  t.drawing = view.drawing();
  t.editor = &view.editor();
  t.style = &view.style();
  t.textToolActive = view.currentTool() == kTextToolId;
  if (mode != kSheetText && t.drawing) t.selection = ValidSelection(*t.drawing, view.selection());
  // Captures the view by reference, so the target must not outlive it.
  t.markModified = [&view] { view.MarkModified(); };
  return t;
}

}  // namespace zel
