// A page of a drawing rendered into a 24-bit picture of a given size: the
// raster behind bitmap export and the symbol library's thumbnails.
#pragma once

#include <memory>

#include "model/dib.h"
#include "model/drawing.h"
#include "model/viewport.h"

namespace zel {

// White picture, the page's shapes fitted into it with a one-pixel margin;
// no grid, frame or selection. Drawn antialiased (coverage-based) when
// antialias is set; the smoothing filter of smooth.h is no longer applied. Null when
// the size is not positive, the picture cannot be made, or page is not
// below the page count.
std::unique_ptr<DibImage> RenderPageToBitmap(const Drawing& drawing, int width, int height, bool antialias,
                                             int page);

// The page drawn through vp into a white width x height picture, shapes
// whose bounds miss clip left out: what RenderPageToBitmap does once it has
// fitted the viewport. Null as there.
std::unique_ptr<DibImage> RenderPageThrough(const Drawing& drawing, int width, int height, bool antialias, int page,
                                            const Viewport& vp, const IntRect& clip);

}  // namespace zel
