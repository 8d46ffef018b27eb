// CLibraryDialog ("Library"): categories, the items of the chosen category
// with their thumbnails, and the library menu ("..." or a right click /
// tap-and-hold on the list). On OK, chosenItem() is the full path of the
// chosen item, empty when none was chosen.
#pragma once

#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>

#include "library/library_folder.h"
#include "view/settings_store.h"

namespace zel {

class CLibraryDialog final : public wxDialog {
 public:
  CLibraryDialog(wxWindow* parent, SettingsStore& settings);

  const std::string& chosenItem() const { return chosen_; }

 private:
  void FillCategories();
  void FillItems();
  std::string CategoryFolder() const;
  const LibraryItem* SelectedItem() const;
  void Choose();
  void ShowLibraryMenu();

  void OnMenuCommand(wxCommandEvent& event);
  void OnEndLabelEdit(wxListEvent& event);

  SettingsStore& settings_;
  std::string root_;
  wxChoice* categoryChoice_;
  wxListCtrl* list_;
  wxImageList* images_;  // owned by the list
  std::vector<std::string> categories_;
  std::vector<LibraryItem> items_;
  std::string chosen_;
};

}  // namespace zel
