// The marks of a node under edit, drawn in exclusive-or by the Bezier and
// Shape tools: a dashed blue line to each handle with a disc at its end,
// and a square at the anchor.
#pragma once

#include "model/path_node.h"
#include "model/viewport.h"
#include "render/surface.h"

namespace zel {

// Draws with the surface's current raster operation; the caller sets
// not-XOR-pen so that a second call erases the marks.
void DrawNodeHandles(Surface& dc, const Viewport& vp, const PathNode& node);

}  // namespace zel
