// Fuzz target: the plotter file reader.
//
// Whatever the bytes, the reader returns with shapes that are plain open or
// closed polylines of finite points, centred on the origin, and a capped
// report; what it read writes back as a plotter program.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "interchange/hpgl/hpgl_reader.h"
#include "interchange/hpgl/hpgl_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zel::Drawing drawing;
  zel::ImportReport report;
  const bool ok = zel::ReadHpgl(std::string_view(reinterpret_cast<const char*>(data), size), drawing, report);
  if (ok != (size > 0)) std::abort();
  if (report.Entries().size() > zel::ImportReport::kMaxKinds) std::abort();
  if (!drawing.IsFinite()) std::abort();
  for (int i = 0; i < drawing.Count(); ++i) {
    const zel::Shape* s = drawing.GetShape(i);
    if (s->kind() != zel::KindPath || s->path()->subPaths.empty()) std::abort();
    for (const zel::SubPath& sub : s->path()->subPaths) {
      if (sub.size() < 2) std::abort();
      for (const zel::PathNode& n : sub) {
        if (!std::isfinite(n.anchor.x) || !std::isfinite(n.anchor.y)) std::abort();
        if (std::fabs(n.anchor.x) > 3e7f || std::fabs(n.anchor.y) > 3e7f) std::abort();
      }
    }
  }
  if (drawing.Count() > 0) {
    const zel::RectF b = drawing.Bounds(false);
    // Points far out carry float steps of up to a unit at the coordinate
    // limit; they stay after the move.
    const float slack = 1e-3f * std::fmax(b.xmax - b.xmin, b.ymax - b.ymin) + 2.0f;
    if (std::fabs(b.xmin + b.xmax) > slack || std::fabs(b.ymin + b.ymax) > slack) std::abort();
  }
  const std::string program = zel::HpglProgram(drawing, 0);
  if (program.rfind("INLTSP1", 0) != 0) std::abort();
  return 0;
}
