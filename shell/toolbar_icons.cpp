/*
 * Keeps the tool buttons' pictures as SVG text, keyed by command id, and turns that text into
 * wxBitmapBundles at the toolbar size, so wxWidgets renders each picture at the screen's scale.
 * The colour indicator is the one picture built at run time. It is two squares drawn from the
 * current line and fill colours, with a red-crossed white square standing for "none".
 * ToolbarIconSvg and ColorIndicatorSvg return the text, and ToolbarIcon and ColorIndicatorIcon
 * pass it through FromSvg.
 */
#include "shell/toolbar_icons.h"

#include <cstdio>

#include "shell/app_icon_svg.h"
#include "view/command_ids.h"

namespace zel {

namespace {

// Every picture is a 24 x 24 drawing in the same few colours: ink for
// outlines, paper for faces, one warm accent.
#define ZEL_SVG(body)                                                                   \
  "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' viewBox='0 0 24 24'>" \
  body "</svg>"
// These macros expand to string literals, so adjacent literals join into one constant per icon at
// compile time. They stay defined past the table because ColorIndicatorSvg uses INK.
#define INK "#27354f"
#define PAPER "#cfe0f5"
#define ACCENT "#d9622b"
// #w turns the macro argument into text, so STROKE(2.2) gives stroke-width='2.2', together with
// the shared ink colour, no fill, and round ends and joins.
#define STROKE(w) "fill='none' stroke='" INK "' stroke-width='" #w "' stroke-linecap='round' stroke-linejoin='round'"

// One row of the lookup table: a command id and the SVG text of its picture, a literal that lives
// for the whole program.
struct IconSource {
  int command;
  const char* svg;
};

// ToolbarIconSvg scans this table in order and takes the first row whose command matches, so a
// command listed twice shows its first picture.
constexpr IconSource kIcons[] = {
    {cmd::kToolSelect,
     ZEL_SVG("<path d='M6 3 L6 19 L10 15.5 L13 21.5 L15.8 20.2 L12.8 14.2 L18 14.2 Z' fill='" INK
             "' stroke='" INK "' stroke-width='1' stroke-linejoin='round'/>")},
    {cmd::kToolShape,
     ZEL_SVG("<path d='M4 19 C7 5 17 5 20 19' " STROKE(2) "/>"
             "<rect x='2' y='17' width='4' height='4' fill='" ACCENT "'/>"
             "<rect x='18' y='17' width='4' height='4' fill='" ACCENT "'/>"
             "<rect x='10' y='7' width='4' height='4' fill='#ffffff' stroke='" INK "' stroke-width='1.2'/>")},
    {cmd::kToolPan,
     ZEL_SVG("<path d='M12 4 V20 M4 12 H20' " STROKE(2) "/>"
             "<path d='M12 1.5 L15 5 H9 Z M12 22.5 L15 19 H9 Z M1.5 12 L5 9 V15 Z M22.5 12 L19 9 V15 Z' fill='" INK
             "'/>")},
    {cmd::kToolZoom,
     ZEL_SVG("<circle cx='10' cy='10' r='6.5' fill='" PAPER "' stroke='" INK "' stroke-width='2.2'/>"
             "<path d='M15 15 L21 21' fill='none' stroke='" INK "' stroke-width='3.5' stroke-linecap='round'/>")},
    {cmd::kUndo,
     ZEL_SVG("<path d='M5 10 H14 A5.5 5.5 0 0 1 14 21 H9' " STROKE(2.2) "/>"
             "<path d='M9.5 4.5 L3.5 10 L9.5 15.5 Z' fill='" ACCENT "'/>")},
    {cmd::kToolDraw,
     ZEL_SVG("<path d='M3 18 C6 8 9 22 12 13 S18 6 21 10' fill='none' stroke='" ACCENT
             "' stroke-width='2.4' stroke-linecap='round'/>")},
    {cmd::kToolBezier,
     ZEL_SVG("<path d='M4 19 L4 7 M20 5 L20 17' fill='none' stroke='" ACCENT "' stroke-width='1.2'/>"
             "<path d='M4 19 C4 7 20 17 20 5' " STROKE(2) "/>"
             "<circle cx='4' cy='7' r='1.8' fill='" ACCENT "'/><circle cx='20' cy='17' r='1.8' fill='" ACCENT "'/>")},
    {cmd::kToolLine,
     ZEL_SVG("<path d='M4.5 19.5 L19.5 4.5' " STROKE(2.4) "/>"
             "<rect x='2.5' y='17.5' width='4' height='4' fill='" ACCENT "'/>"
             "<rect x='17.5' y='2.5' width='4' height='4' fill='" ACCENT "'/>")},
    {cmd::kToolRectangle,
     ZEL_SVG("<rect x='3.5' y='6' width='17' height='12' fill='" PAPER "' stroke='" INK "' stroke-width='2'/>")},
    {cmd::kToolEllipse,
     ZEL_SVG("<ellipse cx='12' cy='12' rx='9' ry='6.5' fill='" PAPER "' stroke='" INK "' stroke-width='2'/>")},
    {cmd::kLibrary,
     ZEL_SVG("<rect x='3' y='5' width='5' height='15' fill='" PAPER "' stroke='" INK "' stroke-width='1.5'/>"
             "<rect x='9.5' y='3' width='5' height='17' fill='" ACCENT "' stroke='" INK "' stroke-width='1.5'/>"
             "<path d='M16 6.5 L20.5 5.5 L23 19 L18.5 20 Z' fill='" PAPER "' stroke='" INK
             "' stroke-width='1.5' stroke-linejoin='round'/>"
             "<path d='M1.5 21.5 H22.5' " STROKE(1.6) "/>")},
    {cmd::kToolText, ZEL_SVG("<path d='M5 20 L12 4 L19 20 M8 14 H16' " STROKE(2.4) "/>")},
    {cmd::kBold,
     ZEL_SVG("<path d='M7 4 H12.5 A4 4 0 0 1 12.5 12 H7 Z M7 12 H13.5 A4 4 0 0 1 13.5 20 H7 Z' " STROKE(3) "/>")},
    {cmd::kItalic, ZEL_SVG("<path d='M10 4 H18 M6 20 H14 M14 4 L10 20' " STROKE(2.2) "/>")},
    {cmd::kUnderline,
     ZEL_SVG("<path d='M7 3.5 V11.5 A5 5 0 0 0 17 11.5 V3.5' " STROKE(2.2) "/>"
             "<path d='M5 21 H19' fill='none' stroke='" ACCENT "' stroke-width='2' stroke-linecap='round'/>")},
    {cmd::kTextLeft, ZEL_SVG("<path d='M4 6 H20 M4 10 H14 M4 14 H20 M4 18 H12' " STROKE(2) "/>")},
    {cmd::kTextCenter, ZEL_SVG("<path d='M4 6 H20 M7 10 H17 M4 14 H20 M8 18 H16' " STROKE(2) "/>")},
    {cmd::kTextRight, ZEL_SVG("<path d='M4 6 H20 M10 10 H20 M4 14 H20 M12 18 H20' " STROKE(2) "/>")},
    {cmd::kTextType,
     ZEL_SVG("<rect x='3' y='3' width='18' height='18' fill='none' stroke='" ACCENT
             "' stroke-width='1.5' stroke-dasharray='3 2'/>"
             "<path d='M7.5 7.5 H16.5 M12 7.5 V17.5' " STROKE(2.2) "/>")},
    {cmd::kPagePopup,
     ZEL_SVG("<path d='M5 2.5 H14 L19 7.5 V21.5 H5 Z' fill='#ffffff' stroke='" INK
             "' stroke-width='1.6' stroke-linejoin='round'/>"
             "<path d='M12 9 V15 M9 12 H15 M9 18 H15' fill='none' stroke='" ACCENT
             "' stroke-width='2' stroke-linecap='round'/>")},
    {cmd::kFirstPage, ZEL_SVG("<path d='M6 5 V19' " STROKE(2.4) "/><path d='M18 5 L8.5 12 L18 19 Z' fill='" INK "'/>")},
    {cmd::kPreviousPage, ZEL_SVG("<path d='M16 5 L6.5 12 L16 19 Z' fill='" INK "'/>")},
    {cmd::kNextPage, ZEL_SVG("<path d='M8 5 L17.5 12 L8 19 Z' fill='" INK "'/>")},
    {cmd::kLastPage, ZEL_SVG("<path d='M6 5 L15.5 12 L6 19 Z' fill='" INK "'/><path d='M18 5 V19' " STROKE(2.4) "/>")},
};

// Turns a 0x00BBGGRR value into SVG's "#rrggbb" form, taking red from the low byte. Example:
// 0x00336699 gives "#996633". The buffer holds '#', six digits and the terminating NUL.
std::string Hex(uint32_t colorRef) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", unsigned(colorRef & 0xFF), unsigned((colorRef >> 8) & 0xFF),
                unsigned((colorRef >> 16) & 0xFF));
  return text;
}

