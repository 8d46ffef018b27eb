// CZelView: the drawing window's logic. It owns the screen viewport, the
// style for new shapes, the view settings, the selection, the undo history
// and the two pictures of painting (the kept off-screen bitmap and the
// window surface), and reaches the window only through its ViewHost.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/dib.h"
#include "model/drawing.h"
#include "model/edit_ops.h"
#include "model/drawing_editor.h"
#include "model/viewport.h"
#include "render/view_ops.h"
#include "view/current_style.h"
#include "view/settings_store.h"
#include "view/tool_context.h"
#include "view/tool_id.h"
#include "view/view_document.h"
#include "view/view_host.h"
#include "view/view_preferences.h"

namespace zel {

class Tool;
class Surface;

// Enabled and checked state of a command, as its update rule sets them.
struct CommandUi {
  bool enabled = true;
  bool checked = false;
};

enum class GesturePhase { kStart, kUpdate, kEnd };

// Where a pinch began: the scale then and the drawing point under the
// fingers.
struct PinchState {
  bool active = false;
  float startScale = 1.0f;
  PointF anchor;
};

class CZelView final : private ToolContext {
 public:
  // Reads the settings and the stored measurement unit (into unit, which
  // the application owns and which outlives the view).
  CZelView(ViewHost& host, SettingsStore& settings, int32_t& unit);
  // Writes the settings and the measurement unit back.
  ~CZelView();
  CZelView(const CZelView&) = delete;
  CZelView& operator=(const CZelView&) = delete;

  // The document whose drawing the view shows and edits; null while there
  // is none.
  void SetDocument(ViewDocument* document) { document_ = document; }
  ViewDocument* document() const { return document_; }
  Drawing* drawing() const { return document_ ? &document_->drawing() : nullptr; }
  Drawing* drawing() override { return document_ ? &document_->drawing() : nullptr; }

  // The first update after the window exists: posts the scroll-bar and
  // fitting commands.
  void OnInitialUpdate();
  // A new or opened document: page 0, empty selection and history, fitted.
  void ResetToInitialState();

  // --- messages --------------------------------------------------------------
  void OnPaint();
  void OnTimer(int id);
  void OnScroll(bool horizontal, int code, int position);
  // True when the view handles the command (it is then not routed further).
  bool OnCommand(int id);
  // False when the view has no update rule for the command.
  bool OnUpdateCommand(int id, CommandUi& ui) const;

  // --- state other parts read ------------------------------------------------
  int currentPage() const override { return currentPage_; }
  void SetCurrentPage(int page) { currentPage_ = page; }
  const Viewport& viewport() const { return viewport_; }
  Viewport& viewport() override { return viewport_; }
  CurrentStyle& style() { return style_; }
  const CurrentStyle& style() const override { return style_; }
  ViewPreferences& preferences() { return prefs_; }
  const ViewPreferences& preferences() const { return prefs_; }
  bool showPage() const { return showPage_; }
  void SetShowPage(bool on) { showPage_ = on; }
  bool initialised() const { return initialised_; }
  int currentTool() const { return currentTool_; }
  void ActivateTool(int id) override;
  const Selection& selection() const { return selection_; }
  Selection& selection() override { return selection_; }
  // Every change to the drawing goes through it.
  DrawingEditor& editor() override { return editor_; }
  ViewHost& host() { return host_; }

  // The window's pixels as last presented; null before the first paint.
  const DibImage* windowPixels() const { return window_.get(); }

  // The program's own clipboard (the application's, shared by documents and
  // outliving the view); the view keeps one of its own until it is given one.
  void SetClipboard(Drawing* clipboard) { clipboard_ = clipboard ? clipboard : &ownClipboard_; }
  Drawing& clipboard() { return *clipboard_; }
  // Pastes copies of source's shapes on the current page as Paste does,
  // with the selection tool, their top-left corner at pixel (10, 10). For
  // shapes that come from elsewhere than a clipboard (an imported file):
  // Paste itself may take another program's newer copy instead.
  void PasteFrom(Drawing& source);
  // Pending colour pick: 0 none, 1 fill, 2 line, 3 text.
  int pickMode() const { return pickMode_; }

  // The mouse wheel at pixel p: rotation in units of which delta make one
  // notch. It scrolls up and down, with Shift sideways, and with Ctrl zooms
  // about p.
  void OnWheel(int rotation, int delta, uint32_t flags, IntPoint p);

  // --- stylus and tools (zel_view_stylus.cpp) ------------------------------------
  // Stylus events in window pixels; flags are the toolkit's button flags,
  // whose modifier bits (kStylusShift, kStylusControl) the events carry to the tool.
  void OnStylusDown(uint32_t flags, IntPoint p);
  void OnStylusMove(uint32_t flags, IntPoint p);
  void OnStylusUp(uint32_t flags, IntPoint p);
  void OnDoubleTap(uint32_t flags, IntPoint p);
  // Another window took the stylus capture: the press in progress is
  // cancelled and its feedback erased.
  void OnCaptureLost();

