// The node commands' menus: the popup a held press on a contour opens, and
// the "Nodes" submenu of the menu bar. Labels live here; which commands a
// popup shows, and which are enabled, the view decides.
#pragma once

#include <vector>

#include <wx/menu.h>

#include "view/view_host.h"

namespace zel {

// The popup for the items (command 0 is a separator).
wxMenu* BuildNodePopupMenu(const std::vector<PopupMenuItem>& items);
// Every node command, for a menu bar; kept enabled by the view's update rules.
wxMenu* BuildNodesMenu();

}  // namespace zel
