/*
 * Builds the 256-entry colour index table once, on first use, and maps in both directions.
 * AciColor looks up an index, and NearestAci searches the same table for the closest colour.
 * UnitFactor reads a separate fixed table of scale factors by code.
 */
#include "interchange/dxf/dxf_palette.h"

#include <array>
#include <cmath>

namespace zel {

namespace {

// Indices 10 ... 249 are 24 hues 15 degrees apart, each in ten shades: five
// brightness steps, each full and pale (the other components raised to two
// thirds of the brightness).
ColorRef HueShade(int index) {
  // Traced for index 21: hue 1, shade 1, v = 0xFF, low = 255 * 170 / 255 = 170, sector 0 with f =
  // 0.25. So up = 170 + floor(0.25 * 85) = 191, and the colour is (255, 191, 170).
  static constexpr int kBright[5] = {0xFF, 0xBD, 0x81, 0x68, 0x4F};
  const int hue = (index - 10) / 10;
  const int shade = (index - 10) % 10;
  const int v = kBright[shade / 2];
  const int low = shade % 2 ? v * 0xAA / 0xFF : 0;
  // The hue on the RGB cube: six sectors of four steps, red first.
  const int sector = hue / 4;
  const double f = (hue % 4) / 4.0;
  // Spreads share over the span from low to v, rounding down, so a share of 0 gives low and a
  // share of 1 gives v.
  auto mix = [&](double share) { return low + int(std::floor(share * (v - low))); };
  const int up = mix(f), down = mix(1.0 - f);
  switch (sector) {
    case 0: return MakeColor(v, up, low);
    case 1: return MakeColor(down, v, low);
    case 2: return MakeColor(low, v, up);
    case 3: return MakeColor(low, down, v);
    case 4: return MakeColor(up, low, v);
    default: return MakeColor(v, low, down);
  }
}

std::array<ColorRef, 256> BuildPalette() {
  std::array<ColorRef, 256> p{};
  static constexpr ColorRef kFirst[10] = {
      MakeColor(0, 0, 0),       MakeColor(255, 0, 0),   MakeColor(255, 255, 0), MakeColor(0, 255, 0),
      MakeColor(0, 255, 255),   MakeColor(0, 0, 255),   MakeColor(255, 0, 255), MakeColor(255, 255, 255),
      MakeColor(0x41, 0x41, 0x41), MakeColor(0x80, 0x80, 0x80)};
  // Indices 0 to 9 come from a fixed list, 10 to 249 from HueShade, and 250 to 255 are greys with
  // equal components.
  for (int i = 0; i < 10; ++i) p[size_t(i)] = kFirst[i];
  for (int i = 10; i < 250; ++i) p[size_t(i)] = HueShade(i);
  static constexpr int kGreys[6] = {0x33, 0x50, 0x69, 0x82, 0xBE, 0xFF};
  for (int i = 0; i < 6; ++i) p[size_t(250 + i)] = MakeColor(kGreys[i], kGreys[i], kGreys[i]);
  return p;
}

const std::array<ColorRef, 256>& Palette() {
  // A function-local static is built on the first call only; every later call returns the same
  // table.
  static const std::array<ColorRef, 256> palette = BuildPalette();
  return palette;
}

int Distance(ColorRef a, ColorRef b) {
  const int dr = RedOf(a) - RedOf(b), dg = GreenOf(a) - GreenOf(b), db = BlueOf(a) - BlueOf(b);
  return dr * dr + dg * dg + db * db;
}

}  // namespace

// Indices outside 0 to 255 return 0 instead of reading past the table.
ColorRef AciColor(int index) { return index >= 0 && index < 256 ? Palette()[size_t(index)] : 0; }

int NearestAci(ColorRef c) {
  c &= 0xFFFFFF;
  int best = 7;
  // Index 7 starts as the candidate, at the distance of the nearer of 0 and 0xFFFFFF, and the
  // search stops early on an exact match. For c = 0 the starting distance is 0, so the loop never
  // runs and 7 is returned.
  int bestDistance = std::min(Distance(c, 0), Distance(c, 0xFFFFFF));
  for (int i = 1; i < 256 && bestDistance > 0; ++i) {
    if (i == 7) continue;
    const int d = Distance(c, Palette()[size_t(i)]);
    // Indices rise, so a tie can only replace the starting 7 with a lower index; later ties keep
    // the earlier index.
    if (d < bestDistance || (d == bestDistance && i < best)) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

bool UnitFactor(int code, double* factor) {
  static constexpr float kFactors[21] = {10.0f,       254.0f,      3048.0f,      16093440.0f, 10.0f,
                                         100.0f,      10000.0f,    1e7f,         0.000254f,   0.254f,
                                         9144.0f,     1e-6f,       1e-5f,        0.01f,       1000.0f,
                                         100000.0f,   1e6f,        1e13f,        1.4959856e15f,
                                         9.4605288e19f, 3.0856779e20f};
  // Codes outside 0 to 20 return false and leave *factor untouched; code 1, for example, gives
  // 254. The float table is widened to double, so its large entries carry only float precision.
  if (code < 0 || code > 20) return false;
  *factor = kFactors[code];
  return true;
}

}  // namespace zel
