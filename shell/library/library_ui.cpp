/*
 * Helpers that both library dialogs share: the dialog size for the parent's screen, a library root
 * made ready on disk, filling and selecting the category choice, and name prompts that create or
 * rename a category folder. Errors from the folder operations come back as text and are shown in a
 * message box here, so callers see only true or false.
 */
#include "shell/library/library_ui.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/textdlg.h>

#include "library/library_folder.h"
#include "library/library_seed.h"
#include "shell/app_directory.h"
#include "shell/shell_settings.h"
#include "shell/wx_support.h"
#include "view/view_host.h"

namespace zel {

wxSize LibraryDialogSize(wxWindow* parent) {
  int index = wxDisplay::GetFromWindow(parent);
  // A window that is on no display is measured against display 0.
  if (index == wxNOT_FOUND) index = 0;
  const wxRect area = wxDisplay(static_cast<unsigned>(index)).GetClientArea();
  // Each side is capped separately. A 1920 x 1080 work area gives 480 x 600, and a 400 x 500 one
  // gives the whole 400 x 500.
  return wxSize(std::min(area.width, 480), std::min(area.height, 600));
}

std::string PrepareLibraryRoot() {
  const std::string root = LibraryRoot(AppDirectory());
  EnsureLibraryRoot(root, ShippedLibraryFolder());  // a failure shows as an empty library
  return root;
}

std::vector<std::string> FillCategories(wxChoice* choice, const std::string& root, const SettingsStore& settings) {
  const std::vector<std::string> categories = ListCategories(root);
  choice->Clear();
  for (const std::string& c : categories) choice->Append(PathToWx(c));
  // The first category is the default. A stored index outside the new list is ignored: a stored 5
  // with only 3 categories leaves the first one selected.
  if (!categories.empty()) choice->SetSelection(0);
  if (const std::optional<int32_t> last = LoadLastCategory(settings);
      last && *last >= 0 && *last < int32_t(categories.size())) {
    choice->SetSelection(*last);
  }
  return categories;
}

bool SelectCategory(wxChoice* choice, const std::vector<std::string>& categories, const std::string& name) {
  const auto it = std::find(categories.begin(), categories.end(), name);
  if (it == categories.end()) return false;
  // A position in categories equals the position in the choice, because FillCategories appends
  // them in the same order.
  choice->SetSelection(int(it - categories.begin()));
  return true;
}

namespace {

bool AskName(wxWindow* parent, const wxString& prompt, const wxString& caption, const wxString& value,
             std::string* name) {
  wxTextEntryDialog dialog(parent, prompt, caption, value);
  if (dialog.ShowModal() != wxID_OK) return false;
  *name = PathFromWx(dialog.GetValue().Strip(wxString::both));
  return !name->empty();
}

}  // namespace

bool AskNewCategory(wxWindow* parent, const std::string& root, std::string* created) {
  std::string name;
  if (!AskName(parent, "Category name:", "New Category", "", &name)) return false;
  std::u16string message;
  if (!CreateCategory(root, name, &message)) {
    ShowMessageBox(parent, message, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  *created = name;
  return true;
}

bool AskRenameCategory(wxWindow* parent, const std::string& root, const std::string& current, std::string* renamed) {
  std::string name;
  // An unchanged name is treated as a cancel, and nothing is renamed.
  if (!AskName(parent, "New name:", "Rename Category", PathToWx(current), &name) || name == current) return false;
  std::u16string message;
  if (!RenameCategory(root, current, name, &message)) {
    ShowMessageBox(parent, message, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  *renamed = name;
  return true;
}

}  // namespace zel
