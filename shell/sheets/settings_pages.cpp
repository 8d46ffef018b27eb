/*
 * Implements the General and Page settings pages. Each holds a model struct, g_ or p_, and follows
 * the same steps: Read copies control values into it, a model function adjusts it, and ShowValues
 * writes it back. The General page works with a table of unit scales indexed by unit number and
 * writes the chosen unit through the shared reference on Apply. The Page page checks the typed
 * size with ReadPageSize in both Check and Apply before changing the drawing, the view and,
 * optionally, the default settings.
 */
#include "shell/sheets/settings_pages.h"

#include <wx/sizer.h>
#include <wx/statbox.h>

#include "shell/measurement_unit.h"
#include "shell/shell_settings.h"
#include "shell/sheets/touch_layout.h"
#include "shell/wx_support.h"

namespace zel {

UnitScale ScaleOfUnit(int32_t unit) {
  return UnitScale{UnitFactor(unit), UnitDecimals(unit), std::u16string(UnitLabel(unit))};
}

UnitTable MeasurementUnits() {
  UnitTable t;
  // Entries are indexed by unit number, so entry u is the scale of unit u, and the units choice
  // lists them in that order.
  for (int32_t u = 0; u < int32_t(t.size()); ++u) t[size_t(u)] = ScaleOfUnit(u);
  return t;
}

// --- general -------------------------------------------------------------------

CGeneralSettings::CGeneralSettings(wxWindow* parent, CZelView& view, int32_t& unit)
    : CSheetPage(parent), view_(view), unit_(unit), units_(MeasurementUnits()) {
  // g_.unit indexes both units_ and the units choice.
  g_ = LoadGeneralSettings(view.preferences(), unit, units_);
  auto* top = new wxBoxSizer(wxVERTICAL);
  grid_ = Touch(new wxTextCtrl(this, wxID_ANY), 120);
  gridSpin_ = Touch(new wxSpinButton(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL));
  AddRow(this, top, "Grid spacing:", grid_, gridSpin_);
  snap_ = Touch(new wxTextCtrl(this, wxID_ANY), 120);
  snapSpin_ = Touch(new wxSpinButton(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL));
  AddRow(this, top, "Snap spacing:", snap_, snapSpin_);
  units_choice_ = Touch(new wxChoice(this, wxID_ANY), 120);
  for (const UnitScale& u : units_) units_choice_->Append(ToWx(u.label));
  AddRow(this, top, "Units:", units_choice_);
  auto* exportBox = new wxStaticBoxSizer(wxVERTICAL, this, "Export bitmap");
  maxPixels_ = Touch(new wxChoice(exportBox->GetStaticBox(), wxID_ANY), 120);
  for (int32_t px : kMaxPixelChoices) maxPixels_->Append(wxString::Format("%d", int(px)));
  AddRow(exportBox->GetStaticBox(), exportBox, "Maximum pixels:", maxPixels_);
  antiAlias_ = Touch(new wxCheckBox(exportBox->GetStaticBox(), wxID_ANY, "Use antialiasing"));
  exportBox->Add(antiAlias_, 0, wxALL, 3);
  top->Add(exportBox, 0, wxEXPAND | wxALL, 3);
  SetSizer(top);
  ShowValues();

  units_choice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    // Typed spacings are read before the unit changes, so ChangeGeneralUnit converts what the user
    // typed rather than the loaded values.
    Read();
    ChangeGeneralUnit(g_, units_choice_->GetSelection(), units_);
    ShowValues();
  });
  // The spin buttons step the spacing by one whole unit.
  gridSpin_->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) {
    // Writes the spin position into the field with the current unit's number of decimals;
    // ChangeValue sends no text event.
    grid_->ChangeValue(ToWx(FormatFixed(e.GetPosition(), units_[size_t(g_.unit)].decimals)));
  });
  snapSpin_->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) {
    snap_->ChangeValue(ToWx(FormatFixed(e.GetPosition(), units_[size_t(g_.unit)].decimals)));
  });
}

void CGeneralSettings::ShowValues() {
  grid_->ChangeValue(ToWx(g_.grid));
  snap_->ChangeValue(ToWx(g_.snap));
  gridSpin_->SetRange(g_.gridMin, g_.gridMax);
  // The ranges are set before the positions, so a position that is valid for the new unit is not
  // clamped to the old range.
  gridSpin_->SetValue(g_.gridPosition);
  snapSpin_->SetRange(g_.snapMin, g_.snapMax);
  snapSpin_->SetValue(g_.snapPosition);
  units_choice_->SetSelection(g_.unit);
  maxPixels_->SetSelection(g_.maxPixelsIndex);
  antiAlias_->SetValue(g_.antiAlias);
}

