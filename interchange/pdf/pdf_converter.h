// PDF files: our own documents go to the native reader, every other PDF is
// read as a foreign format, each of its pages a page of the drawing.
#pragma once

#include <string>
#include <string_view>

#include "interchange/converter.h"

namespace zel {

// Whether bytes at the start of a file carry our producer mark.
bool IsOwnPdf(std::string_view head);

// Whether the file is a PDF without our producer mark.
bool IsForeignPdfFile(const std::string& path);

class PdfConverter : public Converter {
 public:
  // A foreign PDF: every page a page, the drawing's page size the first
  // page's; shapes placed in each page's frame.
  bool Read(const std::string& path, Drawing& drawing, ImportReport& report) override;
  // Writing is the native writer's; the dispatch never asks a converter.
  bool Write(const std::string&, const Drawing&, int, int, int) override { return false; }
};

// A ".pdf" or ".tpl" file, chosen by content: our own files (the producer
// mark; with the group record, or read as ours first) go to the native
// reader, any other PDF through the converter.
[[nodiscard]] bool ImportPdfDocument(const std::string& path, Drawing& drawing, ImportReport& report);

}  // namespace zel
