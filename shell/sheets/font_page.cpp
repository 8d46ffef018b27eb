/*
 * Builds the font page from the FontFields that LoadFontFields reads for the target, using the
 * installed font families as the face list. Fields() starts from loaded_ and overwrites every
 * editable value from the controls. Check and Apply both use that snapshot, passing it to
 * ValidateFontFields and ApplyFontFields. The style boxes have three states, including a
 * user-settable third state, only when loaded_.threeState is set. EnableAngle keeps the angle text
 * across being turned off and on again.
 */
#include "shell/sheets/font_page.h"

#include <wx/sizer.h>

#include "platform/font.h"
#include "platform/utf16.h"
#include "shell/sheets/touch_layout.h"
#include "shell/wx_support.h"
#include "view/sheets/sheet_numbers.h"

namespace zel {

namespace {

// Copies the strings into wx form, keeping their order.
wxArrayString Items(const std::vector<std::u16string>& items) {
  wxArrayString out;
  for (const std::u16string& s : items) out.Add(ToWx(s));
  return out;
}

wxCheckBoxState StateOf(TriState t) {
  return t == TriState::kTicked ? wxCHK_CHECKED : t == TriState::kMixed ? wxCHK_UNDETERMINED : wxCHK_UNCHECKED;
}

TriState TriOf(const wxCheckBox* box) {
  const wxCheckBoxState s = box->Get3StateValue();
  return s == wxCHK_CHECKED ? TriState::kTicked : s == wxCHK_UNDETERMINED ? TriState::kMixed : TriState::kClear;
}

}  // namespace

CFontPage::CFontPage(wxWindow* parent, const SheetTarget& target) : CSheetPage(parent), target_(target) {
  std::vector<std::u16string> families;
  // Family names are converted to UTF-16 so LoadFontFields and the face choice work with the same
  // strings.
  for (const std::string& f : FontFamilies()) families.push_back(Utf16FromUtf8(f));
  loaded_ = LoadFontFields(target, families);

  auto* top = new wxBoxSizer(wxVERTICAL);
  face_ = Touch(new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, Items(families)), 200);
  // An empty face leaves the choice unselected, and Fields then reads the face back as empty.
  if (!loaded_.face.empty()) face_->SetStringSelection(ToWx(loaded_.face));
  AddRow(this, top, "Font:", face_);
  size_ = Touch(new wxComboBox(this, wxID_ANY, ToWx(loaded_.size), wxDefaultPosition, wxDefaultSize,
                               Items(FontSizeItems())),
                120);
  AddRow(this, top, "Size:", size_);
  alignment_ = Touch(new wxChoice(this, wxID_ANY));
  for (const char* a : {"Left", "Center", "Right"}) alignment_->Append(a);
  // A negative alignment leaves the choice unselected, and Fields then returns wxNOT_FOUND.
  alignment_->SetSelection(loaded_.alignment >= 0 ? loaded_.alignment : wxNOT_FOUND);
  AddRow(this, top, "Alignment:", alignment_);
  angle_ = Touch(new wxComboBox(this, wxID_ANY, ToWx(loaded_.angle), wxDefaultPosition, wxDefaultSize,
                                Items(FontAngleItems())),
                 120);
  angle_->Enable(loaded_.angleEnabled);
  AddRow(this, top, "Angle:", angle_);
  const long style = loaded_.threeState ? wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER : wxCHK_2STATE;
  bold_ = Touch(new wxCheckBox(this, wxID_ANY, "Bold", wxDefaultPosition, wxDefaultSize, style));
  italic_ = Touch(new wxCheckBox(this, wxID_ANY, "Italic", wxDefaultPosition, wxDefaultSize, style));
  underline_ = Touch(new wxCheckBox(this, wxID_ANY, "Underline", wxDefaultPosition, wxDefaultSize, style));
  // Two-state boxes cannot show kMixed, so in that mode only kTicked checks them.
  const auto set = [&](wxCheckBox* box, TriState t) {
    if (loaded_.threeState) box->Set3StateValue(StateOf(t));
    else box->SetValue(t == TriState::kTicked);
  };
  set(bold_, loaded_.bold);
  set(italic_, loaded_.italic);
  set(underline_, loaded_.underline);
  auto* styles = new wxBoxSizer(wxHORIZONTAL);
  for (wxCheckBox* box : {bold_, italic_, underline_}) styles->Add(box, 0, wxRIGHT, 10);
  top->Add(styles, 0, wxALL, 3);
  SetSizer(top);
}

void CFontPage::EnableAngle(bool on) {
  // Returning early keeps a second disable from replacing the saved angle with "0".
  if (on == angle_->IsEnabled()) return;
  // A paragraph has no angle; going back to artistic text brings back what
  // the field held, so that an untouched angle stays untouched.
  if (!on) {
    angleBeforeParagraph_ = angle_->GetValue();
    // ChangeValue sends no text event, so setting the field here does not count as an edit.
    angle_->ChangeValue("0");
  } else if (angleBeforeParagraph_) {
    angle_->ChangeValue(*angleBeforeParagraph_);
  }
  angle_->Enable(on);
}

FontFields CFontPage::Fields() const {
  FontFields f = loaded_;
  f.face = face_->GetSelection() == wxNOT_FOUND ? std::u16string() : FromWx(face_->GetStringSelection());
  f.size = FromWx(size_->GetValue());
  f.alignment = alignment_->GetSelection();
  f.angle = FromWx(angle_->GetValue());
  f.angleEnabled = angle_->IsEnabled();
  // In two-state mode an unchecked box gives kClear, never kMixed.
  f.bold = loaded_.threeState ? TriOf(bold_) : bold_->GetValue() ? TriState::kTicked : TriState::kClear;
  f.italic = loaded_.threeState ? TriOf(italic_) : italic_->GetValue() ? TriState::kTicked : TriState::kClear;
  f.underline =
      loaded_.threeState ? TriOf(underline_) : underline_->GetValue() ? TriState::kTicked : TriState::kClear;
  return f;
}

bool CFontPage::Check(std::u16string& message, wxWindow*& field) {
  if (ValidateFontFields(loaded_, Fields(), message)) return true;
  // Focus goes to the angle when the size parses as an integer. For example, size "abc" focuses
  // the size field, while size "12" with angle "x" focuses the angle field.
  field = ScanInteger(FromWx(size_->GetValue())).has_value() ? static_cast<wxWindow*>(angle_) : size_;
  return false;
}

void CFontPage::Apply() {
  // Applied once, whether by the text page or on its own.
  if (applied_) return;
  // The flag is set before applying, so a second call does nothing.
  applied_ = true;
  ApplyFontFields(target_, loaded_, Fields());
}

}  // namespace zel