// The unit is not read here; it changes only through ChangeGeneralUnit in the choice handler.
void CGeneralSettings::Read() {
  g_.grid = FromWx(grid_->GetValue());
  g_.snap = FromWx(snap_->GetValue());
  g_.maxPixelsIndex = maxPixels_->GetSelection();
  g_.antiAlias = antiAlias_->GetValue();
}

void CGeneralSettings::Apply() {
  Read();
  ApplyGeneralSettings(g_, units_, view_.preferences(), unit_);
}

// --- page ----------------------------------------------------------------------

CPageSettings::CPageSettings(wxWindow* parent, CZelView& view, int32_t unit, SettingsStore* settings)
    : CSheetPage(parent), view_(view), settings_(settings) {
  const Drawing* d = view.drawing();
  // With no drawing, the page starts from a default-constructed PageSize.
  p_ = LoadPageSettings(d ? d->GetPageSize() : PageSize{}, view.showPage(), ScaleOfUnit(unit));
  auto* top = new wxBoxSizer(wxVERTICAL);
  portrait_ = Touch(new wxRadioButton(this, wxID_ANY, "Portrait", wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
  landscape_ = Touch(new wxRadioButton(this, wxID_ANY, "Landscape"));
  auto* orientation = new wxBoxSizer(wxHORIZONTAL);
  orientation->Add(portrait_, 0, wxRIGHT, 10);
  orientation->Add(landscape_, 0);
  top->Add(orientation, 0, wxALL, 3);
  paper_ = Touch(new wxChoice(this, wxID_ANY), 180);
  for (const Paper& paper : PaperTable()) paper_->Append(ToWx(paper.name));
  AddRow(this, top, "Paper:", paper_);
  width_ = Touch(new wxTextCtrl(this, wxID_ANY), 120);
  height_ = Touch(new wxTextCtrl(this, wxID_ANY), 120);
  AddRow(this, top, "Width(" + ToWx(p_.unit.label) + "):", width_);
  AddRow(this, top, "Height(" + ToWx(p_.unit.label) + "):", height_);
  showPage_ = Touch(new wxCheckBox(this, wxID_ANY, "Show page"));
  setAsDefault_ = Touch(new wxCheckBox(this, wxID_ANY, "Set as default"));
  top->Add(showPage_, 0, wxALL, 3);
  top->Add(setAsDefault_, 0, wxALL, 3);
  SetSizer(top);
  ShowValues();

  paper_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    Read();
    ChoosePaper(p_, paper_->GetSelection());
    ShowValues();
  });
  for (wxTextCtrl* edit : {width_, height_})
    edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
      Read();
      TypePageSize(p_);
      ShowValues();
    });
  portrait_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
    Read();
    ChooseOrientation(p_, 0);
    ShowValues();
  });
  landscape_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
    Read();
    ChooseOrientation(p_, 1);
    ShowValues();
  });
}

void CPageSettings::ShowValues() {
  // A field is rewritten only when its text differs, so the field being typed in keeps its caret
  // and text.
  if (FromWx(width_->GetValue()) != p_.width) width_->ChangeValue(ToWx(p_.width));
  if (FromWx(height_->GetValue()) != p_.height) height_->ChangeValue(ToWx(p_.height));
  portrait_->SetValue(p_.orientation == 0);
  landscape_->SetValue(p_.orientation == 1);
  paper_->SetSelection(p_.paper);
  showPage_->SetValue(p_.showPage);
  setAsDefault_->SetValue(p_.setAsDefault);
}

void CPageSettings::Read() {
  p_.width = FromWx(width_->GetValue());
  p_.height = FromWx(height_->GetValue());
  p_.showPage = showPage_->GetValue();
  p_.setAsDefault = setAsDefault_->GetValue();
}

bool CPageSettings::Check(std::u16string& message, wxWindow*& field) {
  Read();
  PageSize size;
  // Any failure reported by ReadPageSize focuses the width field.
  if (ReadPageSize(p_, size, message)) return true;
  field = width_;
  return false;
}

void CPageSettings::Apply() {
  Read();
  PageSize size;
  std::u16string message;
  // Apply validates again and does nothing when the size is rejected.
  if (!ReadPageSize(p_, size, message)) return;
  if (Drawing* d = view_.drawing()) {
    const PageSize old = d->GetPageSize();
    d->SetPageSize(size.width, size.height);
    // The page size is saved with the document.
    if (old.width != size.width || old.height != size.height) view_.MarkModified();
  }
  view_.SetShowPage(p_.showPage);
  // Defaults are saved only when Set as default is ticked and a settings store exists.
  if (p_.setAsDefault && settings_) {
    SaveDefaultPageSize(*settings_, size);
    SaveShowPage(*settings_, p_.showPage);
  }
}

}  // namespace zel
