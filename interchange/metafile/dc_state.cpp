#include "interchange/metafile/dc_state.h"

#include <algorithm>
#include <cmath>

namespace zel::metafile {

namespace {

// mm/10 per logical unit of the fixed map modes.
double MetricUnit(int mode) {
  switch (mode) {
    case kMapLoMetric: return 1.0;
    case kMapHiMetric: return 0.1;
    case kMapLoEnglish: return 2.54;
    case kMapHiEnglish: return 0.254;
    case kMapTwips: return 254.0 / 1440.0;
    default: return 0.0;
  }
}

double Ratio(double num, double den) { return den == 0.0 ? 1.0 : num / den; }

}  // namespace

WorldTransform WorldTransform::Then(const WorldTransform& n) const {
  WorldTransform r;
  r.m11 = m11 * n.m11 + m12 * n.m21;
  r.m12 = m11 * n.m12 + m12 * n.m22;
  r.m21 = m21 * n.m11 + m22 * n.m21;
  r.m22 = m21 * n.m12 + m22 * n.m22;
  r.dx = dx * n.m11 + dy * n.m21 + n.dx;
  r.dy = dx * n.m12 + dy * n.m22 + n.dy;
  return r;
}

PointD PageMapping::Scale() const {
  const double metric = MetricUnit(mode);
  if (metric > 0.0) {
    // Fixed units with y growing upwards.
    const double s = deviceUnit > 0.0 ? metric / deviceUnit : 1.0;
    return {s, -s};
  }
  if (mode == kMapIsotropic || mode == kMapAnisotropic) {
    PointD s{Ratio(viewportExt.x, windowExt.x), Ratio(viewportExt.y, windowExt.y)};
    if (mode == kMapIsotropic) {
      // Both axes take the smaller magnitude, each keeping its sign.
      const double m = std::min(std::fabs(s.x), std::fabs(s.y));
      s = {std::copysign(m, s.x), std::copysign(m, s.y)};
    }
    return s;
  }
  return {1.0, 1.0};
}

PointD PageMapping::ToModel(PointD p) const {
  const PointD s = Scale();
  return {((p.x - windowOrg.x) * s.x + viewportOrg.x) * deviceUnit,
          ((p.y - windowOrg.y) * s.y + viewportOrg.y) * deviceUnit};
}

PointD DcState::LengthScale() const {
  // A unit vector through the world transform and the page mapping.
  const PointD s = mapping.Scale();
  const double wx = std::hypot(world.m11, world.m12);
  const double wy = std::hypot(world.m21, world.m22);
  return {std::fabs(s.x) * wx * mapping.deviceUnit, std::fabs(s.y) * wy * mapping.deviceUnit};
}

}  // namespace zel::metafile
