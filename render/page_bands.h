// A page drawn in horizontal bands, one thread each.
//
// The bands split the surface's clip by rows; each band draws through its
// own copy of the surface (clip cut to its rows) and its own renderer, so the
// threads share only the drawing, read-only, and write disjoint rows. Every
// pixel then sees the same shapes in the same order as when the page is drawn
// in one piece, and ends up byte for byte the same. Text goes through
// FreeType faces and glyph caches that are not thread-safe, so text shapes
// are drawn under one lock.
#pragma once

#include "model/drawing.h"
#include "model/viewport.h"
#include "render/surface.h"

namespace zel {

// How many bands are worth it for the page on dc: two, on a machine of two
// cores or more, when the page holds many shapes and dc's clip many rows;
// else 1.
int BandsWorthDrawing(const Drawing& drawing, const Surface& dc, int page);

// Draws every shape of the page whose pixels may fall in clip, bottom first,
// in bands (1 draws in one piece on this thread), smoothed or sharp.
// Nothing when page is not below the page count.
void RenderPageInBands(const Drawing& drawing, Surface& dc, const Viewport& vp, const IntRect& clip, int page,
                       bool smooth, int bands);

}  // namespace zel
