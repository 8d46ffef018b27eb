/*
 * Provides the colour page's palettes and its spectrum strip. LoadOnce fills the custom palette
 * from its file at most once per run, and Save writes it back through SafeSave as 40 little-endian
 * words. SpectrumPixel computes each pixel of the strip, and PickFromSpectrum turns a tap into a
 * "none" pick, a colour pick or nothing.
 */
#include "view/sheets/color_palette.h"

#include <cstdio>
#include <fstream>

#include "interchange/safe_save.h"
#include "model/geometry.h"

namespace zel {

const Palette& DefaultPalette() {
  static const Palette kDefault = {
      0x000000, 0x2A2AA5, 0x404000, 0x005500, 0x5E0000, 0x8B0000, 0x82004B, 0x282828, 0x00008B, 0x2068FF,
      0x008B8B, 0x009300, 0x8E8E38, 0xFF0000, 0xC07B7B, 0x666666, 0x0000FF, 0x5BADFF, 0x32CD32, 0x71B33C,
      0xD4FF7F, 0xC09E7D, 0x800080, 0x7F7F7F, 0xCBC0FF, 0x00D7FF, 0x00FFFF, 0x00FF00, 0xD0E040, 0xFFFFC0,
      0x480048, 0xC0C0C0, 0xE1E4FF, 0x8CB4D2, 0xE0FFFF, 0x98FB98, 0xEEEEAF, 0x8B8368, 0xFAE6E6, 0xFFFFFF};
  return kDefault;
}

void ColorPalettes::LoadOnce(const std::string& path) {
  if (loaded) return;
  loaded = true;
  modified = false;
  for (int i = 0; i < kPaletteCells; ++i) {
    if (i < 9) {
      // The first nine cells form a grey ramp from 255 (i = 0) through 223 (i = 1) down to 0 (i =
      // 8).
      const int v = RoundToInt((8 - i) * 31.875);
      custom[i] = MakeColor(v, v, v);
    } else {
      custom[i] = 0xFFFFFF;
    }
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  unsigned char bytes[kPaletteFileBytes];
  in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  // A short file is ignored in favour of the default palette in reverse order.
  if (static_cast<size_t>(in.gcount()) < kPaletteFileBytes) {
    const Palette& d = DefaultPalette();
    for (int i = 0; i < kPaletteCells; ++i) custom[i] = d[kPaletteCells - 1 - i];
    return;
  }
  for (int i = 0; i < kPaletteCells; ++i) {
    const unsigned char* b = bytes + 4 * i;
    // Byte 0 is the lowest byte of each word.
    custom[i] = ColorRef(b[0]) | (ColorRef(b[1]) << 8) | (ColorRef(b[2]) << 16) | (ColorRef(b[3]) << 24);
  }
}

bool ColorPalettes::Save(const std::string& path) {
  unsigned char bytes[kPaletteFileBytes];
  for (int i = 0; i < kPaletteCells; ++i)
    for (int k = 0; k < 4; ++k) bytes[4 * i + k] = static_cast<unsigned char>(custom[i] >> (8 * k));
  const bool ok = SafeSave(path, [&](const std::string& temp) {
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool written = std::fwrite(bytes, 1, sizeof bytes, f) == sizeof bytes;
    // Flush and close failures count as write failures, so a partly written temp file is reported
    // as an error.
    written = std::fflush(f) == 0 && written;
    return std::fclose(f) == 0 && written;
  });
  // The modified flag is cleared only after a successful save.
  if (ok) modified = false;
  return ok;
}

ColorRef SpectrumPixel(int x, int y) {
  if (x < kSpectrumNoneWidth) {
    if (y >= kSpectrumNoneHeight) return 0xFFFFFF;
    // The red diagonal from the bottom-left to the top-right corner.
    const int d = (kSpectrumNoneHeight - 1 - y) - x * (kSpectrumNoneHeight - 1) / (kSpectrumNoneWidth - 1);
    return d >= -1 && d <= 1 ? MakeColor(255, 0, 0) : 0xFFFFFF;
  }
  // span is 168, so x = 17 gives hue 60 and x = 185 gives 420, wrapped to 60, while x = 101 gives
  // 240.
  const int span = kSpectrumWidth - kSpectrumNoneWidth - 1;
  const double share = double(x - kSpectrumNoneWidth) / span;
  // Hue 60 is red in the colour conversion; light at the top, dark below.
  const double hue = 60.0 + share * 360.0;
  // Lightness runs from 0.85 at y = 0 down to 0.15 at y = 16.
  const double light = 0.85 - 0.7 * double(y) / (kSpectrumHeight - 1);
  return HslToRgb(hue > 360.0 ? hue - 360.0 : hue, 1.0, light);
}

SpectrumPick PickFromSpectrum(int x, int y, ColorRef& color) {
  if (x < 0 || y < 0 || x >= kSpectrumWidth || y >= kSpectrumHeight) return SpectrumPick::kNothing;
  if (x < kSpectrumNoneWidth && y < kSpectrumNoneHeight) return SpectrumPick::kNone;
  // This covers the gap columns and the row under the "none" cell (x below 17, y = 16).
  if (x <= 18) return SpectrumPick::kNothing;
  color = SpectrumPixel(x, y);
  return SpectrumPick::kColor;
}

}  // namespace zel
