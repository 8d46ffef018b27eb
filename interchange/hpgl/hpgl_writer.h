// Writing a page's outlines as a plotter program for one pen.
#pragma once

#include <string>

#include "model/drawing.h"

namespace zel {

// The program for page `page`: "INLTSP1", then for every contour of every
// path on the page, flattened, a pen-up move to its first point and relative
// pen-down steps through the rest, then "SP0;". One line, no line breaks.
// Each point is rounded to whole plotter units (0.025 mm, y up) and the
// steps are differences of rounded points, so long contours never drift
// and closed ones close exactly.
std::string HpglProgram(const Drawing& drawing, int page);

}  // namespace zel
