// Conversion of a drawing between model units (mm/10, origin at the page
// centre, y down) and document units (points, origin at the top-left page
// corner; the writer negates y so the file's origin is the bottom-left).
#pragma once

#include "model/drawing.h"

namespace zel {

// Model to points: a point (x, y) becomes (k(x + W/2), k(y - H/2)).
void ConvertToPoints(Drawing& drawing);
Transform ToPointsTransform(const PageSize& page);
// One shape in points, as ConvertToPoints makes it, into out (a scratch
// shape reused between calls; its bounds and flattened cache are not
// converted). Images get their placement only.
void ShapeToPoints(const Shape& shape, const Transform& toPoints, Shape* out);
// Points back to the model.
void ConvertFromPoints(Drawing& drawing);

}  // namespace zel
