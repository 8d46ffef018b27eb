/*
 * Lays out sheet pages and whole sheets for touch use and wires the sheet's keyboard. AddRow gives
 * each label and control a padded row in which the control stretches. FitSheet clamps the fitted
 * dialog to the fixed limit and to the display's client area. BindSheetKeys handles the Ctrl
 * shortcuts before the focused control does and moves focus onto each page that is shown.
 */
#include "shell/sheets/touch_layout.h"

#include <algorithm>

#include <wx/bookctrl.h>
#include <wx/display.h>
#include <wx/stattext.h>

namespace zel {

void AddRow(wxWindow* page, wxSizer* sizer, const wxString& label, wxWindow* control, wxWindow* extra) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  row->Add(control, 1, wxALIGN_CENTER_VERTICAL);
  if (extra) row->Add(extra, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
  sizer->Add(row, 0, wxEXPAND | wxALL, 3);
}

void FitSheet(wxDialog* sheet) {
  sheet->Layout();
  sheet->Fit();
  // Example: a best size of 500 x 300 on a 1024 x 600 client area becomes 480 x 300, and the
  // height limit becomes 600.
  int width = kSheetMaxWidth, height = kSheetMaxHeight;
  // Uses the parent's display when there is a parent and the sheet's own otherwise; when no
  // display is found, only the fixed limit applies.
  const int index = wxDisplay::GetFromWindow(sheet->GetParent() ? sheet->GetParent() : sheet);
  if (index != wxNOT_FOUND) {
    const wxRect area = wxDisplay(unsigned(index)).GetClientArea();
    width = std::min(width, area.GetWidth());
    height = std::min(height, area.GetHeight());
  }
  const wxSize best = sheet->GetSize();
  // The minimum is cleared so the clamped size below can be smaller than the content's best size.
  sheet->SetMinSize(wxDefaultSize);
  sheet->SetMaxSize(wxSize(width, height));
  sheet->SetSize(std::min(best.GetWidth(), width), std::min(best.GetHeight(), height));
  sheet->CentreOnParent();
}

namespace {

// Only direct children are searched, so a control nested inside a child panel never gets the focus
// from here.
void FocusFirst(wxWindow* page) {
  for (wxWindow* child : page->GetChildren()) {
    if (child->IsShown() && child->IsEnabled() && child->CanAcceptFocus()) {
      child->SetFocus();
      return;
    }
  }
}

}  // namespace

void BindSheetKeys(wxPropertySheetDialog* sheet, std::function<void()> ok) {
  wxBookCtrlBase* book = sheet->GetBookCtrl();
  sheet->Bind(wxEVT_CHAR_HOOK, [sheet, book, ok](wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (event.ControlDown() && (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)) {
      ok();
      // Returning without Skip consumes the key, so the focused control never sees Ctrl+Enter.
      return;
    }
    const bool next = event.ControlDown() && (key == WXK_PAGEDOWN || (key == WXK_TAB && !event.ShiftDown()));
    const bool previous = event.ControlDown() && (key == WXK_PAGEUP || (key == WXK_TAB && event.ShiftDown()));
    // With a single page the keys fall through to the controls. AdvanceSelection(true) moves
    // forward and AdvanceSelection(false) moves back.
    if ((next || previous) && book->GetPageCount() > 1) {
      book->AdvanceSelection(next);
      return;
    }
    (void)sheet;
    event.Skip();
  });
  book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [book](wxBookCtrlEvent& event) {
    if (wxWindow* page = book->GetCurrentPage()) FocusFirst(page);
    event.Skip();
  });
  // Deferred until the current event is handled, so the first page gets its focus after the setup
  // code that follows this call.
  sheet->CallAfter([book] {
    if (wxWindow* page = book->GetCurrentPage()) FocusFirst(page);
  });
}

}  // namespace zel
