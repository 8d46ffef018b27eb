// CTextPage: the text's content and its type, artistic or paragraph.
#pragma once

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "shell/sheets/sheet_page.h"
#include "view/sheets/text_page_model.h"

namespace zel {

class CFontPage;

class CTextPage final : public CSheetPage {
 public:
  CTextPage(wxWindow* parent, const SheetTarget& target);
  // The font page the type enables the angle of, and that is applied first.
  void SetFontPage(CFontPage* font) { font_ = font; }
  void Apply() override;
  wxTextCtrl* edit() const { return scroll_->GetValue() ? scrolling_ : wrapping_; }

 private:
  void SwapEdits();

  const SheetTarget& target_;
  TextFields loaded_;
  CFontPage* font_ = nullptr;
  wxTextCtrl* wrapping_;
  wxTextCtrl* scrolling_;
  wxChoice* type_;
  wxCheckBox* scroll_;
};

}  // namespace zel
