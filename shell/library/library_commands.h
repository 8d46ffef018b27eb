// The dialogs behind the view's library commands, run for the window host.
#pragma once

#include <wx/window.h>

#include "view/zel_view.h"

namespace zel {

bool IsLibraryCommand(int commandId);

// "Library": the library dialog; on OK with an item the view inserts it
// through the application's clipboard. "Send to Library...": the store
// dialog over the view's selection. True when the dialog closed with OK.
bool RunLibraryDialog(wxWindow* parent, CZelView& view, int commandId);

}  // namespace zel
