// Pieces of the Illustrator text format shared by the writer and the reader:
// numbers, colours and font names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/color.h"

namespace zel {

// Points per mm/10 when writing and mm/10 per point when reading: the
// single-precision constants files were always written with.
inline constexpr float kAiPointsPerUnit = 0.28346518f;
inline constexpr float kAiUnitsPerPoint = 3.52777f;

// Appends v with exactly four digits after the point ("1.5000", "-2.0000").
void AppendAiNumber(std::string& s, double v);
// Appends printf-like "%.Nf" without the user's locale.
void AppendAiFixed(std::string& s, double v, int decimals);
// Appends "R G B" with each component scaled to 0..1.
void AppendAiColor(std::string& s, ColorRef c);

// The font name of the writer's font line for a face and style bits (bold
// 1, italic 2): the PostScript name with a style suffix, "Arial-BoldMT".
std::string AiFontName(std::u16string_view face, uint32_t styleBits);

// Text inside "( )": the low byte of each code unit, with "(", ")" and "\"
// escaped and control bytes as three-digit octal escapes, so any text reads
// back as it was written.
void AppendAiString(std::string& s, std::u16string_view text);

}  // namespace zel
