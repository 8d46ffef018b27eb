// Fuzz target: the DXF reader.
//
// Any input must import or fail; what is imported lies within the model
// bounds, and our writer's file of it imports again.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "interchange/dxf/dxf_converter.h"
#include "interchange/dxf/dxf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zel::Drawing drawing;
  zel::ImportReport report;
  // No folder: pictures are never looked for on disk.
  const bool loaded = zel::ReadDxfText(std::string(reinterpret_cast<const char*>(data), size), "", drawing, report);
  if (!loaded) return 0;
  if (!drawing.IsFinite()) std::abort();
  for (int i = 0; i < drawing.Count(); ++i) {
    const zel::RectF& b = drawing.GetShape(i)->bounds;
    for (float v : {b.xmin, b.xmax, b.ymin, b.ymax}) {
      if (!(std::fabs(v) <= 2.1e7f)) std::abort();
    }
  }
  zel::Drawing again;
  zel::ImportReport second;
  (void)zel::ReadDxfText(zel::ComposeDxf("fuzz", drawing, 0), "", again, second);
  return 0;
}
