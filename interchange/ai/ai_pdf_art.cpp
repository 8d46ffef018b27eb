// PDF-based files: the first page goes through the program's one reader of
// PDF content (the object layer and interpreter of interchange/pdf), which
// reports what the drawing cannot hold.
#include "interchange/ai/ai_reader_p.h"
#include "interchange/pdf/pdf_import.h"
#include "model/shape.h"
#include "model/transform.h"

namespace zel::ai {

bool ReadPdfArt(std::string_view file, Drawing& drawing, ImportReport& report, double* pageWidth,
                double* pageHeight) {
  std::vector<pdf::PageSizePoints> sizes;
  pdf::OpenFailure failure = pdf::OpenFailure::kNone;
  if (!pdf::ReadPages(file, drawing, report, 1, &sizes, &failure) || sizes.empty()) return false;
  *pageWidth = sizes[0].width;
  *pageHeight = sizes[0].height;
  // The reader's frame has y down from the page's top edge; the
  // Illustrator reader's has y down from its bottom edge.
  Transform t;
  t.Translate(0, float(*pageHeight));
  for (int i = 0; i < drawing.Count(); ++i) {
    Shape* s = drawing.GetShape(i);
    s->UpdateBounds();
    if (TextContent* text = s->text(); text && text->paragraph()) {
      text->anchor = t.Apply(text->anchor);
      text->corner = t.Apply(text->corner);
      s->UpdateBounds();
    } else {
      s->Transform(t);
    }
  }
  return drawing.Count() > 0;
}

}  // namespace zel::ai
