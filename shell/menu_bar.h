// The menu bar: "File", "Edit", "View" and "Tools" with their submenus, the
// recent files, and the accelerators that have no menu entry.
#pragma once

#include <vector>

#include <wx/accel.h>
#include <wx/menu.h>

namespace zel {

struct MenuBarParts {
  wxMenuBar* bar = nullptr;
  wxMenu* recentFiles = nullptr;  // the "Recent Files" submenu of "File"
};

// "Export Bitmap..." is in the File menu only while a request file is active.
MenuBarParts BuildMenuBar(bool withExportBitmap);

// The keys of the drawing commands: the menu entries' keys again, and those
// no entry shows (the arrows, + and -, Ctrl+Shift+Z, F1).
std::vector<wxAcceleratorEntry> BuildAccelerators();

}  // namespace zel
