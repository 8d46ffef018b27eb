// The computed style of an SVG element: what a path or text of the program
// can keep of paint, stroke and font properties.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "model/color.h"

namespace zel::svg {

struct Paint {
  bool none = false;
  bool currentColor = false;
  ColorRef color = 0;
};

enum class TextAnchor { kStart, kMiddle, kEnd };

struct Style {
  Paint fill;                  // black by default
  Paint stroke{true, false, 0};
  double strokeWidth = 1.0;    // user units
  double fillOpacity = 1.0;
  double strokeOpacity = 1.0;
  double inheritedOpacity = 1.0;  // product of the ancestors' opacity
  double opacity = 1.0;           // the element's own, not inherited
  bool evenOdd = false;
  bool dashed = false;
  bool nonScalingStroke = false;
  ColorRef color = 0;          // what "currentColor" means
  std::string fontFamily = "sans-serif";
  double fontSize = 16.0;      // user units
  bool bold = false;
  bool italic = false;
  bool underline = false;
  TextAnchor anchor = TextAnchor::kStart;
  bool display = true;
  bool visible = true;
  bool preserveSpace = false;

  // The style an element starts from: everything inherited, the element's
  // own opacity folded into the inherited product.
  Style ForChild() const;
  ColorRef Resolve(const Paint& p) const { return p.currentColor ? color : p.color; }
};

// What the reader cannot keep, named for the import report.
using StyleNoteFn = std::function<void(std::string_view what)>;
// Looks up the paint server of "url(#id)" (a gradient or pattern) and gives
// the colour that stands in for it; false when there is none.
using PaintServerFn = std::function<bool(std::string_view id, ColorRef* out)>;

struct StyleContext {
  PaintServerFn paintServer;
  StyleNoteFn note;
  double percentBase = 0.0;  // the viewport diagonal, for widths in %
};

// Sets one property (presentation attribute or declaration). Unknown names
// and values that do not parse are ignored, as the standard asks.
void ApplyProperty(Style& style, std::string_view name, std::string_view value, const StyleContext& context);

// True for the names ApplyProperty knows, so that the reader can tell
// presentation attributes from geometry.
bool IsStyleProperty(std::string_view name);

}  // namespace zel::svg
