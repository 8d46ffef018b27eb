/*
 * Implements a grid control that maps stylus positions to cells and keeps a keyboard cursor cell.
 * Painting is delegated to the paint callback, which draws with one cell as cellWidth by
 * cellHeight pixels, and the dotted cursor is drawn on top when the grid has focus. A press picks
 * a cell, and so do drags when picksOnDrag is set; Space picks the cursor's cell.
 */
#include "shell/sheets/pick_grid.h"

#include <algorithm>

#include <wx/dcbuffer.h>

namespace zel {

CPickGrid::CPickGrid(wxWindow* parent, int columns, int rows, int cellWidth, int cellHeight, bool picksOnDrag,
                     std::function<void(wxDC&)> paint, std::function<void(Cell)> pick)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxWANTS_CHARS),
      columns_(columns),
      rows_(rows),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight),
      picksOnDrag_(picksOnDrag),
      paint_(std::move(paint)),
      pick_(std::move(pick)) {
  // wxAutoBufferedPaintDC needs wxBG_STYLE_PAINT, which also skips a separate background erase.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetMinSize(DoGetBestSize());
  Bind(wxEVT_PAINT, &CPickGrid::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &CPickGrid::OnMouse, this);
  Bind(wxEVT_MOTION, &CPickGrid::OnMouse, this);
  Bind(wxEVT_LEFT_UP, &CPickGrid::OnMouse, this);
  Bind(wxEVT_KEY_DOWN, &CPickGrid::OnKey, this);
  Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) { Refresh(); e.Skip(); });
  Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) { Refresh(); e.Skip(); });
}

wxSize CPickGrid::DoGetBestSize() const { return wxSize(columns_ * cellWidth_, rows_ * cellHeight_); }

bool CPickGrid::CellAt(wxPoint p, Cell& cell) const {
  // The check comes before dividing because integer division truncates toward zero, so -5/40 would
  // otherwise land in column 0.
  if (p.x < 0 || p.y < 0) return false;
  cell = {p.x / cellWidth_, p.y / cellHeight_};
  // Points past the right or bottom edge fall outside the grid and give no cell.
  return cell.column < columns_ && cell.row < rows_;
}

void CPickGrid::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  // Clears to the parent's colour, so the gaps left by the painter match the page.
  dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
  dc.Clear();
  paint_(dc);
  if (HasFocus()) {
    // The keyboard cursor.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(*wxBLACK, 2, wxPENSTYLE_DOT));
    dc.DrawRectangle(cursor_.column * cellWidth_, cursor_.row * cellHeight_, cellWidth_, cellHeight_);
  }
}

void CPickGrid::OnMouse(wxMouseEvent& event) {
  Cell cell;
  const bool inside = CellAt(event.GetPosition(), cell);
  if (event.LeftDown()) {
    // A press takes focus, and for drag grids it captures the mouse so motion outside the control
    // still arrives until the button is released.
    SetFocus();
    if (picksOnDrag_) CaptureMouse();
  } else if (event.LeftUp()) {
    if (HasCapture()) ReleaseMouse();
    return;
  } else if (!(event.Dragging() && picksOnDrag_ && event.LeftIsDown())) {
    return;
  }
  if (!inside) return;
  // A pick also moves the keyboard cursor to the picked cell.
  cursor_ = cell;
  pick_(cell);
  Refresh();
}

void CPickGrid::OnKey(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    // The arrows clamp the cursor at the grid's edges instead of wrapping.
    case WXK_LEFT: cursor_.column = std::max(0, cursor_.column - 1); break;
    case WXK_RIGHT: cursor_.column = std::min(columns_ - 1, cursor_.column + 1); break;
    case WXK_UP: cursor_.row = std::max(0, cursor_.row - 1); break;
    case WXK_DOWN: cursor_.row = std::min(rows_ - 1, cursor_.row + 1); break;
    case WXK_SPACE: pick_(cursor_); break;
    case WXK_TAB:
      // wxWANTS_CHARS delivers Tab to the control, so focus traversal is done here.
      Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
      return;
    // Other keys are skipped so the parent can still handle them.
    default: event.Skip(); return;
  }
  Refresh();
}

}  // namespace zel