// A square face: the colour, or white crossed by a red diagonal for "none".
std::string Face(double x, double size, uint32_t color, bool none) {
  // The same value serves as both x and y, so every face sits on the diagonal of the 24 x 24
  // square. std::to_string prints six decimals ("3.000000"), which SVG reads as plain numbers.
  const std::string xs = std::to_string(x), ss = std::to_string(size), end = std::to_string(x + size);
  if (!none) {
    return "<rect x='" + xs + "' y='" + xs + "' width='" + ss + "' height='" + ss + "' fill='" + Hex(color) + "'/>";
  }
  // For "none", the red line runs from the bottom-left corner (x, x + size) to the top-right
  // corner (x + size, x).
  return "<rect x='" + xs + "' y='" + xs + "' width='" + ss + "' height='" + ss + "' fill='#ffffff'/>" +
         "<path d='M" + xs + " " + end + " L" + end + " " + xs + "' stroke='#e00000' stroke-width='2'/>";
}

// The bundle gets the 24 x 24 toolbar size as its default and scales the SVG from there.
wxBitmapBundle FromSvg(const std::string& svg) {
  return wxBitmapBundle::FromSVG(svg.c_str(), wxSize(kToolbarIconSize, kToolbarIconSize));
}

}  // namespace

// Linear search over the table; an unknown command gives an empty view.
std::string_view ToolbarIconSvg(int command) {
  for (const IconSource& icon : kIcons) {
    if (icon.command == command) return icon.svg;
  }
  return {};
}

