// The properties sheet's target for a view: its drawing, selection, edit
// entry point and style for new shapes.
#pragma once

#include "view/sheets/sheet_target.h"
#include "view/zel_view.h"

namespace zel {

SheetTarget MakeSheetTarget(CZelView& view, int mode);

}  // namespace zel
