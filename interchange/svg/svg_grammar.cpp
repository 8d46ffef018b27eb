/*
 * Cursor readers for the small grammars of SVG attribute values: numbers, arc flags, number lists,
 * lengths with units, transform lists and colours. ParseNumber is the base that the others build
 * on. The readers move the cursor only after a whole token has been read; ParseTransformItem, for
 * example, works on a copy and writes it back only on success. SkipSpaces and SkipCommaSpaces
 * separate tokens, and colours come from hex digits, rgb() or a keyword table matched without
 * regard to case.
 */
#include "interchange/svg/svg_grammar.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace zel::svg {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ASCII only and independent of the locale, so keyword and "rgb(" matching gives the same result
// everywhere.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Reads "name(" and the numbers up to ")" of one transform.
bool ParseTransformItem(std::string_view& s, Affine& item) {
  std::string_view t = s;
  size_t n = 0;
  while (n < t.size() && ((t[n] >= 'a' && t[n] <= 'z') || (t[n] >= 'A' && t[n] <= 'Z'))) ++n;
  const std::string_view name = t.substr(0, n);
  t.remove_prefix(n);
  SkipSpaces(t);
  if (t.empty() || t[0] != '(') return false;
  t.remove_prefix(1);
  // At most six numbers: a seventh fails at the count == 6 test before it is read.
  double v[6];
  int count = 0;
  SkipSpaces(t);
  while (!t.empty() && t[0] != ')') {
    if (count == 6 || !ParseNumber(t, v[count])) return false;
    ++count;
    SkipCommaSpaces(t);
  }
  // The input ended before a closing parenthesis.
  if (t.empty()) return false;
  t.remove_prefix(1);
  // Each function accepts only the argument counts tested here; rotate with two numbers, for
  // example, fails the whole item.
  if (name == "matrix" && count == 6) {
    item = {v[0], v[1], v[2], v[3], v[4], v[5]};
  } else if (name == "translate" && (count == 1 || count == 2)) {
    // translate(10) means translate(10, 0), while scale(2) below scales both axes by 2.
    item = Affine::Translate(v[0], count == 2 ? v[1] : 0.0);
  } else if (name == "scale" && (count == 1 || count == 2)) {
    item = Affine::Scale(v[0], count == 2 ? v[1] : v[0]);
  } else if (name == "rotate" && (count == 1 || count == 3)) {
    item = Affine::Rotate(v[0]);
    // rotate(a cx cy) is built as translate back, rotate, then translate the centre to the origin;
    // the rightmost factor is applied to a point first.
    if (count == 3) item = Affine::Translate(v[1], v[2]) * item * Affine::Translate(-v[1], -v[2]);
  } else if (name == "skewX" && count == 1) {
    item = Affine::SkewX(v[0]);
  } else if (name == "skewY" && count == 1) {
    item = Affine::SkewY(v[0]);
  } else {
    return false;
  }
  // The caller's cursor moves only here, after the item parsed completely.
  s = t;
  return true;
}

struct NamedColor {
  const char* name;
  ColorRef color;
};

