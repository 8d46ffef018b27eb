// Reading PDF files other programs wrote into a drawing: the object layer
// and the content interpreter together, for the PDF converter and for the
// Illustrator reader's PDF-based files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "interchange/import_report.h"
#include "interchange/pdf/pdf_document.h"
#include "model/drawing.h"

namespace zel::pdf {

struct PageSizePoints {
  double width = 0, height = 0;
};

// Removes every shape, then reads up to maxPages pages: shapes of page i
// get page index i, in points with y down from that page's top-left corner;
// *sizes receives each page's shown size. False with *failure set when the
// file does not open; a file that opens but draws nothing is no failure.
[[nodiscard]] bool ReadPages(std::string_view bytes, Drawing& drawing, ImportReport& report, int maxPages,
                             std::vector<PageSizePoints>* sizes, OpenFailure* failure);

// The message a user sees for a file that does not open.
std::u16string_view FailureMessage(OpenFailure failure);

}  // namespace zel::pdf
