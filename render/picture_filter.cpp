#include "render/picture_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/coverage_blend.h"
#include "render/scaled_copy.h"

namespace zel {

namespace {

// Where one destination column or row samples the picture: the two source
// pixels, the weight of the second (0..256), and how much of the
// destination pixel the picture covers (0..1).
struct Tap {
  int a = 0;
  int b = 0;
  int weight = 0;
  double cover = 0.0;
};

// Taps for destination pixels first .. end - 1 along one axis where the
// picture of n source pixels spans p0 .. p1 (p1 < p0 mirrored).
std::vector<Tap> Taps(int64_t first, int64_t end, double p0, double p1, int n) {
  std::vector<Tap> taps;
  const double lo = std::min(p0, p1), hi = std::max(p0, p1);
  for (int64_t i = first; i < end; ++i) {
    Tap t;
    t.cover = std::clamp(std::min(hi, double(i) + 1) - std::max(lo, double(i)), 0.0, 1.0);
    const double s = std::clamp((double(i) + 0.5 - p0) / (p1 - p0) * n - 0.5, 0.0, double(n - 1));
    const double f = std::floor(s);
    t.a = int(f);
    t.b = std::min(t.a + 1, n - 1);
    t.weight = int(std::lround((s - f) * 256.0));
    taps.push_back(t);
  }
  return taps;
}

}  // namespace

void DrawPictureBilinear(DibImage& target, const IntRect& clip, const DibImage& src, double x0, double y0, double x1,
                         double y1) {
  if (target.header.bitCount != 24 || !target.IsDrawable() || !src.IsDrawable()) return;
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
  if (x0 == x1 || y0 == y1) return;
  const int sw = src.header.width;
  const int sh = src.header.height < 0 ? -src.header.height : src.header.height;
  // Pictures of other depths are read through a 24-bit copy of their own size.
  std::unique_ptr<DibImage> converted;
  const DibImage* pic = &src;
  if (src.header.bitCount != 24 || src.header.compression != kBiRgb) {
    converted = ScaledCopy(&src, sw, sh, false);
    if (!converted) return;
    pic = converted.get();
  }
  const int tw = target.header.width;
  const int th = target.header.height < 0 ? -target.header.height : target.header.height;
  const double left = std::max<double>({double(clip.left), 0.0, std::floor(std::min(x0, x1))});
  const double right = std::min<double>({double(clip.right), double(tw), std::ceil(std::max(x0, x1))});
  const double top = std::max<double>({double(clip.top), 0.0, std::floor(std::min(y0, y1))});
  const double bottom = std::min<double>({double(clip.bottom), double(th), std::ceil(std::max(y0, y1))});
  if (!(left < right) || !(top < bottom)) return;
  const std::vector<Tap> cols = Taps(int64_t(left), int64_t(right), x0, x1, sw);
  const std::vector<Tap> rows = Taps(int64_t(top), int64_t(bottom), y0, y1, sh);
  for (size_t j = 0; j < rows.size(); ++j) {
    const Tap& ty = rows[j];
    const uint8_t* ra = pic->bits.data() + pic->RowOffsetFromTop(ty.a);
    const uint8_t* rb = pic->bits.data() + pic->RowOffsetFromTop(ty.b);
    uint8_t* out = target.bits.data() + target.RowOffsetFromTop(int(top) + int(j)) + 3 * uint64_t(left);
    for (size_t i = 0; i < cols.size(); ++i, out += 3) {
      const Tap& tx = cols[i];
      const unsigned k = unsigned(std::lround(tx.cover * ty.cover * 255.0));
      if (k == 0) continue;
      const unsigned wx = unsigned(tx.weight), wy = unsigned(ty.weight);
      for (int c = 0; c < 3; ++c) {
        const unsigned upper = ra[3 * tx.a + c] * (256 - wx) + ra[3 * tx.b + c] * wx;
        const unsigned lower = rb[3 * tx.a + c] * (256 - wx) + rb[3 * tx.b + c] * wx;
        const unsigned v = (upper * (256 - wy) + lower * wy + 32768) >> 16;
        out[c] = uint8_t(k == 255 ? v : MixByCoverage(out[c], v, k));
      }
    }
  }
}

}  // namespace zel
