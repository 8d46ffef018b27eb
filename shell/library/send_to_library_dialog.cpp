/*
 * A modal form that stores the view's current selection as a library item, with a name field, a
 * category choice over the root's folders and a button that makes a new category. OnOk runs from
 * the OK button or from Enter in the name field. It checks the name and the category, asks before
 * replacing an existing file, then calls StoreItem; only a successful store or an empty name
 * closes the dialog. The dialog keeps references to the settings and the drawing, so both must
 * outlive it, and it holds its own Selection member.
 */
#include "shell/library/send_to_library_dialog.h"

#include <filesystem>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "library/library_messages.h"
#include "library/library_names.h"
#include "library/library_store.h"
#include "shell/library/library_ui.h"
#include "shell/shell_settings.h"
#include "shell/wx_support.h"
#include "view/view_host.h"

namespace zel {

CSendToLibraryDialog::CSendToLibraryDialog(wxWindow* parent, SettingsStore& settings, const Drawing& drawing,
                                           const Selection& selection, bool antialias)
    : wxDialog(parent, wxID_ANY, "Send to Library"),
      settings_(settings),
      drawing_(drawing),
      selection_(selection),
      antialias_(antialias),
      root_(PrepareLibraryRoot()) {
  name_ = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(-1, kFingerHeight), wxTE_PROCESS_ENTER);
  categoryChoice_ = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(-1, kFingerHeight));
  auto* newCategory = new wxButton(this, wxID_ANY, "New Category...", wxDefaultPosition, wxSize(-1, kFingerHeight));

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(this, wxID_ANY, "Name:"), 0, wxLEFT | wxRIGHT | wxTOP, 8);
  sizer->Add(name_, 0, wxEXPAND | wxALL, 8);
  sizer->Add(new wxStaticText(this, wxID_ANY, "Category:"), 0, wxLEFT | wxRIGHT, 8);
  sizer->Add(categoryChoice_, 0, wxEXPAND | wxALL, 8);
  sizer->Add(newCategory, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
  sizer->AddStretchSpacer();
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_OK, "OK", wxDefaultPosition, wxSize(110, kFingerHeight)), 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel", wxDefaultPosition, wxSize(110, kFingerHeight)));
  sizer->Add(buttons, 0, wxEXPAND | wxALL, 8);
  SetSizer(sizer);
  const wxSize screen = LibraryDialogSize(parent);
  // The width matches the library dialog, but the height is capped at 360.
  SetSize(wxSize(screen.x, std::min(screen.y, 360)));
  CentreOnParent();

  categories_ = FillCategories(categoryChoice_, root_, settings_);
  newCategory->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    std::string created;
    if (!AskNewCategory(this, root_, &created)) return;
    categories_ = FillCategories(categoryChoice_, root_, settings_);
    // The new category is selected by its name after the refill; otherwise the refill would leave
    // the stored last category chosen.
    SelectCategory(categoryChoice_, categories_, created);
  });
  Bind(wxEVT_BUTTON, &CSendToLibraryDialog::OnOk, this, wxID_OK);
  name_->Bind(wxEVT_TEXT_ENTER, &CSendToLibraryDialog::OnOk, this);
  name_->SetFocus();
}

void CSendToLibraryDialog::OnOk(wxCommandEvent& /*event*/) {
  const int index = categoryChoice_->GetSelection();
  const std::string name = PathFromWx(name_->GetValue().Strip(wxString::both));
  // An empty name closes with OK and stores nothing, but it still records the chosen category.
  if (name.empty()) {
    SaveLastCategory(settings_, index);
    EndModal(wxID_OK);
    return;
  }
  // The name is checked before the category, so a bad name is reported even when no category
  // exists.
  if (!IsValidName(name)) {
    ShowMessageBox(this, kLibraryBadName, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (index < 0 || index >= int(categories_.size())) {
    ShowMessageBox(this, kLibraryNoCategory, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The item file sits directly in the category folder, as root/category/file.
  const std::string path = root_ + "/" + categories_[size_t(index)] + "/" + StoredItemFile(name);
  std::error_code ec;
  // An error from exists counts as "not there", so the store goes ahead without asking.
  if (std::filesystem::exists(path, ec)) {
    std::u16string question = u"The item '" + FromWx(PathToWx(name)) + u"' exists\nReplace?";
    // Declining the replacement leaves the dialog open.
    if (ShowMessageBox(this, question, MB_YESNO | MB_ICONSTOP) != IDYES) return;
  }
  std::u16string message;
  if (!StoreItem(drawing_, selection_, path, antialias_, &message)) {
    // Stay open: the user can pick another name or category.
    ShowMessageBox(this, message, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The category is remembered only after a successful store.
  SaveLastCategory(settings_, index);
  EndModal(wxID_OK);
}

}  // namespace zel
