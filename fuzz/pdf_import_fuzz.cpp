// Fuzz target: the reader of PDF files other programs wrote (libqpdf's
// object layer under our content interpreter).
//
// Whatever the bytes, the reader either refuses them with a message or
// leaves a drawing whose shapes are complete: every shape on one of the
// pages it reports, every picture a 24-bit bitmap with pixels for every
// row, every text with a face; the report stays within its cap.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "interchange/pdf/pdf_import.h"
#include "interchange/pdf/pdf_limits.h"
#include "model/shape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zel::Drawing drawing;
  zel::ImportReport report;
  std::vector<zel::pdf::PageSizePoints> sizes;
  zel::pdf::OpenFailure failure = zel::pdf::OpenFailure::kNone;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool ok = zel::pdf::ReadPages(bytes, drawing, report, 8, &sizes, &failure);
  if (report.Entries().size() > zel::ImportReport::kMaxKinds) std::abort();
  if (!ok) {
    if (failure == zel::pdf::OpenFailure::kNone || drawing.Count() != 0) std::abort();
    return 0;
  }
  if (sizes.empty() || sizes.size() > 8) std::abort();
  for (int i = 0; i < drawing.Count(); ++i) {
    const zel::Shape* s = drawing.GetShape(i);
    if (!s || !s->content || s->pageIndex < 0 || size_t(s->pageIndex) >= sizes.size()) std::abort();
    if (const zel::ImageContent* image = s->image()) {
      if (image->dib.header.bitCount != 24 || image->dib.header.height <= 0 || !image->dib.IsDrawable()) std::abort();
    }
    if (const zel::TextContent* text = s->text()) {
      if (text->faceName.empty() || !(text->size > 0)) std::abort();
    }
    if (const zel::PathContent* path = s->path()) {
      for (const zel::SubPath& sub : path->subPaths)
        if (sub.size() < 2) std::abort();
    }
  }
  return 0;
}
