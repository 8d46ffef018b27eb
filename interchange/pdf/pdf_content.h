// One interpreter of PDF page content, shared by every reader of PDF-based
// files: turns a page's operators into shapes of the drawing.
#pragma once

#include "interchange/pdf/pdf_document.h"
#include "model/drawing.h"

namespace zel::pdf {

// Interprets page `index` of the document into shapes on drawing page
// `pageIndex`, in points with y down from the top-left corner of the page as
// it is shown (crop box, rotation and user unit applied). What the drawing
// cannot hold goes into the document's report. Returns the count of shapes
// made.
int InterpretPage(Document& doc, int index, Drawing& drawing, int pageIndex);

}  // namespace zel::pdf
