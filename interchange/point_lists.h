// Contours as the readers gather them: one list of points per contour in
// (in-handle, anchor, out-handle) triples, the first in-handle left out.
#pragma once

#include <vector>

#include "model/shape.h"

namespace zel {

// Appends each list with at least two nodes to `path` as a subpath; the
// last node is padded with its anchor for the missing out-handle.
void AppendPointLists(PathContent& path, const std::vector<std::vector<PointF>>& lists);

}  // namespace zel
