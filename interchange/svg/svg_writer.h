// SVG export: one page of a drawing as an SVG document.
//
// The viewBox is the page in the drawing's own units (mm/10, origin at the
// centre), so coordinates are written as they are held; width and height
// give the page in millimetres. Paths keep their even-odd fill, texts stay
// text (selectable in a browser), pictures are embedded as PNG, groups
// become <g> elements. What SVG cannot say of the program's shapes (the
// paragraph box, the dotted brush) rides along in attributes of the
// program's own namespace, which other programs ignore.
#pragma once

#include <string>

#include "model/drawing.h"

namespace zel {

// The document text of page `page`. False when a picture could not be
// encoded.
[[nodiscard]] bool WriteSvgPage(const Drawing& drawing, int page, std::string* out);

// The path of page `page` (zero-based) when every page goes to its own
// file: "plan.svg" gives "plan-1.svg", "plan-2.svg", ...
std::string NumberedPagePath(const std::string& path, int page);

}  // namespace zel
