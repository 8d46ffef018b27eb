// Sizes that keep the sheets usable on a small touch screen: every control
// at least a finger high, and a sheet never larger than 480 x 640 pixels.
#pragma once

#include <algorithm>
#include <functional>

#include <wx/dialog.h>
#include <wx/propdlg.h>
#include <wx/sizer.h>
#include <wx/window.h>

namespace zel {

inline constexpr int kTouchHeight = 40;
inline constexpr int kSheetMaxWidth = 480;
inline constexpr int kSheetMaxHeight = 640;

// Makes a control at least kTouchHeight high (and minWidth wide).
template <class W>
W* Touch(W* control, int minWidth = -1) {
  wxSize best = control->GetBestSize();
  control->SetMinSize(wxSize(std::max(best.GetWidth(), minWidth), std::max(best.GetHeight(), kTouchHeight)));
  return control;
}

// A label and a control in one row.
void AddRow(wxWindow* page, wxSizer* sizer, const wxString& label, wxWindow* control, wxWindow* extra = nullptr);

// Lays the sheet out within the 480 x 640 limit (and the screen).
void FitSheet(wxDialog* sheet);

// The keys of a sheet besides Tab, Enter and Escape: Ctrl+Enter confirms
// from anywhere (Enter ends a line in a text), Ctrl+Page Down / Ctrl+Tab
// and Ctrl+Page Up / Ctrl+Shift+Tab turn the pages; a page shown puts the
// focus on its first control.
void BindSheetKeys(wxPropertySheetDialog* sheet, std::function<void()> ok);

}  // namespace zel
