// The emulated device context of the metafile readers: drawing objects,
// colours, text alignment and the coordinate mapping from a record's
// logical units to the drawing's tenths of a millimetre.
#pragma once

#include <cstdint>
#include <string>

#include "model/color.h"
#include "model/geometry.h"

namespace zel::metafile {

struct PointD {
  double x = 0.0;
  double y = 0.0;
};

// Map modes of both metafile kinds.
enum MapMode : int {
  kMapText = 1,
  kMapLoMetric = 2,
  kMapHiMetric = 3,
  kMapLoEnglish = 4,
  kMapHiEnglish = 5,
  kMapTwips = 6,
  kMapIsotropic = 7,
  kMapAnisotropic = 8,
};

// Text alignment flags.
inline constexpr uint32_t kAlignFlagRight = 2;
inline constexpr uint32_t kAlignFlagCenter = 6;
inline constexpr uint32_t kAlignFlagBottom = 8;
inline constexpr uint32_t kAlignFlagBaseline = 24;

struct PenState {
  int32_t style = 0;      // kPenSolid or kPenNull after reading
  double width = 0.0;     // logical units; 0 is the thinnest line
  ColorRef color = 0;
};

struct BrushState {
  int32_t style = 1;      // kBrushNull until a brush is selected
  ColorRef color = 0xFFFFFF;
};

struct FontState {
  std::u16string face;    // as the file names it, at most 32 characters
  double height = 16.0;   // logical units; negative: character height, positive: cell height
  int32_t escapement = 0; // tenths of a degree, counter-clockwise
  int32_t weight = 400;
  bool italic = false;
  bool underline = false;
  uint8_t charset = 0;
};

// The world transform of enhanced metafiles: x' = x m11 + y m21 + dx,
// y' = x m12 + y m22 + dy.
struct WorldTransform {
  double m11 = 1.0, m12 = 0.0, m21 = 0.0, m22 = 1.0, dx = 0.0, dy = 0.0;
  PointD Apply(PointD p) const { return {p.x * m11 + p.y * m21 + dx, p.x * m12 + p.y * m22 + dy}; }
  // This transform followed by next.
  WorldTransform Then(const WorldTransform& next) const;
};

// Window and viewport: page space to device units, then device units to
// tenths of a millimetre.
struct PageMapping {
  int mode = kMapText;
  PointD windowOrg, windowExt{1.0, 1.0};
  PointD viewportOrg, viewportExt{1.0, 1.0};
  double deviceUnit = 1.0;  // mm/10 per device unit

  // Device units per page unit on each axis, signed (negative when the
  // axis is flipped).
  PointD Scale() const;
  PointD ToModel(PointD page) const;
};

struct DcState {
  PenState pen;
  BrushState brush;
  FontState font;
  ColorRef textColor = 0;
  uint32_t textAlign = 0;
  bool arcClockwise = false;
  PageMapping mapping;
  WorldTransform world;
  PointD position;  // current position, logical units

  PointD ToModel(PointD logical) const { return mapping.ToModel(world.Apply(logical)); }
  // mm/10 per logical unit along x and y (magnitudes), for widths and heights.
  PointD LengthScale() const;
};

}  // namespace zel::metafile
