/*
 * Sends the two library commands to their dialogs, using the running application's settings and
 * clipboard drawing together with the view's drawing and selection.
 */
#include "shell/library/library_commands.h"

#include "shell/library/library_dialog.h"
#include "shell/library/send_to_library_dialog.h"
#include "shell/zel_app.h"
#include "view/command_ids.h"

namespace zel {

bool IsLibraryCommand(int commandId) { return commandId == cmd::kLibrary || commandId == cmd::kSendToLibrary; }

bool RunLibraryDialog(wxWindow* parent, CZelView& view, int commandId) {
  auto* app = dynamic_cast<CZelApp*>(wxApp::GetInstance());
  // Both dialogs need the application object and an open drawing; without either the command does
  // nothing and returns false.
  if (!app || !view.drawing()) return false;
  if (commandId == cmd::kLibrary) {
    CLibraryDialog dialog(parent, app->settings());
    if (dialog.ShowModal() != wxID_OK) return false;
    // OK with no item chosen still counts as success but inserts nothing.
    if (!dialog.chosenItem().empty()) view.InsertLibraryItem(dialog.chosenItem(), app->clipboardDrawing());
    return true;
  }
  if (commandId == cmd::kSendToLibrary) {
    CSendToLibraryDialog dialog(parent, app->settings(), *view.drawing(), view.selection(),
                                view.preferences().antiAlias);
    return dialog.ShowModal() == wxID_OK;
  }
  return false;
}

}  // namespace zel
