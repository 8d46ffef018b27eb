/*
 * Builds the size page on a SizePageModel loaded from the target. The width and height fields are
 * always made, while the percent spins, aspect box, rotation and flip controls exist only when the
 * model is ready and not read-only. Each typed width, height or percent goes to the model first,
 * and ShowFields then copies the model's fields back, so the model decides every linked value.
 * Check copies the rotation, flips and aspect into the model and lets it validate. Apply runs
 * Check again and hands the model to the target only when it passes.
 */
#include "shell/sheets/size_page.h"

#include <wx/sizer.h>

#include "shell/sheets/touch_layout.h"
#include "shell/wx_support.h"
#include "view/sheets/sheet_numbers.h"

namespace zel {

CSizePage::CSizePage(wxWindow* parent, const SheetTarget& target, const UnitScale& unit)
    : CSheetPage(parent), target_(target) {
  model_.Load(target, unit);
  // A read-only page gets read-only text fields and leaves the other control pointers null, which
  // ShowFields and Check test before use.
  const bool editable = model_.ready() && !model_.readOnly();
  auto* top = new wxBoxSizer(wxVERTICAL);
  const long readOnly = editable ? 0 : wxTE_READONLY;
  width_ = Touch(new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, readOnly), 120);
  height_ = Touch(new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, readOnly), 120);
  if (editable) {
    const auto percent = [this] {
      return Touch(new wxSpinCtrl(this, wxID_ANY, "100", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                  kMinPercent, kMaxPercent, 100),
                   110);
    };
    widthPercent_ = percent();
    heightPercent_ = percent();
  }
  AddRow(this, top, "Width(" + ToWx(unit.label) + "):", width_, widthPercent_);
  AddRow(this, top, "Height(" + ToWx(unit.label) + "):", height_, heightPercent_);
  if (editable) {
    aspect_ = Touch(new wxCheckBox(this, wxID_ANY, "Maintain aspect ratio"));
    aspect_->SetValue(true);
    top->Add(aspect_, 0, wxALL, 3);
    rotate_ = Touch(new wxTextCtrl(this, wxID_ANY, "0"), 120);
    AddRow(this, top, "Rotate:", rotate_);
    flipH_ = Touch(new wxCheckBox(this, wxID_ANY, "Flip horizontal"));
    flipV_ = Touch(new wxCheckBox(this, wxID_ANY, "Flip vertical"));
    top->Add(flipH_, 0, wxALL, 3);
    top->Add(flipV_, 0, wxALL, 3);
    // The model takes the raw text, and ShowFields then shows whatever it derived from it, such as
    // the other side or the percents.
    width_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
      model_.TypeWidth(FromWx(width_->GetValue()));
      ShowFields();
    });
    height_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
      model_.TypeHeight(FromWx(height_->GetValue()));
      ShowFields();
    });
    const auto percentTyped = [this](bool width) {
      wxSpinCtrl* spin = width ? widthPercent_ : heightPercent_;
      const std::u16string text = FormatInteger(spin->GetValue());
      // A percent the model rejects leaves every field as it is.
      if (!(width ? model_.TypeWidthPercent(text) : model_.TypeHeightPercent(text))) return;
      ShowFields();
    };
    widthPercent_->Bind(wxEVT_SPINCTRL, [percentTyped](wxSpinEvent&) { percentTyped(true); });
    heightPercent_->Bind(wxEVT_SPINCTRL, [percentTyped](wxSpinEvent&) { percentTyped(false); });
    aspect_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { model_.fields().keepAspect = aspect_->GetValue(); });
  }
  SetSizer(top);
  ShowFields();
}

void CSizePage::ShowFields() {
  const SizeFields& f = model_.fields();
  // ChangeValue sends no event, so showing never counts as typing.
  if (FromWx(width_->GetValue()) != f.width) width_->ChangeValue(ToWx(f.width));
  if (FromWx(height_->GetValue()) != f.height) height_->ChangeValue(ToWx(f.height));
  // A percent the model holds as text that is not an integer shows as 100.
  if (widthPercent_) widthPercent_->SetValue(ScanInteger(f.widthPercent).value_or(100));
  if (heightPercent_) heightPercent_->SetValue(ScanInteger(f.heightPercent).value_or(100));
}

bool CSizePage::Check(std::u16string& message, wxWindow*& field) {
  // No rotation field means a read-only page, so there is nothing to validate and the sheet may
  // close.
  if (!rotate_) return true;
  SizeFields& f = model_.fields();
  f.rotate = FromWx(rotate_->GetValue());
  f.flipH = flipH_->GetValue();
  f.flipV = flipV_->GetValue();
  f.keepAspect = aspect_->GetValue();
  if (model_.Validate(message)) return true;
  // Focus goes to the rotation field when the message mentions rotation, and otherwise to the
  // width field.
  field = message.find(u"rotation") != std::u16string::npos ? rotate_ : width_;
  return false;
}

void CSizePage::Apply() {
  std::u16string message;
  wxWindow* field = nullptr;
  // Check runs again so the model holds the latest rotation and flips, and a failing check applies
  // nothing.
  if (Check(message, field)) {
    model_.Apply(target_);
  }
}

}  // namespace zel
