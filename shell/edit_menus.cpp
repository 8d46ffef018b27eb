/*
 * Builds the drawing command menus from lists of entries, the accelerator table for the same
 * commands, and a page counter on the tool bar. Each entry's command goes through WxIdFromCommand,
 * so menus, keys and handlers all meet on the same window ids. The menu builders return new menus,
 * owned by whatever they are appended or inserted into. InsertEditMenus places three of them in a
 * menu bar and leaves the help menu to the caller. ShowPageIndicator needs the frame's tool bar to
 * exist already, and it ties the counter to the view through a callback.
 */
#include "shell/edit_menus.h"

#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "shell/view_window.h"
#include "shell/wx_support.h"
#include "view/command_ids.h"

namespace zel {

namespace {

// One menu entry. In the label, "&" marks the mnemonic, and the text after "\t" is the key shown
// beside the entry.
struct Item {
  int command;     // 0: a separator
  const char* label;
  bool check = false;
};

// Appends the entries in order to a new menu. Command 0 gives a separator, whatever its label
// says.
wxMenu* MenuOf(std::initializer_list<Item> items) {
  auto* menu = new wxMenu;
  for (const Item& i : items) {
    if (i.command == 0) {
      menu->AppendSeparator();
    } else if (i.check) {
      menu->AppendCheckItem(WxIdFromCommand(i.command), i.label);
    } else {
      menu->Append(WxIdFromCommand(i.command), i.label);
    }
  }
  return menu;
}

}  // namespace

wxMenu* BuildEditMenu() {
  // Every shortcut written in these labels is bound again in DrawingKeys.
  wxMenu* edit = MenuOf({{cmd::kUndo, "&Undo\tCtrl+Z"},
                         {cmd::kRedo, "&Redo\tCtrl+Y"},
                         {0, ""},
                         {cmd::kCut, "Cu&t\tCtrl+X"},
                         {cmd::kCopy, "&Copy\tCtrl+C"},
                         {cmd::kPaste, "&Paste\tCtrl+V"},
                         {cmd::kDelete, "&Delete\tDel"},
                         {0, ""},
                         {cmd::kSelectAll, "Select &All\tCtrl+A"}});
  edit->AppendSubMenu(MenuOf({{cmd::kJoin, "&Join"}, {cmd::kBreakApart, "&Break Apart"}}), "&Joining");
  edit->AppendSubMenu(MenuOf({{cmd::kGroup, "&Group\tCtrl+G"}, {cmd::kUngroup, "&Ungroup\tCtrl+Shift+G"}}),
                      "&Grouping");
  edit->AppendSubMenu(MenuOf({{cmd::kBringToFront, "Bring to &Front"}, {cmd::kSendToBack, "Send to &Back"}}),
                      "&Order");
  edit->AppendSubMenu(MenuOf({{cmd::kAlignLeft, "&Left"},
                              {cmd::kAlignCenter, "&Center"},
                              {cmd::kAlignRight, "&Right"},
                              {0, ""},
                              {cmd::kAlignTop, "&Top"},
                              {cmd::kAlignMiddle, "&Middle"},
                              {cmd::kAlignBottom, "&Bottom"}}),
                      "A&lign");
  edit->AppendSeparator();
  // Every entry of this submenu is a check item, including the three colour pickers.
  edit->AppendSubMenu(MenuOf({{cmd::kNoFill, "No &Fill", true},
                              {0, ""},
                              {cmd::kNoLine, "No &Line", true},
                              {cmd::kWidthFine, "F&ine", true},
                              {cmd::kWidthNormal, "&Normal", true},
                              {cmd::kWidthBold, "&Bold", true},
                              {cmd::kWidthThick, "&Thick", true},
                              {0, ""},
                              {cmd::kPickFillColor, "Pick Fill &Color...", true},
                              {cmd::kPickLineColor, "Pick Line C&olor...", true},
                              {cmd::kPickTextColor, "Pick Te&xt Color...", true}}),
                      "Line and &Fill");
  edit->AppendSubMenu(MenuOf({{cmd::kBold, "&Bold", true},
                              {cmd::kItalic, "&Italic", true},
                              {cmd::kUnderline, "&Underline", true},
                              {0, ""},
                              {cmd::kTextLeft, "Align &left", true},
                              {cmd::kTextCenter, "Align &center", true},
                              {cmd::kTextRight, "Align &right", true},
                              {0, ""},
                              {cmd::kArtistic, "&Artistic", true},
                              {cmd::kParagraph, "&Paragraph", true}}),
                      "Te&xt");
  edit->Append(WxIdFromCommand(cmd::kProperties), "Propert&ies...");
  return edit;
}

wxMenu* BuildViewMenu() {
  // Grid, Scrollbars and Smooth display are check items; the zoom entries are plain.
  return MenuOf({{cmd::kZoomIn, "Zoom &In"},
                 {cmd::kZoomOut, "Zoom &Out"},
                 {cmd::kZoomOneToOne, "Zoom &1:1"},
                 {cmd::kFitPage, "Fit &Page"},
                 {cmd::kFitToWindow, "&Fit To Window"},
                 {cmd::kZoomArea, "Zoom &Area..."},
                 {0, ""},
                 {cmd::kGrid, "&Grid", true},
                 {cmd::kScrollBars, "&Scrollbars", true},
                 {cmd::kSmoothDisplay, "S&mooth display", true}});
}

wxMenu* BuildPagesMenu() {
  // Of the keys shown here, PgUp and PgDn are also bound in DrawingKeys, but Ctrl+Home and
  // Ctrl+End are not.
  return MenuOf({{cmd::kAddPage, "&Add Page"},
                 {cmd::kInsertPageBefore, "Insert Page &Before"},
                 {cmd::kInsertPageAfter, "Insert Page A&fter"},
                 {cmd::kDeletePage, "&Delete Page"},
                 {0, ""},
                 {cmd::kFirstPage, "F&irst Page\tCtrl+Home"},
                 {cmd::kPreviousPage, "&Previous Page\tPgUp"},
                 {cmd::kNextPage, "&Next Page\tPgDn"},
                 {cmd::kLastPage, "&Last Page\tCtrl+End"}});
}

wxMenu* BuildHelpMenu() { return MenuOf({{cmd::kHelp, "&Help...\tF1"}}); }

size_t InsertEditMenus(wxMenuBar* bar, size_t position) {
  // position advances after each insert. With position 1, the menus land at 1, 2 and 3, and 4 is
  // returned.
  bar->Insert(position++, BuildEditMenu(), "&Edit");
  bar->Insert(position++, BuildViewMenu(), "&View");
  bar->Insert(position++, BuildPagesMenu(), "&Pages");
  return position;
}

std::vector<wxAcceleratorEntry> DrawingKeys() {
  // "+", "=" and Shift with "=" all lead to Zoom In, so the key works whether it arrives as the
  // plus character or as the "=" key it shares on many layouts. The keypad keys are bound
  // separately.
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
      // The menu entries' keys again, so that they work whatever menus the
      // frame carries.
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

void ShowPageIndicator(wxFrame* frame, CViewWindow* viewWindow) {
  // At the end of the frame's tool bar, so that the view keeps the rest of
  // the frame to itself.
  wxToolBar* bar = frame->GetToolBar();
  // Without a tool bar no indicator is shown, and the view's callback is never set.
  if (!bar) return;
  bar->AddSeparator();
  // The fixed 50-pixel width and wxST_NO_AUTORESIZE keep the tool bar from laying out again when
  // the label grows, for example from "1/1" to "12/40".
  auto* text = new wxStaticText(bar, wxID_ANY, "1/1", wxDefaultPosition, wxSize(50, -1),
                                wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
  bar->AddControl(text);
  // Realize makes the added separator and control appear in the tool bar.
  bar->Realize();
  // The callback keeps a raw pointer to the label, which the tool bar owns. page is zero-based, so
  // page 0 of 3 reads "1/3".
  viewWindow->SetPageIndicator([text](int page, int count) {
    const wxString label = wxString::Format("%d/%d", page + 1, count);
    // Set only when it differs, so that the bar does not flicker.
    if (text->GetLabel() != label) text->SetLabel(label);
  });
}

}  // namespace zel
