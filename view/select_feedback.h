// What the selection tool draws, in exclusive-or so that drawing twice
// erases: the frame with its handle pictures, and a shape's outline where a
// drag puts it.
#pragma once

#include <vector>

#include "model/shape.h"
#include "model/transform.h"
#include "model/viewport.h"
#include "render/surface.h"
#include "view/select_geometry.h"

namespace zel {

// The four sides of the pixel frame and the visible handles inside client.
void DrawSelectionMarks(Surface& dc, const IntRect& pixelFrame, const HandleRules& rules, const IntRect& client);

// A path's flattened contours, an artistic text as itself, a paragraph's
// box, a picture's rectangle; scratch is reused between calls. A path's
// contours come from flat when given (flattened once for a whole drag),
// else they are flattened here.
void DrawShapeOutline(Surface& dc, const Viewport& vp, const Shape& shape, const Transform& t,
                      std::vector<IntPoint>& scratch, const std::vector<PolyPoints>* flat = nullptr);

}  // namespace zel
