/*
 * Keeps each node command's two labels in one table, kNodeItems, whose rows with command 0 are
 * separators. BuildNodesMenu copies the whole table in order using the mnemonic labels.
 * BuildNodePopupMenu instead follows the caller's item list and looks up each command's plain
 * label in the table.
 */
#include "shell/node_menu.h"

#include "shell/wx_support.h"
#include "view/command_ids.h"

namespace zel {

namespace {

struct NodeItem {
  int command;
  const char* popupLabel;
  const char* menuLabel;
};

constexpr NodeItem kNodeItems[] = {
    {cmd::kNodeLine, "Line", "&Line"},
    {cmd::kNodeCusp, "Cusp", "&Cusp"},
    {cmd::kNodeSmooth, "Smooth", "S&mooth"},
    {cmd::kNodeSymmetrical, "Symmetrical", "S&ymmetrical"},
    {0, nullptr, nullptr},
    {cmd::kNodeAddPoint, "Add point", "&Add point"},
    {cmd::kNodeDeletePoint, "Delete point", "&Delete point"},
    {0, nullptr, nullptr},
    {cmd::kNodeSplitCurve, "Split curve", "S&plit curve"},
    {cmd::kNodeCloseCurve, "Close curve", "Cl&ose curve"},
};

// Linear search; it returns null for a command the table lacks, and the popup then leaves that
// item out.
const char* PopupLabel(int command) {
  for (const NodeItem& item : kNodeItems)
    if (item.command == command) return item.popupLabel;
  return nullptr;
}

}  // namespace

wxMenu* BuildNodePopupMenu(const std::vector<PopupMenuItem>& items) {
  auto* menu = new wxMenu;
  for (const PopupMenuItem& item : items) {
    if (item.command == 0) {
      menu->AppendSeparator();
      continue;
    }
    const char* label = PopupLabel(item.command);
    if (!label) continue;
    menu->Append(WxIdFromCommand(item.command), label);
    // Each item's enabled flag is applied by id right after the item is appended; separators
    // ignore the flag.
    menu->Enable(WxIdFromCommand(item.command), item.enabled);
  }
  return menu;
}

wxMenu* BuildNodesMenu() {
  auto* menu = new wxMenu;
  for (const NodeItem& item : kNodeItems) {
    if (item.command == 0) menu->AppendSeparator();
    else menu->Append(WxIdFromCommand(item.command), item.menuLabel);
  }
  return menu;
}

}  // namespace zel
