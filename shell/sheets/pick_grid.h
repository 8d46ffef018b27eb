// A focusable grid the user picks from by stylus or keyboard: the colour
// page's spectrum strip and palette. A tap, or a drag while picksOnDrag,
// picks the cell under the stylus; the arrow keys move a cursor and Space
// or Enter picks the cell under it.
#pragma once

#include <functional>

#include <wx/control.h>
#include <wx/dc.h>

namespace zel {

class CPickGrid final : public wxControl {
 public:
  struct Cell {
    int column = 0;
    int row = 0;
  };
  // paint draws the grid at scale (one cell is cellWidth x cellHeight
  // pixels); pick receives the picked cell.
  CPickGrid(wxWindow* parent, int columns, int rows, int cellWidth, int cellHeight, bool picksOnDrag,
            std::function<void(wxDC&)> paint, std::function<void(Cell)> pick);

  int cellWidth() const { return cellWidth_; }
  int cellHeight() const { return cellHeight_; }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnKey(wxKeyEvent& event);
  bool CellAt(wxPoint p, Cell& cell) const;
  wxSize DoGetBestSize() const override;
  bool AcceptsFocus() const override { return true; }

  int columns_, rows_, cellWidth_, cellHeight_;
  bool picksOnDrag_;
  std::function<void(wxDC&)> paint_;
  std::function<void(Cell)> pick_;
  Cell cursor_;
};

}  // namespace zel
