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
  artistic_ = Touch(new wxRadioButton(this, wxID_ANY, "Artistic text", wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
  paragraph_ = Touch(new wxRadioButton(this, wxID_ANY, "Paragraph text"));
  artistic_->SetValue(loaded_.type == kTextArtistic);
  paragraph_->SetValue(loaded_.type == kTextParagraph);
  scroll_ = Touch(new wxCheckBox(this, wxID_ANY, "Horizontal scroll"));
  auto* types = new wxBoxSizer(wxHORIZONTAL);
  types->Add(artistic_, 0, wxRIGHT, 10);
  types->Add(paragraph_, 0);
  top->Add(types, 0, wxALL, 3);
  top->Add(scroll_, 0, wxALL, 3);
  SetSizer(top);
  artistic_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
    if (font_) font_->EnableAngle(true);
  });
  paragraph_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
    if (font_) font_->EnableAngle(false);
  });
  scroll_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SwapEdits(); });
  // The text is what a new text needs first.
  CallAfter([this] {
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
  f.type = artistic_->GetValue() ? kTextArtistic : paragraph_->GetValue() ? kTextParagraph : 0;
  ApplyTextFields(target_, f);
}

}  // namespace zel
