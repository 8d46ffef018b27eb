// The window's way into the sheets: the properties sheet (Properties,
// Color, and the text tool's new text) and the settings sheet.
#pragma once

#include <wx/window.h>

#include "view/zel_view.h"

namespace zel {

// Runs the sheet the command opens over the view; true when it closed with
// OK. False at once for a command without a sheet, or a sheet without pages.
bool RunSheet(wxWindow* parent, CZelView& view, int commandId);

}  // namespace zel
