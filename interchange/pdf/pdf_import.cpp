/*
 * Opens a PDF through the object layer and runs the content interpreter over each page up to a
 * cap, collecting each page's shown size, and turns an open failure into the message a user sees.
 */
#include "interchange/pdf/pdf_import.h"

#include "interchange/pdf/pdf_content.h"

namespace zel::pdf {

bool ReadPages(std::string_view bytes, Drawing& drawing, ImportReport& report, int maxPages,
               std::vector<PageSizePoints>* sizes, OpenFailure* failure) {
  // The drawing and the size list are cleared before opening, so a file that fails to open leaves
  // both empty.
  drawing.RemoveAll();
  sizes->clear();
  Document doc(report);
  if (!doc.Open(bytes, failure)) {
    doc.FlushDamage();
    return false;
  }
  const int pages = std::min(doc.PageCount(), maxPages);
  for (int i = 0; i < pages; ++i) {
    const PageBox box = doc.Box(i);
    sizes->push_back({box.ShownWidth(), box.ShownHeight()});
    (void)InterpretPage(doc, i, drawing, i);
    doc.TakeWarnings();
  }
  doc.FlushDamage();
  return true;
}

std::u16string_view FailureMessage(OpenFailure failure) {
  switch (failure) {
    case OpenFailure::kPassword:
      return u"This PDF file is protected by a password and cannot be opened.";
    case OpenFailure::kNoPages:
      return u"This PDF file has no pages.";
    case OpenFailure::kDamaged:
      return u"This PDF file is damaged and cannot be read.";
    case OpenFailure::kNone:
      break;
  }
  return u"Failed to open file!";
}

}  // namespace zel::pdf