// ParseColor searches this table in order and the first equal name wins; spelling variants are
// separate entries.
constexpr NamedColor kNamedColors[] = {
    {"black", MakeColor(0, 0, 0)},          {"silver", MakeColor(192, 192, 192)},
    {"gray", MakeColor(128, 128, 128)},     {"grey", MakeColor(128, 128, 128)},
    {"white", MakeColor(255, 255, 255)},    {"maroon", MakeColor(128, 0, 0)},
    {"red", MakeColor(255, 0, 0)},          {"purple", MakeColor(128, 0, 128)},
    {"fuchsia", MakeColor(255, 0, 255)},    {"magenta", MakeColor(255, 0, 255)},
    {"green", MakeColor(0, 128, 0)},        {"lime", MakeColor(0, 255, 0)},
    {"olive", MakeColor(128, 128, 0)},      {"yellow", MakeColor(255, 255, 0)},
    {"navy", MakeColor(0, 0, 128)},         {"blue", MakeColor(0, 0, 255)},
    {"teal", MakeColor(0, 128, 128)},       {"aqua", MakeColor(0, 255, 255)},
    {"cyan", MakeColor(0, 255, 255)},       {"orange", MakeColor(255, 165, 0)},
    {"darkgray", MakeColor(169, 169, 169)}, {"darkgrey", MakeColor(169, 169, 169)},
    {"lightgray", MakeColor(211, 211, 211)}, {"lightgrey", MakeColor(211, 211, 211)},
    {"dimgray", MakeColor(105, 105, 105)},  {"dimgrey", MakeColor(105, 105, 105)},
    {"brown", MakeColor(165, 42, 42)},      {"pink", MakeColor(255, 192, 203)},
    {"gold", MakeColor(255, 215, 0)},       {"darkred", MakeColor(139, 0, 0)},
    {"darkgreen", MakeColor(0, 100, 0)},    {"darkblue", MakeColor(0, 0, 139)},
    {"lightblue", MakeColor(173, 216, 230)}, {"lightgreen", MakeColor(144, 238, 144)},
    {"skyblue", MakeColor(135, 206, 235)},  {"steelblue", MakeColor(70, 130, 180)},
    {"violet", MakeColor(238, 130, 238)},   {"indigo", MakeColor(75, 0, 130)},
    {"crimson", MakeColor(220, 20, 60)},    {"coral", MakeColor(255, 127, 80)},
    {"salmon", MakeColor(250, 128, 114)},   {"tomato", MakeColor(255, 99, 71)},
    {"khaki", MakeColor(240, 230, 140)},    {"beige", MakeColor(245, 245, 220)},
    {"tan", MakeColor(210, 180, 140)},      {"chocolate", MakeColor(210, 105, 30)},
    {"darkorange", MakeColor(255, 140, 0)}, {"orangered", MakeColor(255, 69, 0)},
    {"turquoise", MakeColor(64, 224, 208)}, {"darkcyan", MakeColor(0, 139, 139)},
    {"royalblue", MakeColor(65, 105, 225)}, {"slategray", MakeColor(112, 128, 144)},
    {"slategrey", MakeColor(112, 128, 144)}, {"ivory", MakeColor(255, 255, 240)},
    {"whitesmoke", MakeColor(245, 245, 245)}, {"gainsboro", MakeColor(220, 220, 220)},
};

// Returns -1 for a character that is not a hex digit, which ParseColor uses to reject the colour.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// One component of rgb(): a number 0..255 or a percentage, clamped.
bool ParseRgbComponent(std::string_view& s, int& out) {
  double v;
  if (!ParseNumber(s, v)) return false;
  if (!s.empty() && s[0] == '%') {
    s.remove_prefix(1);
    // A percentage is scaled to 0..255: 50% gives 127.5, which rounds to 128.
    v = v * 255.0 / 100.0;
  }
  // Clamped before rounding, so 300 gives 255 and -5 gives 0.
  out = int(std::lround(std::fmin(255.0, std::fmax(0.0, v))));
  return true;
}

}  // namespace

bool IsSvgSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void SkipSpaces(std::string_view& s) {
  while (!s.empty() && IsSvgSpace(s[0])) s.remove_prefix(1);
}

void SkipCommaSpaces(std::string_view& s) {
  SkipSpaces(s);
  // Only one comma is taken, so in "1,,2" the second comma is left and the next number read fails
  // there.
  if (!s.empty() && s[0] == ',') {
    s.remove_prefix(1);
    SkipSpaces(s);
  }
}

std::string_view Trim(std::string_view s) {
  SkipSpaces(s);
  while (!s.empty() && IsSvgSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool ParseNumber(std::string_view& s, double& out) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const size_t mantissa = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  // Digits may come before the point, after it, or both: "5." and ".5" are numbers, "." is not.
  bool digits = i > mantissa;
  if (i < s.size() && s[i] == '.') {
    const size_t fraction = ++i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i == fraction && !digits) return false;  // "." alone
    digits = true;
  }
  if (!digits) return false;
  // An exponent only when digits follow: "2em" is 2 and a unit.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    // The exponent is taken only when a digit follows "e" and an optional sign: "1e-3" reads
    // whole, while "2e" reads 2 and leaves "e".
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      i = j;
    }
  }
  // from_chars takes no leading plus.
  const size_t start = s[0] == '+' ? 1 : 0;
  double v = 0.0;
  const auto r = std::from_chars(s.data() + start, s.data() + i, v);
  // Fails unless from_chars consumed exactly the scanned text and the value is finite and within
  // float range, so "1e400" and "4e38" are refused and the cursor stays put.
  if (r.ec != std::errc() || r.ptr != s.data() + i || !std::isfinite(v) || std::fabs(v) > 3.0e38) return false;
  out = v;
  s.remove_prefix(i);
  return true;
}

