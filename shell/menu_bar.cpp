/*
 * Builds the editor's menu bar and its table of extra keys. The Edit, View, Pages and Tools menus
 * come from constant tables of Entry rows. Fill turns those rows into wxMenu items, opening a
 * nested submenu at each kSubmenu row and closing it at the matching kEnd. The File menu is built
 * by hand because it holds the Recent Files submenu, whose pointer goes back to the caller in
 * MenuBarParts, and the optional Export Bitmap entry. Menu ids and accelerator ids both go through
 * WxIdFromCommand, so a key and the menu entry for the same command reach the same handler.
 */
#include "shell/menu_bar.h"

#include <iterator>

#include "shell/node_menu.h"
#include "shell/wx_support.h"
#include "view/command_ids.h"

namespace zel {

namespace {

// kEnd closes the submenu opened by the nearest kSubmenu before it. A kSubmenu row carries only a
// label; the submenu's items are the rows that follow it.
enum class Kind { kItem, kCheck, kRadio, kSeparator, kSubmenu, kEnd };

// One row of a menu table; a submenu's entries follow it up to its kEnd.
struct Entry {
  Kind kind;
  // Zero for separators, submenu headers and kEnd, which run no command.
  int command;
  // UTF-8 text with & mnemonics and an optional key after a tab; null where nothing is shown.
  const char* label;
};

// Shared rows for the tables; their command and label are never read, because Fill switches on the
// kind first.
constexpr Entry kSeparator{Kind::kSeparator, 0, nullptr};
constexpr Entry kEnd{Kind::kEnd, 0, nullptr};

// The keys show in the labels, after a tab, as the toolkit expects; the
// underlined letters (&) let every entry be reached from the keyboard.
constexpr Entry kEditMenu[] = {
    {Kind::kItem, cmd::kUndo, "&Undo\tCtrl+Z"},
    {Kind::kItem, cmd::kRedo, "&Redo\tCtrl+Y"},
    {Kind::kItem, cmd::kCut, "Cu&t\tCtrl+X"},
    {Kind::kItem, cmd::kCopy, "&Copy\tCtrl+C"},
    {Kind::kItem, cmd::kPaste, "&Paste\tCtrl+V"},
    {Kind::kItem, cmd::kDelete, "&Delete"},
    kSeparator,
    {Kind::kItem, cmd::kSelectAll, "Select &All\tCtrl+A"},
    {Kind::kSubmenu, 0, "&Joining"},
    {Kind::kItem, cmd::kJoin, "Join"},
    {Kind::kItem, cmd::kBreakApart, "Break Apart"},
    kEnd,
    {Kind::kSubmenu, 0, "&Grouping"},
    {Kind::kItem, cmd::kGroup, "Group\tCtrl+G"},
    {Kind::kItem, cmd::kUngroup, "Ungroup\tCtrl+Shift+G"},
    kEnd,
    {Kind::kSubmenu, 0, "&Order"},
    {Kind::kItem, cmd::kBringToFront, "Bring to Front"},
    {Kind::kItem, cmd::kSendToBack, "Send to Back"},
    kEnd,
    {Kind::kSubmenu, 0, "A&lign"},
    {Kind::kItem, cmd::kAlignLeft, "Left"},
    {Kind::kItem, cmd::kAlignCenter, "Center"},
    {Kind::kItem, cmd::kAlignRight, "Right"},
    kSeparator,
    {Kind::kItem, cmd::kAlignTop, "Top"},
    {Kind::kItem, cmd::kAlignMiddle, "Middle"},
    {Kind::kItem, cmd::kAlignBottom, "Bottom"},
    kEnd,
    {Kind::kItem, cmd::kProperties, "Propert&ies..."},
};


// The three kRadio rows are consecutive, so the toolkit treats them as one group: checking
// Drawing, Text or Pages unchecks the other two.
constexpr Entry kViewMenu[] = {
    {Kind::kCheck, cmd::kShowToolbar, "&Toolbar"},
    kSeparator,
    {Kind::kRadio, cmd::kDrawingToolbar, "&Drawing"},
    {Kind::kRadio, cmd::kTextToolbar, "T&ext"},
    {Kind::kRadio, cmd::kPagesToolbar, "&Pages"},
    kSeparator,
    {Kind::kCheck, cmd::kGrid, "&Grid"},
    {Kind::kCheck, cmd::kScrollBars, "&Scrollbars"},
    {Kind::kCheck, cmd::kSmoothDisplay, "S&mooth display"},
    kSeparator,
    {Kind::kItem, cmd::kZoomIn, "Zoom &In\t+"},
    {Kind::kItem, cmd::kZoomOut, "Zoom &Out\t-"},
    {Kind::kItem, cmd::kZoomOneToOne, "&Zoom 1:1"},
    {Kind::kItem, cmd::kFitPage, "Fit P&age"},
    {Kind::kItem, cmd::kFitToWindow, "&Fit To Window"},
};

// Pages are a desktop habit beside the Pages toolbar: the same commands, and
// the keys that move between pages.
constexpr Entry kPagesMenu[] = {
    {Kind::kItem, cmd::kAddPage, "&Add Page"},
    {Kind::kItem, cmd::kInsertPageBefore, "Insert Page &Before"},
    {Kind::kItem, cmd::kInsertPageAfter, "Insert Page A&fter"},
    {Kind::kItem, cmd::kDeletePage, "&Delete Page"},
    kSeparator,
    {Kind::kItem, cmd::kFirstPage, "F&irst Page\tCtrl+Home"},
    {Kind::kItem, cmd::kPreviousPage, "&Previous Page\tPgUp"},
    {Kind::kItem, cmd::kNextPage, "&Next Page\tPgDn"},
    {Kind::kItem, cmd::kLastPage, "&Last Page\tCtrl+End"},
};

// Select, Zoom and Pan are on the command bar; the menu has them too, so
// that a keyboard reaches every tool.
constexpr Entry kToolsMenu[] = {
    {Kind::kCheck, cmd::kToolSelect, "&Select"},
    {Kind::kCheck, cmd::kToolZoom, "&Zoom"},
    {Kind::kCheck, cmd::kToolPan, "&Pan"},
    kSeparator,
    {Kind::kCheck, cmd::kToolDraw, "&Draw"},
    {Kind::kCheck, cmd::kToolBezier, "&Bezier"},
    {Kind::kCheck, cmd::kToolLine, "&Line"},
    {Kind::kCheck, cmd::kToolRectangle, "&Rectangle"},
    {Kind::kCheck, cmd::kToolEllipse, "&Ellipse"},
    {Kind::kCheck, cmd::kToolShape, "S&hape"},
    kSeparator,
    {Kind::kCheck, cmd::kToolText, "&Text"},
    kSeparator,
    {Kind::kItem, cmd::kLibrary, "L&ibrary"},
    {Kind::kItem, cmd::kSendToLibrary, "Se&nd to Library..."},
    kSeparator,
    {Kind::kItem, cmd::kSettings, "Settin&gs..."},
};

// Fills menu from the entries in [pos, end), stopping at a kEnd; returns
// the position after what it used.
const Entry* Fill(wxMenu* menu, const Entry* pos, const Entry* end) {
  // Nesting is handled by recursion. A kSubmenu row calls Fill on a fresh menu, which consumes
  // rows up to its kEnd and returns the row after it, and this loop goes on from there. In
  // kEditMenu, the Joining row makes a submenu of Join and Break Apart, and Fill resumes at the
  // Grouping row. A submenu without its kEnd takes every row up to the table's end.
  while (pos != end) {
    const Entry& e = *pos++;
    switch (e.kind) {
      // Returns the position past kEnd so the caller skips it. At top level a kEnd would stop the
      // table early, so the tables hold kEnd only after a submenu.
      case Kind::kEnd:
        return pos;
      case Kind::kSeparator:
        menu->AppendSeparator();
        break;
      case Kind::kItem:
        menu->Append(WxIdFromCommand(e.command), wxString::FromUTF8(e.label));
        break;
      case Kind::kCheck:
        menu->AppendCheckItem(WxIdFromCommand(e.command), wxString::FromUTF8(e.label));
        break;
      case Kind::kRadio:
        menu->AppendRadioItem(WxIdFromCommand(e.command), wxString::FromUTF8(e.label));
        break;
      case Kind::kSubmenu: {
        // The submenu is filled before it is appended; from then on the parent menu owns and
        // deletes it.
        auto* sub = new wxMenu;
        pos = Fill(sub, pos, end);
        menu->AppendSubMenu(sub, wxString::FromUTF8(e.label));
        break;
      }
    }
  }
  // Reached when the rows run out without a kEnd, as at the end of a whole top-level table.
  return pos;
}

// N is deduced from the array, so std::end gives the table's real end and no count is passed.
template <size_t N>
wxMenu* MenuOf(const Entry (&entries)[N]) {
  auto* menu = new wxMenu;
  Fill(menu, std::begin(entries), std::end(entries));
  return menu;
}

}  // namespace

// Each wxMenu built here is handed to the bar or to a parent menu, which owns it from then on; the
// returned pointers are not owning.
MenuBarParts BuildMenuBar(bool withExportBitmap) {
  MenuBarParts parts;
  auto* file = new wxMenu;
  file->Append(WxIdFromCommand(cmd::kFileNew), "&New\tCtrl+N");
  file->Append(WxIdFromCommand(cmd::kFileOpen), "&Open...\tCtrl+O");
  // Recent files are a desktop habit: their own submenu keeps the File
  // menu's entries where they are.
  parts.recentFiles = new wxMenu;
  // The submenu starts empty; the caller fills it later through parts.recentFiles.
  file->AppendSubMenu(parts.recentFiles, "&Recent Files");
  file->Append(WxIdFromCommand(cmd::kTemplate), "&Template...");
  file->Append(WxIdFromCommand(cmd::kImport), "&Import...");
  file->AppendSeparator();
  file->Append(WxIdFromCommand(cmd::kFileSave), "&Save\tCtrl+S");
  file->Append(WxIdFromCommand(cmd::kFileSaveAs), "Save &As...");
  auto* send = new wxMenu;
  send->Append(WxIdFromCommand(cmd::kSendMail), "&E-mail...");
  send->Append(WxIdFromCommand(cmd::kSendFtp), "&Ftp...");
  file->AppendSubMenu(send, "Sen&d");
  // When withExportBitmap is false the entry is absent altogether, not just disabled.
  if (withExportBitmap) file->Append(WxIdFromCommand(cmd::kExportBitmap), "Export &Bitmap...");
  file->AppendSeparator();
  file->Append(WxIdFromCommand(cmd::kHelp), "&Help...");
  file->Append(WxIdFromCommand(cmd::kAppAbout), "Abo&ut...");
  file->AppendSeparator();
  file->Append(WxIdFromCommand(cmd::kAppExit), "E&xit\tCtrl+Q");

  // The bar's menus appear from left to right in Append order: File, Edit, View, Pages, Tools.
  parts.bar = new wxMenuBar;
  parts.bar->Append(file, "&File");
  wxMenu* edit = MenuOf(kEditMenu);
  // Appended after the table's last row, so Nodes comes after Properties... at the bottom of Edit.
  edit->AppendSubMenu(BuildNodesMenu(), "&Nodes");
  parts.bar->Append(edit, "&Edit");
  parts.bar->Append(MenuOf(kViewMenu), "&View");
  parts.bar->Append(MenuOf(kPagesMenu), "&Pages");
  parts.bar->Append(MenuOf(kToolsMenu), "&Tools");
  return parts;
}

// Zoom In has four entries so that it answers whether the keyboard sends '+', '=' with Shift,
// plain '=' or the keypad's add key. Zoom Out has two: '-' and the keypad's subtract key. Redo
// answers to both Ctrl+Y and Ctrl+Shift+Z.
std::vector<wxAcceleratorEntry> BuildAccelerators() {
  return {
      {wxACCEL_NORMAL, WXK_LEFT, WxIdFromCommand(cmd::kScrollLeft)},
      {wxACCEL_NORMAL, WXK_RIGHT, WxIdFromCommand(cmd::kScrollRight)},
      {wxACCEL_NORMAL, WXK_UP, WxIdFromCommand(cmd::kScrollUp)},
      {wxACCEL_NORMAL, WXK_DOWN, WxIdFromCommand(cmd::kScrollDown)},
      {wxACCEL_NORMAL, '+', WxIdFromCommand(cmd::kZoomIn)},
      {wxACCEL_SHIFT, '=', WxIdFromCommand(cmd::kZoomIn)},
      {wxACCEL_NORMAL, '=', WxIdFromCommand(cmd::kZoomIn)},
      {wxACCEL_NORMAL, WXK_NUMPAD_ADD, WxIdFromCommand(cmd::kZoomIn)},
      {wxACCEL_NORMAL, '-', WxIdFromCommand(cmd::kZoomOut)},
      {wxACCEL_NORMAL, WXK_NUMPAD_SUBTRACT, WxIdFromCommand(cmd::kZoomOut)},
      {wxACCEL_NORMAL, WXK_F1, WxIdFromCommand(cmd::kHelp)},
      // The menu entries' keys again, so that they work while a menu is
      // hidden or a toolbar holds the focus.
      {wxACCEL_CTRL, 'Z', WxIdFromCommand(cmd::kUndo)},
      {wxACCEL_CTRL, 'Y', WxIdFromCommand(cmd::kRedo)},
      {wxACCEL_CTRL | wxACCEL_SHIFT, 'Z', WxIdFromCommand(cmd::kRedo)},
      {wxACCEL_CTRL, 'X', WxIdFromCommand(cmd::kCut)},
      {wxACCEL_CTRL, 'C', WxIdFromCommand(cmd::kCopy)},
      {wxACCEL_CTRL, 'V', WxIdFromCommand(cmd::kPaste)},
      {wxACCEL_CTRL, 'A', WxIdFromCommand(cmd::kSelectAll)},
      {wxACCEL_CTRL, 'G', WxIdFromCommand(cmd::kGroup)},
      {wxACCEL_CTRL | wxACCEL_SHIFT, 'G', WxIdFromCommand(cmd::kUngroup)},
      {wxACCEL_NORMAL, WXK_DELETE, WxIdFromCommand(cmd::kDelete)},
      {wxACCEL_NORMAL, WXK_PAGEUP, WxIdFromCommand(cmd::kPreviousPage)},
      {wxACCEL_NORMAL, WXK_PAGEDOWN, WxIdFromCommand(cmd::kNextPage)},
  };
}

}  // namespace zel
