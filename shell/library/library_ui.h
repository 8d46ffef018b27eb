// What both library dialogs share: the category list, the New Category and
// Rename Category dialogs, and sizes a finger can hit on a 480 x 640 screen.
#pragma once

#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/window.h>

#include "view/settings_store.h"

namespace zel {

// Buttons and list rows tall enough for a finger.
inline constexpr int kFingerHeight = 44;
// The dialogs never grow past a 480 x 640 screen.
wxSize LibraryDialogSize(wxWindow* parent);

// The library root below the program's folder, made (and seeded with the
// starter library the first time) when it is missing.
std::string PrepareLibraryRoot();

// Fills choice with the root's categories (returned) and selects the first,
// or the stored LastCategory when it is in range.
std::vector<std::string> FillCategories(wxChoice* choice, const std::string& root, const SettingsStore& settings);
// Selects the category of that exact name; false when there is none.
bool SelectCategory(wxChoice* choice, const std::vector<std::string>& categories, const std::string& name);

// The New Category dialog; on OK with a name, creates it. created receives
// the new name. A refusal or failure is shown.
bool AskNewCategory(wxWindow* parent, const std::string& root, std::string* created);
// The Rename Category dialog, pre-filled with current.
bool AskRenameCategory(wxWindow* parent, const std::string& root, const std::string& current, std::string* renamed);

}  // namespace zel
