// Writing coverage spans into a 24-bit bitmap: the second step behind the
// coverage rasteriser, as the polygon-set filler writes its spans.
#pragma once

#include <cstdint>
#include <vector>

#include "model/color.h"
#include "model/dib.h"
#include "platform/glyph_raster.h"

namespace zel {

// (a * (255 - k) + b * k) / 255, rounded: the division as two shifts, exact
// for every value the sum can take (below 65536).
inline uint8_t MixByCoverage(unsigned a, unsigned b, unsigned k) {
  const unsigned v = a * (255 - k) + b * k + 127;
  return uint8_t((v + 1 + (v >> 8)) >> 8);
}

// Mixes colour over each span's pixels by coverage / 255 (full coverage
// stores the colour). dotted writes only the pixels of the polygon-set
// filler's dot pattern. Spans are cut to the bitmap; a bitmap that is not
// 24 bits deep is left as it is.
void BlendCoverageSpans(DibImage& bitmap, const std::vector<CoverageSpan>& spans, ColorRef colour, bool dotted);

}  // namespace zel
