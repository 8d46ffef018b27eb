// The view's command routing, and its viewport commands: zooming, fitting,
// scrolling, the wheel, grid and scroll bars, the popups of tool buttons.
#include <cmath>

#include "view/command_ids.h"
#include "view/zel_view.h"

namespace zel {

// Called after every change of viewport_ so both thumbs follow it; the first argument of
// SetScrollBarPosition is true for the horizontal bar and false for the vertical one.
void CZelView::UpdateScrollBars() {
  const ScrollPositions p = ScrollBarPositions(viewport_);
  host_.SetScrollBarPosition(true, p.horizontal);
  host_.SetScrollBarPosition(false, p.vertical);
}

void CZelView::FitDrawingCommand() {
  // With a drawing the fit takes the shapes of currentPage_; without one an empty rectangle is
  // fitted, and the scroll bars and repaint below run in both cases.
  if (drawing()) {
    FitDrawing(viewport_, Client(), *drawing(), currentPage_);
  } else {
    FitDrawing(viewport_, Client(), RectF{});
  }
  UpdateScrollBars();
  host_.Invalidate(true);
}

void CZelView::FitPageCommand() {
  const PageSize page = drawing() ? drawing()->GetPageSize() : PageSize{};
  // With no drawing a default PageSize is fitted. When FitPage fails, Zoom 1:1 is posted instead;
  // it comes back through OnCommand to AfterZoom, which updates the scroll bars and selects the
  // Pan tool itself.
  if (!FitPage(viewport_, Client(), page)) {
    host_.PostCommand(cmd::kZoomOneToOne);
    return;
  }
  UpdateScrollBars();
  host_.Invalidate(true);
  ActivateTool(kPanToolId);
}

// Shared tail of Zoom In, Zoom Out and Zoom 1:1: every zoom leaves the Pan tool current.
void CZelView::AfterZoom() {
  UpdateScrollBars();
  ActivateTool(kPanToolId);
  host_.Invalidate(true);
}

void CZelView::OnScroll(bool horizontal, int code, int position) {
  if (ScrollView(viewport_, Client(), horizontal, code, position)) {
    UpdateScrollBars();
    host_.Invalidate(true);
  }
}

namespace {

// The commands that make a tool current, with the tool they activate.
struct ToolCommand {
  int command;
  int tool;
};
// OnCommand skips kToolPan here so that it reaches its own case; OnUpdateCommand skips kZoomArea,
// which shares the Zoom tool with kToolZoom.
constexpr ToolCommand kToolCommands[] = {
    {cmd::kToolSelect, kSelectToolId}, {cmd::kToolZoom, kZoomToolId},           {cmd::kZoomArea, kZoomToolId},
    {cmd::kToolPan, kPanToolId},       {cmd::kToolDraw, kDrawToolId},           {cmd::kToolBezier, kBezierToolId},
    {cmd::kToolLine, kLineToolId},     {cmd::kToolRectangle, kRectangleToolId}, {cmd::kToolEllipse, kEllipseToolId},
    {cmd::kToolShape, kShapeToolId},
};

}  // namespace

void CZelView::OnWheel(int rotation, int delta, uint32_t flags, IntPoint p) {
  // A non-positive delta would divide by zero below, so such events are dropped.
  if (delta <= 0) return;
  wheelRest_ += rotation;
  // The remainder short of a full notch stays in wheelRest_, and the division truncates toward
  // zero: with delta 120, rotation 50 gives no notch, and a further 100 makes 150, which is one
  // notch with 30 kept.
  const int notches = wheelRest_ / delta;
  wheelRest_ -= notches * delta;
  if (notches == 0) return;
  // Control plus wheel zooms by 1.25 per notch, compounded: two notches scale by 1.5625, one notch
  // back by 0.8.
  if (flags & kStylusControl) {
    // Away from the user zooms in; the point under the pointer stays put.
    viewport_.zoomAbout(std::pow(1.25f, float(notches)), p);
  } else {
    // Each notch is one line step; SB_LINEUP shares SB_LINELEFT's value, so positive notches
    // scroll up or left.
    const bool horizontal = (flags & kStylusShift) != 0;
    for (int i = 0; i < std::abs(notches); ++i)
      ScrollView(viewport_, Client(), horizontal, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  }
  UpdateScrollBars();
  host_.Invalidate(true);
}

// Builds the drop-down for a tool-bar button; buttons other than Zoom, Page and Text Type get no
// popup because entries stays empty.
void CZelView::ShowPopup(int buttonCommand) {
  using Entry = ViewHost::PopupEntry;
  std::vector<Entry> entries;
  if (buttonCommand == cmd::kToolZoom) {
    entries = {{cmd::kZoomIn, u"Zoom In"}, {cmd::kZoomOut, u"Zoom Out"}, {cmd::kZoomOneToOne, u"Zoom 1:1"}, {}};
    if (showPage_) entries.push_back({cmd::kFitPage, u"Fit Page"});
    entries.push_back({cmd::kFitToWindow, u"Fit To Window"});
    entries.push_back({cmd::kZoomArea, u"Zoom Area..."});
  } else if (buttonCommand == cmd::kPagePopup) {
    entries = {{cmd::kAddPage, u"Add Page"},
               {},
               {cmd::kInsertPageBefore, u"Insert Page Before"},
               {cmd::kInsertPageAfter, u"Insert Page After"},
               {},
               {cmd::kDeletePage, u"Delete Page"}};
  } else if (buttonCommand == cmd::kTextType) {
    CommandUi artistic, paragraph;
    UpdateTextCommand(cmd::kArtistic, artistic);
    UpdateTextCommand(cmd::kParagraph, paragraph);
    entries = {{cmd::kArtistic, u"Artistic", artistic.checked}, {cmd::kParagraph, u"Paragraph", paragraph.checked}};
  }
  if (!entries.empty()) host_.TrackPopup(buttonCommand, entries);
}

bool CZelView::OnCommand(int id) {
  // The first handler to claim the id ends the search; false tells the caller that the view does
  // not handle it.
  if (OnLibraryCommand(id) || OnNodeCommand(id)) return true;
  if (OnEditCommand(id) || OnStyleCommand(id) || OnPageCommand(id) || OnTextCommand(id)) return true;
  for (const ToolCommand& c : kToolCommands) {
    if (c.command == id && id != cmd::kToolPan) {
      ActivateTool(c.tool);
      // The Zoom tool button also opens the zoom popup; Zoom Area selects the same tool without
      // it.
      if (id == cmd::kToolZoom) ShowPopup(id);
      return true;
    }
  }
  switch (id) {
    case cmd::kSettings:
      // The dialog may change the view's settings, so the scroll bars are set again afterwards.
      RunEditingDialog(id);
      UpdateScrollBars();
      return true;
    case cmd::kHelp:
      host_.ShowHelp();
      return true;
    case cmd::kZoomIn:
      ZoomInView(viewport_, Client());
      AfterZoom();
      return true;
    case cmd::kZoomOut:
      ZoomOutView(viewport_, Client());
      AfterZoom();
      return true;
    case cmd::kZoomOneToOne:
      ZoomOneToOne(viewport_, Client());
      AfterZoom();
      return true;
    case cmd::kFitDrawing:
      FitDrawingCommand();
      return true;
    case cmd::kFitToWindow:
      FitDrawingCommand();
      ActivateTool(kPanToolId);
      return true;
    case cmd::kFitPage:
      FitPageCommand();
      return true;
    case cmd::kToolPan:
      ActivateTool(kPanToolId);
      return true;
    case cmd::kToolText:
      PlaceText();
      return true;
    case cmd::kScrollLeft:
      OnScroll(true, SB_LINELEFT, 0);
      return true;
    case cmd::kScrollRight:
      OnScroll(true, SB_LINERIGHT, 0);
      return true;
    case cmd::kScrollUp:
      OnScroll(false, SB_LINEUP, 0);
      return true;
    case cmd::kScrollDown:
      OnScroll(false, SB_LINEDOWN, 0);
      return true;
    case cmd::kGrid:
      prefs_.showGrid = !prefs_.showGrid;
      host_.Invalidate(true);
      return true;
    case cmd::kSmoothDisplay:
      prefs_.smoothDisplay = !prefs_.smoothDisplay;
      host_.Invalidate(true);
      return true;
    case cmd::kScrollBars: {
      prefs_.showScrollBars = !prefs_.showScrollBars;
      // The range depends on whether the bars are shown; it is set on both bars first, and then
      // the positions are recomputed from viewport_.
      const ScrollRange range = ScrollBarRange(prefs_.showScrollBars);
      host_.SetScrollBarRange(true, range.min, range.max);
      host_.SetScrollBarRange(false, range.min, range.max);
      UpdateScrollBars();
      return true;
    }
    default:
      return false;
  }
}

bool CZelView::OnUpdateCommand(int id, CommandUi& ui) const {
  // Handlers are tried in the same order as in OnCommand, so an id gets its state from the handler
  // that would run it.
  if (OnUpdateLibraryCommand(id, ui) || OnUpdateNodeCommand(id, ui)) return true;
  if (UpdateEditCommand(id, ui) || UpdateStyleCommand(id, ui) || UpdatePageCommand(id, ui) ||
      UpdateTextCommand(id, ui))
    return true;
  // Tool commands are always enabled and checked while their tool is current.
  for (const ToolCommand& c : kToolCommands) {
    if (c.command == id && id != cmd::kZoomArea) {
      ui.enabled = true;
      ui.checked = currentTool_ == c.tool;
      return true;
    }
  }
  switch (id) {
    // Text is not in kToolCommands because its command places a text shape through PlaceText, yet
    // it is checked while the Text tool is current.
    case cmd::kToolText:
      ui.enabled = true;
      ui.checked = currentTool_ == kTextToolId;
      return true;
    case cmd::kGrid:
      ui.enabled = true;
      ui.checked = prefs_.showGrid;
      return true;
    case cmd::kSmoothDisplay:
      ui.enabled = true;
      ui.checked = prefs_.smoothDisplay;
      return true;
    case cmd::kScrollBars:
      ui.enabled = true;
      ui.checked = prefs_.showScrollBars;
      return true;
    default:
      return false;
  }
}

}  // namespace zel
