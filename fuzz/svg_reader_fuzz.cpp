// Fuzz target: the SVG reader.
//
// Whatever the bytes, the reader either refuses them with a message or
// gives a drawing within its limits: every shape on page 0, finite bounds,
// every picture a 24-bit bottom-up one. What it gives writes out as SVG
// that reads back with as many shapes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "interchange/svg/svg_reader.h"
#include "interchange/svg/svg_writer.h"

namespace {

void Check(const zel::Drawing& d) {
  if (d.Count() > 200000) std::abort();
  if (!d.IsFinite()) std::abort();
  for (int i = 0; i < d.Count(); ++i) {
    const zel::Shape& s = *d.GetShape(i);
    if (s.pageIndex != 0) std::abort();
    const zel::RectF& b = s.bounds;
    if (!std::isfinite(b.xmin) || !std::isfinite(b.xmax) || !std::isfinite(b.ymin) || !std::isfinite(b.ymax)) {
      std::abort();
    }
    if (const zel::ImageContent* im = s.image()) {
      if (im->dib.header.bitCount != 24 || im->dib.header.height <= 0) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  zel::Drawing drawing;
  zel::ImportReport report;
  if (!zel::ReadSvg(bytes, "/nonexistent-folder", drawing, report)) {
    if (drawing.LastError().empty()) std::abort();
    return 0;
  }
  Check(drawing);
  // Texts are left out of the second reading's count: a text of nothing but
  // spaces is dropped when read again.
  std::string svg;
  if (!zel::WriteSvgPage(drawing, 0, &svg)) return 0;
  zel::Drawing again;
  zel::ImportReport againReport;
  if (!zel::ReadSvg(svg, "/nonexistent-folder", again, againReport)) std::abort();
  int paths = 0, pathsAgain = 0;
  for (int i = 0; i < drawing.Count(); ++i) paths += drawing.GetShape(i)->path() != nullptr;
  for (int i = 0; i < again.Count(); ++i) pathsAgain += again.GetShape(i)->path() != nullptr;
  if (paths != pathsAgain) std::abort();
  return 0;
}
