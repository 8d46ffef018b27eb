#include "shell/menu_bar.h"

#include <iterator>

#include "shell/wx_support.h"
#include "view/command_ids.h"

namespace zel {

namespace {

enum class Kind { kItem, kCheck, kRadio, kSeparator, kSubmenu, kEnd };

// One row of a menu table; a submenu's entries follow it up to its kEnd.
struct Entry {
  Kind kind;
  int command;
  const char* label;
};

constexpr Entry kSeparator{Kind::kSeparator, 0, nullptr};
constexpr Entry kEnd{Kind::kEnd, 0, nullptr};

// The keys show in the labels, after a tab, as the toolkit expects; the
// underlined letters (&) let every entry be reached from the keyboard.
constexpr Entry kEditMenu[] = {
    {Kind::kItem, cmd::kEditUndo, "&Undo\tCtrl+Z"},
    {Kind::kItem, cmd::kEditRedo, "&Redo\tCtrl+Y"},
    {Kind::kItem, cmd::kEditCut, "Cu&t\tCtrl+X"},
    {Kind::kItem, cmd::kEditCopy, "&Copy\tCtrl+C"},
    {Kind::kItem, cmd::kEditPaste, "&Paste\tCtrl+V"},
    {Kind::kItem, cmd::kEditDelete, "&Delete"},
    kSeparator,
    {Kind::kItem, cmd::kEditSelectAll, "Select &All\tCtrl+A"},
    {Kind::kSubmenu, 0, "&Joining"},
    {Kind::kItem, cmd::kJoin, "Join"},
    {Kind::kItem, cmd::kBreakApart, "Break Apart"},
    kEnd,
    {Kind::kSubmenu, 0, "&Grouping"},
    {Kind::kItem, cmd::kGroup, "Group"},
    {Kind::kItem, cmd::kUngroup, "Ungroup"},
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

constexpr Entry kViewMenu[] = {
    {Kind::kCheck, cmd::kShowToolbar, "&Toolbar"},
    kSeparator,
    {Kind::kRadio, cmd::kDrawingToolbar, "&Drawing"},
    {Kind::kRadio, cmd::kTextToolbar, "T&ext"},
    {Kind::kRadio, cmd::kPagesToolbar, "&Pages"},
    kSeparator,
    {Kind::kCheck, cmd::kGrid, "&Grid"},
    {Kind::kCheck, cmd::kScrollBars, "&Scrollbars"},
};

constexpr Entry kToolsMenu[] = {
    {Kind::kCheck, cmd::kToolDraw, "&Draw"},
    {Kind::kCheck, cmd::kToolBezier, "&Bezier"},
    {Kind::kCheck, cmd::kToolLine, "&Line"},
    {Kind::kCheck, cmd::kToolRectangle, "&Rectangle"},
    {Kind::kCheck, cmd::kToolEllipse, "&Ellipse"},
    kSeparator,
    {Kind::kCheck, cmd::kToolText, "&Text"},
    kSeparator,
    {Kind::kItem, cmd::kLibrary, "L&ibrary"},
    {Kind::kItem, cmd::kSendToLibrary, "Send to Librar&y..."},
    kSeparator,
    {Kind::kItem, cmd::kSettings, "&Settings..."},
};

// Fills menu from the entries in [pos, end), stopping at a kEnd; returns
// the position after what it used.
const Entry* Fill(wxMenu* menu, const Entry* pos, const Entry* end) {
  while (pos != end) {
    const Entry& e = *pos++;
    switch (e.kind) {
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
        auto* sub = new wxMenu;
        pos = Fill(sub, pos, end);
        menu->AppendSubMenu(sub, wxString::FromUTF8(e.label));
        break;
      }
    }
  }
  return pos;
}

template <size_t N>
wxMenu* MenuOf(const Entry (&entries)[N]) {
  auto* menu = new wxMenu;
  Fill(menu, std::begin(entries), std::end(entries));
  return menu;
}

}  // namespace

MenuBarParts BuildMenuBar(bool withExportBitmap) {
  MenuBarParts parts;
  auto* file = new wxMenu;
  file->Append(WxIdFromCommand(cmd::kFileNew), "&New\tCtrl+N");
  file->Append(WxIdFromCommand(cmd::kFileOpen), "&Open...\tCtrl+O");
  // Recent files are a desktop habit: their own submenu keeps the File
  // menu's entries where they are.
  parts.recentFiles = new wxMenu;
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
  if (withExportBitmap) file->Append(WxIdFromCommand(cmd::kExportBitmap), "Export &Bitmap...");
  file->AppendSeparator();
  file->Append(WxIdFromCommand(cmd::kHelp), "&Help...");
  file->Append(WxIdFromCommand(cmd::kAppAbout), "Abo&ut...");
  file->AppendSeparator();
  file->Append(WxIdFromCommand(cmd::kAppExit), "E&xit\tCtrl+Q");

  parts.bar = new wxMenuBar;
  parts.bar->Append(file, "&File");
  parts.bar->Append(MenuOf(kEditMenu), "&Edit");
  parts.bar->Append(MenuOf(kViewMenu), "&View");
  parts.bar->Append(MenuOf(kToolsMenu), "&Tools");
  return parts;
}

wxAcceleratorTable BuildAccelerators() {
  wxAcceleratorEntry keys[] = {
      {wxACCEL_NORMAL, WXK_DELETE, WxIdFromCommand(cmd::kEditDelete)},
      {wxACCEL_NORMAL, WXK_LEFT, WxIdFromCommand(cmd::kScrollLeft)},
      {wxACCEL_NORMAL, WXK_RIGHT, WxIdFromCommand(cmd::kScrollRight)},
      {wxACCEL_NORMAL, WXK_UP, WxIdFromCommand(cmd::kScrollUp)},
      {wxACCEL_NORMAL, WXK_DOWN, WxIdFromCommand(cmd::kScrollDown)},
  };
  return wxAcceleratorTable(int(std::size(keys)), keys);
}

}  // namespace zel
