#include "shell/sheets/text_page.h"

#include <wx/sizer.h>

#include "shell/sheets/font_page.h"
#include "shell/sheets/touch_layout.h"
#include "shell/wx_support.h"

namespace zel {

CTextPage::CTextPage(wxWindow* parent, const SheetTarget& target) : CSheetPage(parent), target_(target) {
  loaded_ = LoadTextFields(target);
  auto* top = new wxBoxSizer(wxVERTICAL);
  wrapping_ = new wxTextCtrl(this, wxID_ANY, ToWx(loaded_.text), wxDefaultPosition, wxSize(-1, 150),
                             wxTE_MULTILINE | wxTE_WORDWRAP);
  scrolling_ = new wxTextCtrl(this, wxID_ANY, ToWx(loaded_.text), wxDefaultPosition, wxSize(-1, 150),
                              wxTE_MULTILINE | wxTE_DONTWRAP | wxHSCROLL);
  scrolling_->Hide();
  top->Add(wrapping_, 1, wxEXPAND | wxALL, 3);
  top->Add(scrolling_, 1, wxEXPAND | wxALL, 3);
  // A choice, not radio buttons: with texts of both types selected it shows
  // none, and each text keeps its type unless the user picks one.
  type_ = Touch(new wxChoice(this, wxID_ANY), 200);
  type_->Append("Artistic text");
  type_->Append("Paragraph text");
  type_->SetSelection(loaded_.type == kTextArtistic    ? 0
                      : loaded_.type == kTextParagraph ? 1
                                                       : wxNOT_FOUND);
  scroll_ = Touch(new wxCheckBox(this, wxID_ANY, "Horizontal scroll"));
  top->Add(type_, 0, wxALL, 3);
  top->Add(scroll_, 0, wxALL, 3);
  SetSizer(top);
  type_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    if (font_) font_->EnableAngle(type_->GetSelection() != 1);
  });
  scroll_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SwapEdits(); });
  // The text is what a new text needs first; a text page behind another
  // page leaves the focus where that page put it.
  CallAfter([this] {
    if (!IsShownOnScreen()) return;
    wrapping_->SetFocus();
    wrapping_->SelectAll();
  });
}

void CTextPage::SwapEdits() {
  wxTextCtrl* to = edit();
  wxTextCtrl* from = to == wrapping_ ? scrolling_ : wrapping_;
  long start = 0, end = 0;
  from->GetSelection(&start, &end);
  to->ChangeValue(from->GetValue());
  to->SetSelection(start, end);
  from->Hide();
  to->Show();
  Layout();
  to->SetFocus();
}

void CTextPage::Apply() {
  if (font_) font_->Apply();
  TextFields f;
  f.text = FromWx(edit()->GetValue());
  const int type = type_->GetSelection();
  f.type = type == 0 ? kTextArtistic : type == 1 ? kTextParagraph : 0;
  ApplyTextFields(target_, loaded_, f);
}

}  // namespace zel
