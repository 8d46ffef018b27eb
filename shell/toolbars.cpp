/*
 * Builds the top command bar and the three bottom toolbars from constant button tables, and keeps
 * them in step with a ToolbarChoice. OnCommand changes the choice, and Apply then shows only the
 * chosen bottom bar and lays the frame out again. The constructor makes and realizes every bar.
 * AddTop and AddBottom come after it, and AddBottom also applies the first visibility. The update
 * methods refresh the Pages bar's indicator and the Color button's face, each only when what it
 * shows has changed.
 */
#include "shell/toolbars.h"

#include <iterator>

#include <wx/menu.h>

#include "model/shape.h"
#include "shell/toolbar_icons.h"
#include "shell/wx_support.h"
#include "view/command_ids.h"
#include "view/zel_view.h"

namespace zel {

namespace {

// A button, or a separator when command is 0.
struct Button {
  // Zero marks a separator (see kSep), so no real button can use command 0.
  int command;
  // Used as both the tool's label and its short help text.
  const char* tooltip;
  wxItemKind kind;
};

constexpr Button kSep{0, nullptr, wxITEM_NORMAL};

// wxITEM_CHECK buttons show as pressed or not pressed, wxITEM_NORMAL buttons just send their
// command, and wxITEM_DROPDOWN adds the arrow for the Color menu.
constexpr Button kCommandBar[] = {
    {cmd::kToolSelect, "Select", wxITEM_CHECK},
    {cmd::kToolShape, "Shape", wxITEM_CHECK},
    {cmd::kToolPan, "Pan", wxITEM_CHECK},
    {cmd::kToolZoom, "Zoom", wxITEM_CHECK},
};

constexpr Button kDrawingBar[] = {
    {cmd::kUndo, "Undo", wxITEM_NORMAL},
    kSep,
    {cmd::kToolDraw, "Freehand", wxITEM_CHECK},
    {cmd::kToolBezier, "Bezier", wxITEM_CHECK},
    {cmd::kToolLine, "Line", wxITEM_CHECK},
    {cmd::kToolRectangle, "Rectangle", wxITEM_CHECK},
    {cmd::kToolEllipse, "Ellipse", wxITEM_CHECK},
    kSep,
    {cmd::kLibrary, "Library", wxITEM_NORMAL},
    {cmd::kToolText, "Text", wxITEM_CHECK},
    kSep,
    {cmd::kColor, "Properties", wxITEM_DROPDOWN},
};

constexpr Button kTextBar[] = {
    {cmd::kBold, "Bold", wxITEM_CHECK},
    {cmd::kItalic, "Italic", wxITEM_CHECK},
    {cmd::kUnderline, "Underline", wxITEM_CHECK},
    kSep,
    {cmd::kTextLeft, "Align left", wxITEM_CHECK},
    {cmd::kTextCenter, "Align center", wxITEM_CHECK},
    {cmd::kTextRight, "Align right", wxITEM_CHECK},
    kSep,
    {cmd::kTextType, "Text type", wxITEM_NORMAL},
    {cmd::kToolText, "Text", wxITEM_CHECK},
    kSep,
    {cmd::kColor, "Properties", wxITEM_DROPDOWN},
};

// The Pages bar has the page indicator between "Previous" and "Next".
constexpr Button kPagesBefore[] = {
    {cmd::kPagePopup, "Add/Remove Page", wxITEM_NORMAL},
    kSep,
    {cmd::kFirstPage, "First Page", wxITEM_NORMAL},
    {cmd::kPreviousPage, "Previous Page", wxITEM_NORMAL},
};
constexpr Button kPagesAfter[] = {
    {cmd::kNextPage, "Next Page", wxITEM_NORMAL},
    {cmd::kLastPage, "Last Page", wxITEM_NORMAL},
};

// In device-independent pixels; the constructor converts it with FromDIP.
constexpr int kPageIndicatorWidth = 50;

// Makes a new menu on each call, so each drop-down button gets its own, because the toolbar that
// receives a menu through SetDropdownMenu deletes it later.
wxMenu* ColorMenu() {
  auto* menu = new wxMenu;
  menu->Append(WxIdFromCommand(cmd::kNoFill), "No Fill");
  menu->AppendSeparator();
  menu->Append(WxIdFromCommand(cmd::kNoLine), "No Line");
  menu->Append(WxIdFromCommand(cmd::kWidthFine), "Fine");
  menu->Append(WxIdFromCommand(cmd::kWidthNormal), "Normal");
  menu->Append(WxIdFromCommand(cmd::kWidthBold), "Bold");
  menu->Append(WxIdFromCommand(cmd::kWidthThick), "Thick");
  menu->AppendSeparator();
  menu->Append(WxIdFromCommand(cmd::kPickFillColor), "Pick Fill Color...");
  menu->Append(WxIdFromCommand(cmd::kPickLineColor), "Pick Line Color...");
  return menu;
}

template <size_t N>
void AddButtons(wxToolBar* bar, const Button (&buttons)[N]) {
  for (const Button& b : buttons) {
    if (b.command == 0) {
      bar->AddSeparator();
      continue;
    }
    const wxBitmapBundle picture =
        b.command == cmd::kColor ? ColorIndicatorIcon(0, false, 0xFFFFFF, false) : ToolbarIcon(b.command);
    bar->AddTool(WxIdFromCommand(b.command), wxString::FromUTF8(b.tooltip), picture, wxString::FromUTF8(b.tooltip),
                 b.kind);
    if (b.kind == wxITEM_DROPDOWN) bar->SetDropdownMenu(WxIdFromCommand(b.command), ColorMenu());
  }
}

wxToolBar* NewBar(wxWindow* parent) {
  // A plain row of pictures; on a narrow screen the frame lets the row
  // wrap (wxTB_HORZ_LAYOUT keeps the pictures at their size).
  auto* bar = new wxToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
  // The bitmap size is scaled from 24 logical pixels to the screen's pixels before any tool is
  // added.
  bar->SetToolBitmapSize(parent->FromDIP(wxSize(kToolbarIconSize, kToolbarIconSize)));
  return bar;
}

}  // namespace

ToolbarSet::ToolbarSet(wxWindow* frame) : frame_(frame) {
  commandBar_ = NewBar(frame);
  AddButtons(commandBar_, kCommandBar);
  commandBar_->Realize();

  bars_[0] = NewBar(frame);
  AddButtons(bars_[0], kDrawingBar);
  bars_[1] = NewBar(frame);
  AddButtons(bars_[1], kTextBar);
  bars_[2] = NewBar(frame);
  AddButtons(bars_[2], kPagesBefore);
  // The indicator is a child of the Pages bar, added as a control between "Previous" and "Next".
  // wxST_NO_AUTORESIZE keeps it at its fixed width when its text changes.
  pageIndicator_ = new wxStaticText(bars_[2], wxID_ANY, "1/1", wxDefaultPosition,
                                    wxSize(frame->FromDIP(kPageIndicatorWidth), -1),
                                    wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
  bars_[2]->AddControl(pageIndicator_);
  AddButtons(bars_[2], kPagesAfter);
  // Each bottom bar is realized once, after all its tools and the indicator are in place.
  for (wxToolBar* bar : bars_) bar->Realize();
}

void ToolbarSet::AddTop(wxSizer* sizer) { sizer->Add(commandBar_, 0, wxEXPAND); }

void ToolbarSet::AddBottom(wxSizer* sizer) {
  for (wxToolBar* bar : bars_) sizer->Add(bar, 0, wxEXPAND);
  // Until this first Apply, all three bottom bars are shown.
  Apply();
}

void ToolbarSet::Apply() {
  for (BottomToolbar which : {BottomToolbar::kDrawing, BottomToolbar::kText, BottomToolbar::kPages}) {
    // bar(which) maps the enum values 1..3 to bars_[0..2]. At most one bottom bar is shown, and
    // none while the toolbar is hidden.
    bar(which)->Show(choice_.IsVisible(which));
  }
  // Layout lets the sizer give a hidden bar's space to the other windows.
  frame_->Layout();
}

bool ToolbarSet::OnCommand(int id) {
  switch (id) {
    case cmd::kShowToolbar:
      choice_.Toggle();
      break;
    case cmd::kDrawingToolbar:
      choice_.Choose(BottomToolbar::kDrawing);
      break;
    case cmd::kTextToolbar:
      choice_.Choose(BottomToolbar::kText);
      break;
    case cmd::kPagesToolbar:
      choice_.Choose(BottomToolbar::kPages);
      break;
    default:
      return false;
  }
  // Every handled command applies the visibility again, even when the choice did not change.
  Apply();
  return true;
}

// The Drawing, Text and Pages check marks follow the choice even while the toolbar is hidden.
bool ToolbarSet::OnUpdateCommand(int id, bool& checked) const {
  switch (id) {
    case cmd::kShowToolbar:
      checked = choice_.shown;
      return true;
    case cmd::kDrawingToolbar:
      checked = choice_.current == BottomToolbar::kDrawing;
      return true;
    case cmd::kTextToolbar:
      checked = choice_.current == BottomToolbar::kText;
      return true;
    case cmd::kPagesToolbar:
      checked = choice_.current == BottomToolbar::kPages;
      return true;
    default:
      return false;
  }
}

void ToolbarSet::UpdatePageIndicator(int currentPage, int pageCount) {
  const wxString text = wxString::FromUTF8(PageIndicatorText(currentPage, pageCount));
  // Comparing first avoids relabelling, and so redrawing, the control on every update.
  if (pageIndicator_->GetLabel() != text) pageIndicator_->SetLabel(text);
}

void ToolbarSet::UpdateColorFace(const CZelView* view) {
  if (!view) return;
  const CurrentStyle& style = view->style();
  const bool noLine = style.penStyle == kPenNull;
  const bool noFill = style.brushStyle == kBrushNull;
  // Packs both 24-bit colours and the two "none" flags into one key: line colour at bits 26..49,
  // fill colour at bits 2..25, noLine at bit 1 and noFill at bit 0. No key sets bits 50..63, so
  // the initial ~0 never matches.
  const uint64_t key = (uint64_t{style.penColor & 0xFFFFFF} << 26) | (uint64_t{style.fillColor & 0xFFFFFF} << 2) |
                       (noLine ? 2u : 0u) | (noFill ? 1u : 0u);
  if (key == colorKey_) return;
  colorKey_ = key;
  const wxBitmapBundle face = ColorIndicatorIcon(style.penColor, noLine, style.fillColor, noFill);
  // Only the Drawing and Text bars carry the Color button.
  for (wxToolBar* bar : {bars_[0], bars_[1]}) bar->SetToolNormalBitmap(WxIdFromCommand(cmd::kColor), face);
}

}  // namespace zel
