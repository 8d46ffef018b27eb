/*
 * Draws the marks of one path node. For each handle it draws a dashed line from the anchor and a
 * small solid disc at the handle's end. It then draws a framed square at the anchor and restores
 * the pen and brush it found.
 */
#include "view/node_marks.h"

namespace zel {

namespace {

constexpr ColorRef kHandleBlue = 0xFF0000;
constexpr ColorRef kAnchorFill = 0xC00000;
constexpr ColorRef kAnchorFrame = 0xC8C8C8;

}  // namespace

void DrawNodeHandles(Surface& dc, const Viewport& vp, const PathNode& node) {
  const IntPoint a = vp.toScreen(node.anchor);
  const Pen oldPen = dc.SelectPen(Pen{PS_DASH, 0, kHandleBlue});
  const Brush oldBrush = dc.SelectBrush(Brush{BS_SOLID, kHandleBlue, 0});
  for (PointF handle : {node.in, node.out}) {
    const IntPoint h = vp.toScreen(handle);
    // The dashed pen is selected again each time, since the disc switched to a solid one.
    dc.SelectPen(Pen{PS_DASH, 0, kHandleBlue});
    dc.MoveTo(a.x, a.y);
    dc.LineTo(h.x, h.y);
    dc.SelectPen(Pen{PS_SOLID, 0, kHandleBlue});
    // The disc spans from 2 pixels before the handle to 3 past it, and the square below from 3
    // before the anchor to 4 past it.
    dc.Ellipse(h.x - 2, h.y - 2, h.x + 3, h.y + 3);
  }
  dc.SelectPen(Pen{PS_SOLID, 0, kAnchorFrame});
  dc.SelectBrush(Brush{BS_SOLID, kAnchorFill, 0});
  dc.Rectangle(a.x - 3, a.y - 3, a.x + 4, a.y + 4);
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
}

}  // namespace zel
