// The ids of the stylus tools: the one name of each tool's number.
#pragma once

namespace zel {

// The ids the view switches tools by; any other id activates the pan tool.
enum ToolId : int {
  kSelectToolId = 0,
  kZoomToolId = 1,
  kPanToolId = 2,
  kTextToolId = 6,
  kDrawToolId = 9,
  kBezierToolId = 10,
  kLineToolId = 11,
  kRectangleToolId = 12,
  kEllipseToolId = 13,
  kShapeToolId = 15,
};

}  // namespace zel
