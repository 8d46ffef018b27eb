// CFontPage: face, size, alignment, angle and style of text.
#pragma once

#include <optional>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>

#include "shell/sheets/sheet_page.h"
#include "view/sheets/font_page_model.h"

namespace zel {

class CFontPage final : public CSheetPage {
 public:
  CFontPage(wxWindow* parent, const SheetTarget& target);
  bool Check(std::u16string& message, wxWindow*& field) override;
  void Apply() override;
  // The text page's type: the angle applies to artistic text only.
  void EnableAngle(bool on);

 private:
  FontFields Fields() const;

  const SheetTarget& target_;
  FontFields loaded_;
  bool applied_ = false;
  std::optional<wxString> angleBeforeParagraph_;
  wxChoice* face_;
  wxComboBox* size_;
  wxChoice* alignment_;
  wxComboBox* angle_;
  wxCheckBox* bold_;
  wxCheckBox* italic_;
  wxCheckBox* underline_;
};

}  // namespace zel
