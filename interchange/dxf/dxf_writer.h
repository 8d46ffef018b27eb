// Writing one page of a drawing as an AutoCAD 2000 ASCII DXF file.
#pragma once

#include <string>

#include "model/drawing.h"

namespace zel {

// Writes page `page` to `path`. Pictures go into JPEG files named after
// `target` (the name the DXF file will finally have): "drawing.dxf" gives
// "drawing_ACAD_1.jpg", ... Each JPEG file is replaced only once it is
// complete; a picture whose file could not be written gets no IMAGE
// entity. False when a write of the DXF file failed.
[[nodiscard]] bool WriteDxf(const std::string& path, const std::string& target, const Drawing& drawing, int page);

// The file's text; pictures are written as for WriteDxf.
std::string ComposeDxf(const std::string& target, const Drawing& drawing, int page);

}  // namespace zel
