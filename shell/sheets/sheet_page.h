// A page of the properties or settings sheet: it checks its fields before
// the sheet closes with OK and then writes them back.
#pragma once

#include <string>

#include <wx/panel.h>

namespace zel {

class CSheetPage : public wxPanel {
 public:
  explicit CSheetPage(wxWindow* parent) : wxPanel(parent, wxID_ANY) {}
  // False with a message for the user when a field holds what the page
  // cannot take; the sheet then stays open and nothing is applied.
  virtual bool Check(std::u16string& /*message*/, wxWindow*& /*field*/) { return true; }
  // OK: writes the page's values.
  virtual void Apply() = 0;
  // Cancel.
  virtual void Cancelled() {}
};

}  // namespace zel