  // Touch gestures (zel_view_gestures.cpp). A pinch zooms about the
  // fingers: the drawing point under them when it began stays under them,
  // at the start scale times factor (the gesture's total factor so far).
  void OnPinch(GesturePhase phase, float factor, IntPoint centre);
  // Two fingers moved by delta pixels: the drawing follows them.
  void OnTwoFingerPan(IntPoint delta);
  // Finishes what the current tool holds across presses into the drawing
  // (before the document replaces or drops it).
  void FinishPendingEdit();
  // The tool object of an id, null for an id without one.
  Tool* GetTool(int id);
  Tool* CurrentToolObject() { return GetTool(currentTool_); }
  // The selection as commands change it; ResyncSelection tells the tools.
  Selection& editSelection() { return selection_; }
  void ResyncSelection();
  // After every undo or redo and every command that replaces, removes or
  // reorders shapes: the tools drop or reload what they hold of them.
  void DrawingChanged();
  DibImage* FeedbackPixels() override;
  void PresentFeedback(const IntRect& area) override;
  void MarkModified() override;
  IntPoint SnapPoint(IntPoint p) const;
  void AddPath(SubPath nodes, bool open) override;

  // --- symbol library (zel_view_library_commands.cpp) --------------------------
  // "Library" and "Send to Library...": the host runs their dialogs.
  bool OnLibraryCommand(int id);
  bool OnUpdateLibraryCommand(int id, CommandUi& ui) const;
  // Reads the item into a scratch drawing; on success its shapes replace
  // the clipboard's and are pasted as one undo step. A failure shows the
  // reason and leaves clipboard and drawing as they were.
  bool InsertLibraryItem(const std::string& path, Drawing& clipboard);

  // --- viewport commands ------------------------------------------------------
  void FitDrawingCommand();
  void FitPageCommand();
  void UpdateScrollBars();

 private:
  // --- what the tools see (ToolContext) ----------------------------------------------
  IntRect ClientRect() const override { return host_.ClientRect(); }
  IntPoint Snap(IntPoint p) const override { return SnapPoint(p); }
  void Repaint() override { host_.Invalidate(true); }
  void CaptureStylus() override { host_.CaptureStylus(); }
  void ReleaseStylus() override { host_.ReleaseStylus(); }
  bool NewerInputWaiting() override { return host_.NewerInputWaiting(); }
  void SetWaitCursor(bool on) override { host_.SetWaitCursor(on); }
  void ViewportMoved() override { UpdateScrollBars(); }
  void PostCommand(int id) override { host_.PostCommand(id); }
  bool RunDialog(int commandId) override { return host_.RunDialog(commandId); }
  bool TapAndHold(IntPoint p) override { return host_.TapAndHold(p); }
  int ShowPopupMenu(const std::vector<PopupMenuItem>& items, IntPoint p) override { return host_.ShowPopupMenu(items, p); }
  // The node commands (zel_view_node_commands.cpp); false for other ids.
  bool OnNodeCommand(int id);
  bool OnUpdateNodeCommand(int id, CommandUi& ui) const;
  StylusEvent EventOf(uint32_t flags, IntPoint p) const;

  ViewSettings PaintSettings() const;
  IntRect Client() const { return host_.ClientRect(); }
  void PostInitialFit();
  void AfterZoom();
  bool EnsureBitmaps(int width, int height);
  void EnsureTools();
  void DrawToolOverlay(Surface& window);
  void PlaceText();

  // --- command groups, each in a file of its own ------------------------------
  // zel_view_edit_commands.cpp: history, clipboard, selection, order, align,
  // library, dialogs.
  bool OnEditCommand(int id);
  bool UpdateEditCommand(int id, CommandUi& ui) const;
  // zel_view_style_commands.cpp: line, fill and colour pick.
  bool OnStyleCommand(int id);
  bool UpdateStyleCommand(int id, CommandUi& ui) const;
  void PickColor(IntPoint p);
  // zel_view_page_commands.cpp
  bool OnPageCommand(int id);
  bool UpdatePageCommand(int id, CommandUi& ui) const;
  void PageChange();
  // zel_view_text_commands.cpp
  bool OnTextCommand(int id);
  bool UpdateTextCommand(int id, CommandUi& ui) const;

  bool SelectToolCurrent() const { return currentTool_ == kSelectToolId; }
  bool DrawingEmpty() const { return !document_ || document_->drawing().Count() == 0; }
  // Whether the selection holds a shape of the kind.
  bool SelectionHolds(int kind) const;
  // After a command changed the drawing: the tools follow the selection, the
  // view repaints and the document is modified.
  void AfterEdit(bool repaint = true);
  // After Undo or Redo, which may also have moved the current page.
  void AfterReplay();
  // A dialog that may have edited the drawing through the editor.
  void RunEditingDialog(int commandId);
  void ShowPopup(int buttonCommand);

  // Shows the wait cursor for its lifetime.
  class WaitCursor {
   public:
    explicit WaitCursor(ViewHost& host) : host_(host) { host_.SetWaitCursor(true); }
    ~WaitCursor() { host_.SetWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

   private:
    ViewHost& host_;
  };

  ViewHost& host_;
  SettingsStore& settings_;
  int32_t& unit_;
  ViewDocument* document_ = nullptr;
  Viewport viewport_;
  bool initialised_ = false;
  CurrentStyle style_;
  DrawingEditor editor_;
  ViewPreferences prefs_;
  int currentPage_ = 0;
  bool showPage_ = true;
  int currentTool_ = -1;
  Selection selection_;
  int pickMode_ = 0;
  int wheelRest_ = 0;  // wheel rotation short of a notch
  Drawing ownClipboard_;
  Drawing* clipboard_ = &ownClipboard_;
  std::unique_ptr<DibImage> offscreen_;
  std::unique_ptr<DibImage> window_;
  // One tool per id, made with the first use (shared pointers, so that the
  // tool classes stay unknown here).
  std::vector<std::shared_ptr<Tool>> tools_;
  PinchState pinch_;
};

}  // namespace zel
