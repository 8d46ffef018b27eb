/*
 * Parses SVG presentation properties into a Style. IsStyleProperty tells which names count, and
 * ApplyProperty parses one name and value into a style the caller has already copied from the
 * parent, which is why "inherit" needs no work. Paints that refer by url() are resolved through
 * context.paintServer, and problems are reported through context.note. Opacity is not inherited
 * directly: ForChild folds it into inheritedOpacity, so each child starts at opacity 1.
 */
#include "interchange/svg/svg_style.h"

#include <algorithm>
#include <cmath>

#include "interchange/svg/svg_grammar.h"

namespace zel::svg {

namespace {

// The names IsStyleProperty accepts, searched linearly. Any other name is not taken as a property.
constexpr std::string_view kProperties[] = {
    "fill", "stroke", "stroke-width", "fill-opacity", "stroke-opacity", "opacity", "fill-rule",
    "stroke-dasharray", "color", "font-family", "font-size", "font-weight", "font-style", "text-decoration",
    "text-anchor", "display", "visibility", "vector-effect", "font", "xml:space", "white-space"};

// ParseNumber consumes the number from v, so only a "%" or nothing may remain. "50%" gives 0.5 and
// "1.5" gives 1, while "0.5px" is rejected and leaves out unchanged.
bool ParseOpacity(std::string_view v, double& out) {
  v = Trim(v);
  double x;
  if (!ParseNumber(v, x)) return false;
  if (v == "%") x /= 100.0;
  else if (!v.empty()) return false;
  out = std::clamp(x, 0.0, 1.0);
  return true;
}

// "none", "currentColor", a colour, or "url(#id) [fallback]".
void ParsePaint(Paint& paint, std::string_view value, const StyleContext& context) {
  value = Trim(value);
  if (value == "none") {
    paint = Paint{true, false, 0};
    return;
  }
  if (value == "currentColor") {
    paint = Paint{false, true, 0};
    return;
  }
  // Quotes and a leading '#' are stripped before the id goes to paintServer. With "url(#g) red"
  // and no such server the fill becomes red. Without a fallback the paint is none, and without a
  // ')' the paint stays unchanged.
  if (value.substr(0, 4) == "url(") {
    const size_t close = value.find(')');
    if (close == std::string_view::npos) return;
    std::string_view ref = Trim(value.substr(4, close - 4));
    if (!ref.empty() && (ref[0] == '"' || ref[0] == '\'')) ref = ref.substr(1, ref.size() >= 2 ? ref.size() - 2 : 0);
    if (!ref.empty() && ref[0] == '#') ref.remove_prefix(1);
    ColorRef c;
    if (context.paintServer && context.paintServer(ref, &c)) {
      paint = Paint{false, false, c};
      return;
    }
    // No such server: the fallback after the reference, else nothing.
    const std::string_view fallback = Trim(value.substr(close + 1));
    if (!fallback.empty()) {
      ParsePaint(paint, fallback, context);
    } else {
      if (context.note) context.note("paint server not found; painted as none");
      paint = Paint{true, false, 0};
    }
    return;
  }
  ColorRef c;
  // An unreadable colour leaves the paint as it was, so the parent's paint stays.
  if (ParseColor(value, c)) paint = Paint{false, false, c};
}

// The first family of a list, without quotes; generic families become the
// faces they stand for on every machine.
std::string FirstFamily(std::string_view list) {
  // "'My Face', serif" gives "My Face". A generic name is mapped only when it comes first in the
  // list.
  std::string_view f = Trim(list.substr(0, list.find(',')));
  if (f.size() >= 2 && (f[0] == '"' || f[0] == '\'') && f.back() == f[0]) f = f.substr(1, f.size() - 2);
  if (f == "sans-serif") return "Arial";
  if (f == "serif") return "Times New Roman";
  if (f == "monospace") return "Courier New";
  return std::string(f);
}

bool IsBoldWeight(std::string_view v) {
  if (v == "bold" || v == "bolder") return true;
  double w;
  // v must be empty after ParseNumber: "600" is bold, "500" and "600px" are not. Any other word,
  // such as "normal", clears bold.
  return ParseNumber(v, w) && v.empty() && w >= 600;
}

}  // namespace

// Parent opacity 0.5 with inheritedOpacity 0.8 gives the child an inheritedOpacity of 0.4 and an
// opacity of 1.
Style Style::ForChild() const {
  Style child = *this;
  child.inheritedOpacity = inheritedOpacity * opacity;
  child.opacity = 1.0;
  return child;
}

bool IsStyleProperty(std::string_view name) {
  return std::find(std::begin(kProperties), std::end(kProperties), name) != std::end(kProperties);
}

void ApplyProperty(Style& s, std::string_view name, std::string_view value, const StyleContext& context) {
  value = Trim(value);
  if (value == "inherit") return;  // the style already holds the parent's
  if (name == "fill") {
    ParsePaint(s.fill, value, context);
  } else if (name == "stroke") {
    ParsePaint(s.stroke, value, context);
  } else if (name == "stroke-width") {
    double w;
    LengthContext lc;
    lc.fontSize = s.fontSize;
    lc.percentBase = context.percentBase;
    // Negative or unreadable widths keep the parent's width. The font size lets em units resolve.
    if (ParseLength(value, w, lc) && w >= 0) s.strokeWidth = w;
  } else if (name == "fill-opacity") {
    ParseOpacity(value, s.fillOpacity);
  } else if (name == "stroke-opacity") {
    ParseOpacity(value, s.strokeOpacity);
  } else if (name == "opacity") {
    ParseOpacity(value, s.opacity);
  } else if (name == "fill-rule") {
    // Any other value leaves the rule unchanged.
    if (value == "evenodd") s.evenOdd = true;
    if (value == "nonzero") s.evenOdd = false;
  } else if (name == "stroke-dasharray") {
    s.dashed = value != "none" && !value.empty();
    // A list of zeros draws a solid line.
    std::vector<double> dashes;
    // "5 0" stays dashed while "0 0" draws solid. A list that fails to parse stays dashed.
    if (s.dashed && ParseNumberList(value, dashes)) {
      s.dashed = std::any_of(dashes.begin(), dashes.end(), [](double d) { return d > 0; });
    }
  } else if (name == "color") {
    ColorRef c;
    if (ParseColor(value, c)) s.color = c;
  } else if (name == "font-family") {
    if (!value.empty()) s.fontFamily = FirstFamily(value);
  } else if (name == "font-size") {
    double v;
    LengthContext lc;
    lc.fontSize = s.fontSize;
    // Percentages refer to the parent's size: 150% of 12 gives 18.
    lc.percentBase = s.fontSize;
    if (ParseLength(value, v, lc) && v > 0) s.fontSize = v;
  } else if (name == "font-weight") {
    s.bold = IsBoldWeight(value);
  } else if (name == "font-style") {
    s.italic = value == "italic" || value == "oblique";
  } else if (name == "text-decoration") {
    s.underline = value.find("underline") != std::string_view::npos;
  } else if (name == "text-anchor") {
    if (value == "start") s.anchor = TextAnchor::kStart;
    if (value == "middle") s.anchor = TextAnchor::kMiddle;
    if (value == "end") s.anchor = TextAnchor::kEnd;
  } else if (name == "display") {
    s.display = value != "none";
  } else if (name == "visibility") {
    // Any value other than "visible", such as "hidden", hides the element.
    s.visible = value == "visible";
  } else if (name == "vector-effect") {
    s.nonScalingStroke = value == "non-scaling-stroke";
  } else if (name == "xml:space") {
    s.preserveSpace = value == "preserve";
  } else if (name == "white-space") {
    s.preserveSpace = value == "pre" || value == "pre-wrap" || value == "break-spaces";
  } else if (name == "font") {
    // The shorthand: style and weight words, then size and family.
    std::string_view v = value;
    // Words are read until the first that starts with a digit or '.'. That word is the size, with
    // any line height after '/' dropped, and the rest is the family. "italic bold 12px/1.5 serif"
    // sets italic, bold, size 12px and Times New Roman. Without a size, the family is never set.
    while (!v.empty()) {
      SkipSpaces(v);
      size_t n = 0;
      while (n < v.size() && !IsSvgSpace(v[n])) ++n;
      const std::string_view word = v.substr(0, n);
      if (word == "italic" || word == "oblique") {
        s.italic = true;
      } else if (IsBoldWeight(word)) {
        s.bold = true;
      } else if (!word.empty() && ((word[0] >= '0' && word[0] <= '9') || word[0] == '.')) {
        ApplyProperty(s, "font-size", word.substr(0, word.find('/')), context);
        const std::string_view family = Trim(v.substr(n));
        if (!family.empty()) s.fontFamily = FirstFamily(family);
        break;
      }
      v.remove_prefix(n);
    }
  }
}

}  // namespace zel::svg
