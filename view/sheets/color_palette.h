// The colour page's palettes: the fixed default palette, the user's custom
// palette kept in "custom.pal" (40 little-endian colour words, 160 bytes),
// and the spectrum strip the page picks colours from.
#pragma once

#include <array>
#include <string>

#include "model/color.h"

namespace zel {

inline constexpr int kPaletteColumns = 10;
inline constexpr int kPaletteRows = 4;
inline constexpr int kPaletteCells = kPaletteColumns * kPaletteRows;
inline constexpr size_t kPaletteFileBytes = kPaletteCells * 4;

using Palette = std::array<ColorRef, kPaletteCells>;

const Palette& DefaultPalette();

// The palettes as they live for the program's run: the custom one is read
// from its file the first time a colour page opens.
struct ColorPalettes {
  Palette custom{};
  bool loaded = false;
  bool showCustom = false;  // the palette choice
  bool modified = false;    // custom changed since it was read or saved

  const Palette& shown() const { return showCustom ? custom : DefaultPalette(); }
  // Reads path once: a grey ramp and white when the file does not open, the
  // default palette reversed when it holds fewer than 160 bytes.
  void LoadOnce(const std::string& path);
  // Replaces path safely with the 160 bytes; false, the old file intact,
  // when it cannot be written.
  bool Save(const std::string& path);
};

// The spectrum strip: 186 x 17 pixels, a "none" cell of 17 x 16 at its left
// (white with a red diagonal), then hues from red round to red, light at
// the top and dark at the bottom.
inline constexpr int kSpectrumWidth = 186;
inline constexpr int kSpectrumHeight = 17;
inline constexpr int kSpectrumNoneWidth = 17;
inline constexpr int kSpectrumNoneHeight = 16;
ColorRef SpectrumPixel(int x, int y);
// What a tap at (x, y) of the strip picks: none inside the "none" cell,
// a colour more than 18 pixels from the left, nothing in between.
enum class SpectrumPick { kNothing, kNone, kColor };
SpectrumPick PickFromSpectrum(int x, int y, ColorRef& color);

}  // namespace zel
