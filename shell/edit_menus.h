// The Edit, View, Pages and Help menus of the main frame, the keys of the
// drawing commands, and the page indicator.
#pragma once

#include <vector>

#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/menu.h>

namespace zel {

class CViewWindow;

wxMenu* BuildEditMenu();
wxMenu* BuildViewMenu();
wxMenu* BuildPagesMenu();
wxMenu* BuildHelpMenu();

// Appends the Edit and View menus to bar at position, and the Pages menu
// after them; returns the position after the three.
size_t InsertEditMenus(wxMenuBar* bar, size_t position);

// The keys of the drawing commands: the menu entries' keys, and those no
// entry shows (the arrows, + and -, Ctrl+Shift+Z).
std::vector<wxAcceleratorEntry> DrawingKeys();

// Shows "current/count" at the end of the frame's tool bar whenever the
// view's page changes.
void ShowPageIndicator(wxFrame* frame, CViewWindow* viewWindow);

}  // namespace zel
