// A 4-bit picture of four colour bands, as picture import makes them, for
// the renderers' tests.
#pragma once

#include <memory>

#include "model/shape.h"

namespace zel::testing {

inline std::unique_ptr<Shape> BandPicture(RectF placement, uint32_t rasterOp = kRasterSrcCopy) {
  auto s = std::make_unique<Shape>(KindImage);
  DibImage& dib = s->image()->dib;
  dib.header.width = 4;
  dib.header.height = 4;
  dib.header.bitCount = 4;
  dib.colors = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000};
  dib.bits.assign(size_t(dib.RequiredBits()), 0);
  for (int y = 0; y < 4; ++y) {
    uint8_t* row = dib.bits.data() + dib.RowOffsetFromTop(y);
    row[0] = uint8_t((y << 4) | ((y + 1) % 4));
    row[1] = uint8_t((((y + 2) % 4) << 4) | 3);
  }
  s->image()->placement = placement;
  s->image()->rasterOp = rasterOp;
  s->UpdateBounds();
  return s;
}

}  // namespace zel::testing
