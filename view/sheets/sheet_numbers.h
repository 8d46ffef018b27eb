// Numbers as the sheets' fields show and take them: independent of the C
// locale (the toolkit sets it from the desktop), a leading number read the
// way a "%f" scan reads it, and lengths shown in a measurement unit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zel {

// How one measurement unit shows lengths: tenths of a millimetre per unit,
// digits after the point and the label ("mm").
struct UnitScale {
  float factor = 10.0f;
  int decimals = 1;
  std::u16string label = u"mm";
};

// The number at the start of text (after blanks), as a "%f" scan takes it;
// none when the text does not start with one. Trailing text is ignored.
std::optional<double> ScanNumber(std::u16string_view text);
// A whole number and nothing else (blanks around it allowed): "12.7" and
// "1e9" do not read. Values beyond the int range clamp to it.
std::optional<int> ScanInteger(std::u16string_view text);
// A finite number with the given digits after the point ("%.*f").
std::u16string FormatFixed(double value, int decimals);
std::u16string FormatInteger(long long value);

}  // namespace zel
