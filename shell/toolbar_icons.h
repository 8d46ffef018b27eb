// The pictures of the command bar and the three toolbars, drawn for this
// program as small SVG documents so that they stay sharp at any screen
// scale, and the colour indicator made from the current style.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <wx/bmpbndl.h>

namespace zel {

// The size toolbar pictures are laid out at (before the screen's scale).
inline constexpr int kToolbarIconSize = 24;

// The picture of a tool button by command id; an empty bundle for an id
// without one.
wxBitmapBundle ToolbarIcon(int command);
// The SVG source behind ToolbarIcon (empty for none), for tests.
std::string_view ToolbarIconSvg(int command);

// The Color button's face: the line colour around the fill colour; a style
// of "none" shows white with a red diagonal. Colours are 0x00BBGGRR.
std::string ColorIndicatorSvg(uint32_t penColor, bool noLine, uint32_t fillColor, bool noFill);
wxBitmapBundle ColorIndicatorIcon(uint32_t penColor, bool noLine, uint32_t fillColor, bool noFill);

// The program's icon (the same picture that is installed as zel.svg).
wxBitmapBundle AppIcon();

}  // namespace zel