bool ParseFlag(std::string_view& s, bool& out) {
  // A flag is always one character, so "01" reads as the two flags 0 and 1.
  if (s.empty() || (s[0] != '0' && s[0] != '1')) return false;
  out = s[0] == '1';
  s.remove_prefix(1);
  return true;
}

// s is taken by value, so the caller's text does not move; an empty or all-space s returns true
// and adds nothing.
bool ParseNumberList(std::string_view s, std::vector<double>& out) {
  SkipSpaces(s);
  while (!s.empty()) {
    double v;
    if (!ParseNumber(s, v)) return false;
    out.push_back(v);
    SkipCommaSpaces(s);
  }
  return true;
}

bool ParseLength(std::string_view s, double& out, const LengthContext& context) {
  // Only the ends are trimmed: " 5mm " reads, but in "5 mm" the unit is " mm" and the length
  // fails.
  s = Trim(s);
  double v;
  if (!ParseNumber(s, v)) return false;
  const std::string_view unit = s;
  double factor = 1.0;
  // Factors convert to user units at 96 per inch: "12pt" gives 12 × 96/72 = 16.
  if (unit.empty() || unit == "px") factor = 1.0;
  else if (unit == "pt") factor = 96.0 / 72.0;
  else if (unit == "pc") factor = 16.0;
  else if (unit == "mm") factor = 96.0 / 25.4;
  else if (unit == "cm") factor = 96.0 / 2.54;
  else if (unit == "in") factor = 96.0;
  else if (unit == "em") factor = context.fontSize;
  else if (unit == "ex") factor = context.fontSize * 0.5;
  else if (unit == "%") factor = context.percentBase / 100.0;
  else return false;
  out = v * factor;
  // Fails when a huge number times the factor overflows to infinity.
  return std::isfinite(out);
}

bool ParseLengthMm(std::string_view s, double& out) {
  // Read with the default context, so "em" counts 16 and "%" gives 0; "96" (pixels) gives 25.4 mm.
  if (!ParseLength(s, out)) return false;
  out *= 25.4 / 96.0;
  return true;
}

bool ParseTransformList(std::string_view s, Affine& m) {
  Affine result;
  SkipSpaces(s);
  while (!s.empty()) {
    Affine item;
    if (!ParseTransformItem(s, item)) return false;
    // The first item of the list becomes the outermost factor: in "translate(10) scale(2)" a point
    // is scaled first, then translated.
    result = result * item;
    SkipCommaSpaces(s);
  }
  // m is written only after the whole list parsed, so a bad item anywhere leaves it as it was.
  m = result;
  return true;
}

bool ParseColor(std::string_view s, ColorRef& out) {
  s = Trim(s);
  if (s.empty()) return false;
  if (s[0] == '#') {
    s.remove_prefix(1);
    int h[6];
    // Converts up to the first six characters; strings of any length other than 3 or 6 fail at the
    // size checks below.
    for (size_t i = 0; i < s.size() && i < 6; ++i) {
      if ((h[i] = HexValue(s[i])) < 0) return false;
    }
    if (s.size() == 3) {
      // "#rgb" repeats each digit: ×17 turns f into 255 and 8 into 136.
      out = MakeColor(h[0] * 17, h[1] * 17, h[2] * 17);
      return true;
    }
    if (s.size() == 6) {
      out = MakeColor(h[0] * 16 + h[1], h[2] * 16 + h[3], h[4] * 16 + h[5]);
      return true;
    }
    return false;
  }
  // The size test makes sure at least one character follows "rgb(", which is matched without
  // regard to case.
  if (s.size() > 4 && EqualsNoCase(s.substr(0, 4), "rgb(")) {
    s.remove_prefix(4);
    int c[3];
    SkipSpaces(s);
    for (int i = 0; i < 3; ++i) {
      if (!ParseRgbComponent(s, c[i])) return false;
      SkipCommaSpaces(s);
    }
    // After the third component only ")" may remain, so a fourth value or trailing text fails.
    if (s != ")") return false;
    out = MakeColor(c[0], c[1], c[2]);
    return true;
  }
  // Keywords match without regard to case, so "Red" and "RED" both find "red".
  for (const NamedColor& named : kNamedColors) {
    if (EqualsNoCase(s, named.name)) {
      out = named.color;
      return true;
    }
  }
  return false;
}

}  // namespace zel::svg
