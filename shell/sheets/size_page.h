// CSizePage: the selection's size in the current unit, scaling, rotation
// and mirroring of paths.
#pragma once

#include <wx/checkbox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "shell/sheets/sheet_page.h"
#include "view/sheets/size_page_model.h"

namespace zel {

class CSizePage final : public CSheetPage {
 public:
  CSizePage(wxWindow* parent, const SheetTarget& target, const UnitScale& unit);
  bool Check(std::u16string& message, wxWindow*& field) override;
  void Apply() override;

 private:
  void ShowFields();  // every field from the model, without events

  const SheetTarget& target_;
  SizePageModel model_;
  wxTextCtrl* width_;
  wxTextCtrl* height_;
  wxSpinCtrl* widthPercent_ = nullptr;
  wxSpinCtrl* heightPercent_ = nullptr;
  wxCheckBox* aspect_ = nullptr;
  wxTextCtrl* rotate_ = nullptr;
  wxCheckBox* flipH_ = nullptr;
  wxCheckBox* flipV_ = nullptr;
};

}  // namespace zel
