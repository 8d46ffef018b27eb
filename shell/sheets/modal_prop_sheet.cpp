/*
 * Builds the Properties sheet with one page for each kind that PagesFor gives for the target, in
 * that order, and links the text page to the font page. OK and the sheet keys both run
 * CheckAndApply. Cancel tells each page it was cancelled and then ends the dialog.
 */
#include "shell/sheets/modal_prop_sheet.h"

#include <wx/bookctrl.h>
#include <wx/button.h>

#include "shell/sheets/color_page.h"
#include "shell/sheets/font_page.h"
#include "shell/sheets/size_page.h"
#include "shell/sheets/text_page.h"
#include "shell/sheets/touch_layout.h"
#include "shell/wx_support.h"
#include "view/view_host.h"

namespace zel {

// Pages are checked in order. At the first one that refuses, the book turns to that page, shows
// its message, focuses the reported field if any, and the sheet stays open.
bool CheckAndApply(wxPropertySheetDialog* sheet, const std::vector<CSheetPage*>& pages) {
  for (CSheetPage* page : pages) {
    std::u16string message;
    wxWindow* field = nullptr;
    if (page->Check(message, field)) continue;
    wxBookCtrlBase* book = sheet->GetBookCtrl();
    const int index = book->FindPage(page);
    if (index != wxNOT_FOUND) book->SetSelection(size_t(index));
    ShowMessageBox(sheet, message, MB_OK | MB_ICONEXCLAMATION);
    if (field) field->SetFocus();
    return false;
  }
  // Apply runs only after every page has passed Check, so no page writes anything when another
  // page fails.
  for (CSheetPage* page : pages) page->Apply();
  sheet->EndModal(wxID_OK);
  return true;
}

CModalPropSheet::CModalPropSheet(wxWindow* parent, SheetTarget target, SettingsStore* settings,
                                 const UnitScale& unit)
    : target_(std::move(target)) {
  Create(parent, wxID_ANY, "Properties");
  wxBookCtrlBase* book = GetBookCtrl();
  CTextPage* text = nullptr;
  CFontPage* font = nullptr;
  for (SheetPage kind : PagesFor(target_)) {
    CSheetPage* page = nullptr;
    switch (kind) {
      case SheetPage::kColor:
        page = new CColorPage(book, target_, settings);
        book->AddPage(page, "Color");
        break;
      case SheetPage::kFont:
        page = font = new CFontPage(book, target_);
        book->AddPage(page, "Font");
        break;
      case SheetPage::kText:
        page = text = new CTextPage(book, target_);
        book->AddPage(page, "Text");
        break;
      case SheetPage::kSize:
        page = new CSizePage(book, target_, unit);
        book->AddPage(page, "Size");
        break;
    }
    pages_.push_back(page);
  }
  // The link is made after all pages exist. font is null when the target has no font page.
  if (text) text->SetFontPage(font);
  CreateButtons(wxOK | wxCANCEL);
  for (int id : {wxID_OK, wxID_CANCEL})
    if (wxWindow* b = FindWindow(id)) Touch(b, 100);
  Bind(wxEVT_BUTTON, &CModalPropSheet::OnOk, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CModalPropSheet::OnCancel, this, wxID_CANCEL);
  // The sheet keys run the same check-and-apply as the OK button.
  BindSheetKeys(this, [this] { CheckAndApply(this, pages_); });
  LayoutDialog();
  FitSheet(this);
}

void CModalPropSheet::OnOk(wxCommandEvent&) { CheckAndApply(this, pages_); }

void CModalPropSheet::OnCancel(wxCommandEvent&) {
  // Each page gets Cancelled before the dialog closes.
  for (CSheetPage* page : pages_) page->Cancelled();
  EndModal(wxID_CANCEL);
}

}  // namespace zel
