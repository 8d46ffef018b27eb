// Pictures drawn scaled with bilinear filtering, for antialiased painting.
#pragma once

#include "model/dib.h"
#include "model/geometry.h"

namespace zel {

// Draws the whole of src (any depth the surface reads) into the 24-bit
// target, stretched over the rectangle from (x0, y0) to (x1, y1) in
// continuous pixels; x1 < x0 or y1 < y0 mirror it. Each pixel takes the
// picture bilinearly sampled at its centre; pixels the rectangle covers only
// in part are mixed in by the part covered. Nothing outside clip is written.
void DrawPictureBilinear(DibImage& target, const IntRect& clip, const DibImage& src, double x0, double y0, double x1,
                         double y1);

}  // namespace zel
