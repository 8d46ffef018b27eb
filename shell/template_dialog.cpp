/*
 * Shows a folder's templates in a list where the user picks, renames or deletes them. The store
 * owns the files, and the list only mirrors its sorted entries. Choosing, by OK or by activating
 * an item, records the chosen path and saves the entry's name as the default template, which the
 * constructor preselects the next time. RunTemplateDialog returns true with the path only when the
 * dialog ends with OK and a path was chosen.
 */
#include "shell/template_dialog.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "platform/utf16.h"
#include "shell/template_store.h"
#include "shell/wx_support.h"
#include "view/setting_names.h"
#include "view/view_host.h"

namespace zel {

namespace {

class CTemplateDialog final : public wxDialog {
 public:
  CTemplateDialog(wxWindow* parent, const std::string& folder, SettingsStore& settings)
      : wxDialog(parent, wxID_ANY, "Template", wxDefaultPosition, wxDefaultSize,
                 wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
        store_(folder),
        settings_(settings) {
    list_ = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(300, 200)),
                           wxLC_LIST | wxLC_SINGLE_SEL | wxLC_EDIT_LABELS);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* rename = new wxButton(this, wxID_ANY, "Rename");
    auto* remove = new wxButton(this, wxID_ANY, "Delete");
    buttons->Add(rename, 0, wxRIGHT, FromDIP(6));
    buttons->Add(remove, 0, wxRIGHT, FromDIP(6));
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxRIGHT, FromDIP(6));
    buttons->Add(new wxButton(this, wxID_OK, "OK"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list_, 1, wxEXPAND | wxALL, FromDIP(8));
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    SetSizerAndFit(sizer);

    std::u16string wanted;
    if (!settings_.ReadSettingString(setting::kDefaultTemplate, wanted)) wanted.clear();
    // The store's Fill returns the index to preselect. An index outside the list selects nothing.
    Fill(store_.Fill(ToUtf8(wanted)));

    rename->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StartRename(); });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Delete(); });
    Bind(wxEVT_BUTTON, &CTemplateDialog::OnOk, this, wxID_OK);
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { Choose(); });
    list_->Bind(wxEVT_LIST_END_LABEL_EDIT, &CTemplateDialog::OnEndEdit, this);
  }

  const std::string& chosen() const { return chosen_; }

 private:
  // Returns -1 when nothing is selected; the list allows at most one selection.
  int Selected() const { return int(list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)); }

  // The list shows the store's entries in its (sorted) order, so list
  // index and store index are the same.
  void Fill(int select) {
    list_->DeleteAllItems();
    const auto& entries = store_.entries();
    for (size_t i = 0; i < entries.size(); ++i) list_->InsertItem(long(i), wxString::FromUTF8(entries[i].name));
    // A negative or too large index, such as the -1 passed after a rename, leaves the list with no
    // selection.
    if (select >= 0 && select < list_->GetItemCount()) {
      list_->SetItemState(select, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
      list_->EnsureVisible(select);
    }
  }

  void Choose() {
    const int index = Selected();
    // OK with nothing selected ends the dialog as cancelled, so RunTemplateDialog returns false.
    if (index < 0) {
      EndModal(wxID_CANCEL);
      return;
    }
    chosen_ = store_.PathAt(index);
    // The entry's name is saved rather than its full path, because the name is what the
    // constructor looks up the next time.
    settings_.WriteSettingString(setting::kDefaultTemplate, Utf16FromUtf8(store_.entries()[size_t(index)].name));
    EndModal(wxID_OK);
  }

  void OnOk(wxCommandEvent&) { Choose(); }

  void Delete() {
    const int index = Selected();
    if (index < 0) return;
    // The store asks its yes/no question through this callback and returns the index to select
    // afterwards.
    const int next = store_.DeleteAt(index, [this](std::u16string_view question) {
      return ShowMessageBox(this, question, MB_YESNO | MB_ICONSTOP);
    });
    // The list is refilled only when the count changed, so a delete that removed nothing keeps the
    // list and its selection.
    if (int(store_.entries().size()) != list_->GetItemCount()) Fill(next);
  }

  void StartRename() {
    const int index = Selected();
    if (index < 0) return;
    list_->SetFocus();
    list_->EditLabel(index);
  }

  void OnEndEdit(wxListEvent& event) {
    // The list shows file names only: the edited label is never kept.
    event.Veto();
    // The index is read now, while the edited item is still the selected one.
    const int index = Selected();
    if (event.IsEditCancelled() || index < 0) return;
    const std::string name = PathFromWx(event.GetLabel());
    // The list is refilled after the edit control has gone.
    CallAfter([this, index, name] {
      // Every outcome except kUnchanged reloads the store and refills the list with no selection,
      // since a rename can move the entry in the sorted order.
      switch (store_.RenameAt(index, name)) {
        case TemplateRename::kUnchanged:
          return;
        case TemplateRename::kRenamed:
          break;
        case TemplateRename::kInvalidName:
          ShowMessageBox(this, kTemplateNameInvalid, MB_OK | MB_ICONEXCLAMATION);
          break;
        case TemplateRename::kExists:
          ShowMessageBox(this, kTemplateNameTaken, MB_OK | MB_ICONEXCLAMATION);
          break;
        case TemplateRename::kFailed:
          ShowMessageBox(this, kTemplateRenameFailed, MB_OK | MB_ICONEXCLAMATION);
          break;
      }
      store_.Fill();
      Fill(-1);
    });
  }

  TemplateStore store_;
  SettingsStore& settings_;
  wxListCtrl* list_ = nullptr;
  std::string chosen_;
};

}  // namespace

// path is written only when a template was chosen; otherwise the caller's value stays as it was.
bool RunTemplateDialog(wxWindow* parent, const std::string& folder, SettingsStore& settings, std::string& path) {
  CTemplateDialog dialog(parent, folder, settings);
  if (dialog.ShowModal() != wxID_OK || dialog.chosen().empty()) return false;
  path = dialog.chosen();
  return true;
}

}  // namespace zel
