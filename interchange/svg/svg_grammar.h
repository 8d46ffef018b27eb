// The small grammars of SVG attribute values, as cursor functions over a
// string_view: each returns true and advances the cursor past what it read,
// or returns false and leaves the cursor where it was.
#pragma once

#include <string_view>
#include <vector>

#include "interchange/svg/svg_affine.h"
#include "model/color.h"

namespace zel::svg {

// Spaces, tabs, carriage returns and line feeds.
bool IsSvgSpace(char c);
void SkipSpaces(std::string_view& s);
// Spaces with at most one comma among them.
void SkipCommaSpaces(std::string_view& s);

// A number as SVG writes them: an optional sign, digits with an optional
// fraction, an optional exponent. A second point starts the next number, so
// "1e-3.5.5" is the three numbers 1e-3, .5 and .5. Values beyond the range
// of a float are refused.
bool ParseNumber(std::string_view& s, double& out);
// An arc flag: one "0" or "1", which may touch the next number ("a1 1 0 01 5 5").
bool ParseFlag(std::string_view& s, bool& out);
// Numbers separated by spaces and commas, up to the end of s; false on
// anything else (what came before stays in out).
bool ParseNumberList(std::string_view s, std::vector<double>& out);

// Units of a length, as the factor to user units (96 per inch).
struct LengthContext {
  double fontSize = 16.0;   // for "em"
  double percentBase = 0.0; // for "%": the viewport's width, height or diagonal
};
// A number with an optional unit (px, pt, pc, mm, cm, in, em, ex, %), in
// user units. Anything after the unit fails.
bool ParseLength(std::string_view s, double& out, const LengthContext& context = {});
// The same in millimetres, for the page size.
bool ParseLengthMm(std::string_view s, double& out);

// A transform list ("translate(10) rotate(30 5 5), scale(2)"), applied right
// to left as the standard says. False, with m untouched, for a list that
// does not parse: such a transform is ignored as a whole.
bool ParseTransformList(std::string_view s, Affine& m);

// Colours: "#rgb", "#rrggbb", "rgb(r, g, b)" with numbers or percentages,
// and the common colour keywords (case-insensitive).
bool ParseColor(std::string_view s, ColorRef& out);

// s without spaces at either end.
std::string_view Trim(std::string_view s);

}  // namespace zel::svg
