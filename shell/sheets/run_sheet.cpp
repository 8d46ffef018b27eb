/*
 * Sends a command to the settings sheet or to the properties sheet. The settings sheet gets its
 * own General and Page pages and a unit that lives in the app, or in a local when the app is not a
 * CZelApp.
 */
#include "shell/sheets/run_sheet.h"

#include <wx/app.h>
#include <wx/bookctrl.h>

#include "shell/sheets/modal_prop_sheet.h"
#include "shell/sheets/settings_pages.h"
#include "shell/sheets/touch_layout.h"
#include "shell/zel_app.h"
#include "view/command_ids.h"
#include "view/sheets/view_target.h"

namespace zel {

namespace {

bool RunSettingsSheet(wxWindow* parent, CZelView& view, SettingsStore* settings, int32_t& unit) {
  wxPropertySheetDialog sheet(parent, wxID_ANY, "Settings");
  wxBookCtrlBase* book = sheet.GetBookCtrl();
  std::vector<CSheetPage*> pages;
  pages.push_back(new CGeneralSettings(book, view, unit));
  book->AddPage(pages.back(), "General");
  pages.push_back(new CPageSettings(book, view, unit, settings));
  book->AddPage(pages.back(), "Page");
  sheet.CreateButtons(wxOK | wxCANCEL);
  for (int id : {wxID_OK, wxID_CANCEL})
    if (wxWindow* b = sheet.FindWindow(id)) Touch(b, 100);
  // Only OK is bound. Cancel is left to the dialog's default handling, which ends it with
  // wxID_CANCEL.
  sheet.Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { CheckAndApply(&sheet, pages); }, wxID_OK);
  BindSheetKeys(&sheet, [&] { CheckAndApply(&sheet, pages); });
  sheet.LayoutDialog();
  FitSheet(&sheet);
  return sheet.ShowModal() == wxID_OK;
}

}  // namespace

bool RunSheet(wxWindow* parent, CZelView& view, int commandId) {
  auto* app = dynamic_cast<CZelApp*>(wxTheApp);
  SettingsStore* settings = app ? &app->settings() : nullptr;
  // This fallback keeps the unit reference valid, but changes made to it are lost when the call
  // returns.
  int32_t fallbackUnit = kUnitMm;
  int32_t& unit = app ? app->measurementUnit() : fallbackUnit;
  // The settings sheet opens only when the view has a drawing.
  if (commandId == cmd::kSettings) return view.drawing() && RunSettingsSheet(parent, view, settings, unit);
  if (commandId != kSheetProperties && commandId != kSheetColor && commandId != kSheetText) return false;
  CModalPropSheet sheet(parent, MakeSheetTarget(view, commandId), settings, ScaleOfUnit(unit));
  // A target with no pages opens nothing and returns false.
  if (!sheet.HasPages()) return false;
  return sheet.ShowModal() == wxID_OK;
}

}  // namespace zel
