/*
 * Paints coverage spans in one colour into a 24-bit bitmap, clipping each span to the bitmap. Each
 * span is either mixed over its whole run or drawn only on a sparse dot pattern. Full coverage
 * stores the colour as it is, and partial coverage mixes it in by coverage/255.
 */
#include "render/coverage_blend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zel {

void BlendCoverageSpans(DibImage& bitmap, const std::vector<CoverageSpan>& spans, ColorRef colour, bool dotted) {
  const BitmapInfoHeader& h = bitmap.header;
  if (h.bitCount != 24 || !bitmap.IsDrawable()) return;
  const int width = h.width;
  // Height may be negative, so only its magnitude, the row count, is used here.
  const int height = h.height < 0 ? -h.height : h.height;
  const unsigned b = BlueOf(colour), g = GreenOf(colour), r = RedOf(colour);
  uint8_t* bits = bitmap.bits.data();
  for (const CoverageSpan& s : spans) {
    // Dotted spans draw only on rows 0, 3, 6 and so on.
    if (s.y < 0 || s.y >= height || (dotted && s.y % 3 != 0)) continue;
    const int x0 = std::max(s.x, 0), x1 = std::min(s.x + s.length, width);
    if (x0 >= x1) continue;
    const uint64_t row = bitmap.RowOffsetFromTop(s.y);
    const unsigned k = s.coverage;
    uint8_t* p = bits + row + 3 * uint64_t(x0);
    if (!dotted && k == 255) {
      // Covered whole: a plain run of the colour, four pixels (three words)
      // at a time.
      int n = x1 - x0;
      const uint8_t block[12] = {uint8_t(b), uint8_t(g), uint8_t(r), uint8_t(b), uint8_t(g), uint8_t(r),
                                 uint8_t(b), uint8_t(g), uint8_t(r), uint8_t(b), uint8_t(g), uint8_t(r)};
      for (; n >= 4; n -= 4, p += 12) std::memcpy(p, block, 12);
      for (; n > 0; --n, p += 3) {
        p[0] = uint8_t(b);
        p[1] = uint8_t(g);
        p[2] = uint8_t(r);
      }
      continue;
    }
    if (!dotted) {
      // Partly covered: the span's constant parts worked out once.
      const unsigned kb = b * k + 127, kg = g * k + 127, kr = r * k + 127, rest = 255 - k;
      // Uses the same rounding as MixByCoverage, with the constant part worked out once per span.
      // For k = 128 over a byte of 0 in a channel of 255, v = 32767, and (32767 + 1 + 127) >> 8 =
      // 128.
      auto mix = [](unsigned v) { return uint8_t((v + 1 + (v >> 8)) >> 8); };
      for (int n = x1 - x0; n > 0; --n, p += 3) {
        p[0] = mix(p[0] * rest + kb);
        p[1] = mix(p[1] * rest + kg);
        p[2] = mix(p[2] * rest + kr);
      }
      continue;
    }
    for (int x = x0; x < x1; ++x, p += 3) {
      const uint64_t o = row + 3 * uint64_t(x);
      // The dot pattern: a pixel whose bytes include a multiple of 9.
      if (o % 9 != 0 && (o + 1) % 9 != 0 && (o + 2) % 9 != 0) continue;
      if (k == 255) {
        p[0] = uint8_t(b);
        p[1] = uint8_t(g);
        p[2] = uint8_t(r);
      } else {
        p[0] = MixByCoverage(p[0], b, k);
        p[1] = MixByCoverage(p[1], g, k);
        p[2] = MixByCoverage(p[2], r, k);
      }
    }
  }
}

}  // namespace zel
