// CColorPage: fill and line colours and the line width, picked from the
// spectrum, the default or custom palette, or typed as RGB or HLS.
#pragma once

#include <array>
#include <string>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "shell/sheets/pick_grid.h"
#include "shell/sheets/sheet_page.h"
#include "view/settings_store.h"
#include "view/sheets/color_page_model.h"

namespace zel {

// The palettes as they live for the program's run.
ColorPalettes& RunPalettes();
std::string CustomPalettePath();

class CColorPage final : public CSheetPage {
 public:
  CColorPage(wxWindow* parent, const SheetTarget& target, SettingsStore* settings);
  void Apply() override;
  void Cancelled() override;

 private:
  void ShowEdited();  // fields, swatches, palette and radios from the model
  void OnFields();
  void PaintPalette(wxDC& dc);
  wxBitmap Swatch(bool fill) const;
  void SavePalette();

  const SheetTarget& target_;
  SettingsStore* settings_;
  ColorPageModel model_;
  wxChoice* colorModel_;
  std::array<wxStaticText*, 3> labels_{};
  std::array<wxSpinCtrl*, 3> fields_{};
  wxToggleButton* fillSwatch_;
  wxToggleButton* lineSwatch_ = nullptr;
  CPickGrid* spectrum_;
  CPickGrid* palette_;
  wxRadioButton* defaultPalette_;
  wxRadioButton* customPalette_;
  wxCheckBox* set_;
  wxStaticText* lineLabel_;
  wxChoice* width_;
  bool showing_ = false;  // fields being filled from the model
};

}  // namespace zel
