// CSendToLibraryDialog ("Send to Library"): a name and a category for the
// view's selection, stored as an AI item with its thumbnail. A store that
// fails is reported and the dialog stays open, so the name can be changed.
#pragma once

#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "model/drawing.h"
#include "model/edit_ops.h"
#include "view/settings_store.h"

namespace zel {

class CSendToLibraryDialog final : public wxDialog {
 public:
  CSendToLibraryDialog(wxWindow* parent, SettingsStore& settings, const Drawing& drawing, const Selection& selection,
                       bool antialias);

 private:
  void OnOk(wxCommandEvent& event);

  SettingsStore& settings_;
  const Drawing& drawing_;
  Selection selection_;
  bool antialias_;
  std::string root_;
  wxTextCtrl* name_;
  wxChoice* categoryChoice_;
  std::vector<std::string> categories_;
};

}  // namespace zel