wxBitmapBundle ToolbarIcon(int command) {
  const std::string_view svg = ToolbarIconSvg(command);
  // The view is copied into a std::string so that FromSvg gets NUL-terminated text, which a
  // string_view does not promise.
  return svg.empty() ? wxBitmapBundle() : FromSvg(std::string(svg));
}

// The squares are drawn in this order so the fill face lies on top of the line face. The line
// colour covers 3..21 and shows as a frame 5 units wide around the fill square at 8..16. The
// outline at 2.5..21.5 borders the whole picture.
std::string ColorIndicatorSvg(uint32_t penColor, bool noLine, uint32_t fillColor, bool noFill) {
  return "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' viewBox='0 0 24 24'>" +
         Face(3, 18, penColor, noLine) + Face(8, 8, fillColor, noFill) +
         "<rect x='2.5' y='2.5' width='19' height='19' fill='none' stroke='" INK "' stroke-width='1'/></svg>";
}

wxBitmapBundle ColorIndicatorIcon(uint32_t penColor, bool noLine, uint32_t fillColor, bool noFill) {
  return FromSvg(ColorIndicatorSvg(penColor, noLine, fillColor, noFill));
}

// The program's icon has a 48 x 48 default size, larger than the toolbar pictures.
wxBitmapBundle AppIcon() { return wxBitmapBundle::FromSVG(kAppIconSvg, wxSize(48, 48)); }

}  // namespace zel
