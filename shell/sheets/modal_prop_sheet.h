// CModalPropSheet: the "Properties" sheet over the selection, or over the
// style for new shapes (the text tool's new text). Its pages write their
// values when it closes with OK; Cancel changes nothing.
#pragma once

#include <vector>

#include <wx/propdlg.h>

#include "shell/sheets/sheet_page.h"
#include "view/settings_store.h"
#include "view/sheets/sheet_numbers.h"
#include "view/sheets/sheet_target.h"

namespace zel {

class CModalPropSheet final : public wxPropertySheetDialog {
 public:
  CModalPropSheet(wxWindow* parent, SheetTarget target, SettingsStore* settings, const UnitScale& unit);
  bool HasPages() const { return !pages_.empty(); }

 private:
  void OnOk(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  SheetTarget target_;
  std::vector<CSheetPage*> pages_;
};

// Checks every page and, when all take their values, applies them and
// ends the sheet with OK; otherwise shows why and turns to the field.
bool CheckAndApply(wxPropertySheetDialog* sheet, const std::vector<CSheetPage*>& pages);

}  // namespace zel
