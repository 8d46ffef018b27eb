// The style the view gives new shapes: the creating tools and the
// properties sheet use it.
#pragma once

#include <cstdint>
#include <string>

#include "model/color.h"
#include "model/shape.h"
#include "view/view_preferences.h"

namespace zel {

struct CurrentStyle {
  int32_t penStyle = kPenSolid;
  int32_t lineWidth = kLineFine;
  ColorRef penColor = kDefaultPenColor;
  int32_t brushStyle = kBrushSolid;
  ColorRef fillColor = kDefaultBrushColor;
  std::u16string faceName = u"Tahoma";
  float textSize = kDefaultTextSize;
  uint32_t styleBits = 0;
  float angle = 0.0f;
  int32_t alignment = kAlignLeft;
  int32_t textType = kTextArtistic;
  std::u16string text = u"my text";
  ColorRef textColor = 0;
};

}  // namespace zel
