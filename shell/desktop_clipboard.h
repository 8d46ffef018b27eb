// The desktop clipboard beside the program's own: Copy offers the copied
// shapes to other programs as SVG (image/svg+xml) and as a PNG picture,
// with a marker of the program's own; Paste takes what another program
// copied when that is newer than the program's own copy.
#pragma once

#include "interchange/import_report.h"
#include "interchange/svg/svg_clipboard.h"
#include "model/drawing.h"

class wxClipboardEvent;

namespace zel {

// Puts the copied shapes on the desktop clipboard. False when it cannot be
// opened or the shapes cannot be written; the program's own copy is kept
// either way.
bool OfferToDesktop(const Drawing& copied);

// What Paste should take. For kSvg and kPicture `out` holds the other
// program's shapes (on page 0); for kOwn the caller pastes its own
// clipboard drawing.
PasteSource TakeFromDesktop(bool ownHasShapes, Drawing& out, ImportReport& report);

// From the formats an asynchronous question to the clipboard found: whether
// Paste would take what another program copied.
bool OffersPasteable(const wxClipboardEvent& formats);

}  // namespace zel
