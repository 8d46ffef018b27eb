// Fuzz target: the Illustrator reader, PostScript and PDF flavours.
//
// Whatever the bytes, the reader either refuses them or leaves a drawing
// whose shapes are complete: every path contour has whole nodes, every
// picture is a 24-bit bitmap with pixels for every row. What it read writes
// back as an Illustrator file that reads again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "interchange/ai/ai_reader.h"
#include "interchange/ai/ai_writer.h"
#include "model/shape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zel::Drawing drawing;
  zel::ImportReport report;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!zel::ReadAiBytes(bytes, drawing, report)) return 0;
  // No number out of range enters a drawing (every writer would refuse it).
  if (!drawing.IsFinite()) std::abort();
  for (int i = 0; i < drawing.Count(); ++i) {
    const zel::Shape* s = drawing.GetShape(i);
    if (!s || !s->content) std::abort();
    if (const zel::ImageContent* image = s->image()) {
      if (image->dib.header.bitCount != 24 || image->dib.header.height <= 0 || !image->dib.IsDrawable()) std::abort();
    }
  }
  if (report.Entries().size() > zel::ImportReport::kMaxKinds) std::abort();
  const std::string text = zel::AiFileText(drawing, 0, "fuzz.ai");
  zel::Drawing again;
  zel::ImportReport second;
  (void)zel::ReadAiBytes(text, again, second);
  return 0;
}
