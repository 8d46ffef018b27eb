// The settings sheet's pages: CGeneralSettings (grid and snap spacing,
// units, bitmap export) and CPageSettings (paper, orientation, page frame,
// defaults for new documents).
#pragma once

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/sheets/sheet_page.h"
#include "view/settings_store.h"
#include "view/sheets/settings_page_models.h"
#include "view/zel_view.h"

namespace zel {

// The measurement units as the shell defines them.
UnitTable MeasurementUnits();
UnitScale ScaleOfUnit(int32_t unit);

class CGeneralSettings final : public CSheetPage {
 public:
  CGeneralSettings(wxWindow* parent, CZelView& view, int32_t& unit);
  void Apply() override;

 private:
  void ShowValues();
  void Read();

  CZelView& view_;
  int32_t& unit_;
  UnitTable units_;
  GeneralSettings g_;
  wxTextCtrl* grid_;
  wxSpinButton* gridSpin_;
  wxTextCtrl* snap_;
  wxSpinButton* snapSpin_;
  wxChoice* units_choice_;
  wxChoice* maxPixels_;
  wxCheckBox* antiAlias_;
};

class CPageSettings final : public CSheetPage {
 public:
  CPageSettings(wxWindow* parent, CZelView& view, int32_t unit, SettingsStore* settings);
  bool Check(std::u16string& message, wxWindow*& field) override;
  void Apply() override;

 private:
  void ShowValues();
  void Read();

  CZelView& view_;
  SettingsStore* settings_;
  PageSettings p_;
  wxRadioButton* portrait_;
  wxRadioButton* landscape_;
  wxChoice* paper_;
  wxTextCtrl* width_;
  wxTextCtrl* height_;
  wxCheckBox* showPage_;
  wxCheckBox* setAsDefault_;
};

}  // namespace zel
