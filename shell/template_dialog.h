// The "Template" dialog: the templates of the templates folder in a list,
// with "Rename", "Delete", "Cancel" and OK.
#pragma once

#include <string>

#include <wx/window.h>

#include "view/settings_store.h"

namespace zel {

// True with the chosen template's full path; the choice is remembered as
// the "DefaultTemplate" setting and selected the next time.
bool RunTemplateDialog(wxWindow* parent, const std::string& folder, SettingsStore& settings, std::string& path);

}  // namespace zel
