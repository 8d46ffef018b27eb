// What a tool may reach of the view it works in. Tools hold this narrow
// context, never the view: the drawing (changed only through the editor),
// the viewport, the current page and style, the one selection, the window's
// feedback pixels with a way to present them, snapping, and posting a
// command. Stylus events carry their position and modifier keys, so no
// tool asks the window for key state.
#pragma once

#include "model/dib.h"
#include "model/drawing.h"
#include "model/drawing_editor.h"
#include "model/edit_ops.h"
#include "model/geometry.h"
#include "model/path_node.h"
#include "model/viewport.h"
#include "view/current_style.h"
#include "view/view_host.h"

namespace zel {

struct StylusEvent {
  IntPoint point;
  bool ctrl = false;
  bool shift = false;

  // The same event at another point (a snapped one).
  StylusEvent At(IntPoint p) const {
    StylusEvent moved = *this;
    moved.point = p;
    return moved;
  }
};

class ToolContext {
 public:
  virtual ~ToolContext() = default;

  // --- the document --------------------------------------------------------------
  // Null while there is no document.
  virtual Drawing* drawing() = 0;
  // Every change to the drawing; a tool marks the document modified after one.
  virtual DrawingEditor& editor() = 0;
  virtual void MarkModified() = 0;
  // The shape indices selected: the view's one list.
  virtual Selection& selection() = 0;
  virtual int currentPage() const = 0;
  // The style new shapes get.
  virtual const CurrentStyle& style() const = 0;
  // Adds one path of the nodes in the current style on the current page,
  // as one undo step; an open path is never filled.
  virtual void AddPath(SubPath nodes, bool open) = 0;

  // --- the window --------------------------------------------------------------
  virtual Viewport& viewport() = 0;
  virtual IntRect ClientRect() const = 0;
  virtual IntPoint Snap(IntPoint p) const = 0;
  // The window's own pixels, where tools draw exclusive-or feedback; null
  // when the client area is empty.
  virtual DibImage* FeedbackPixels() = 0;
  // Shows an area of the feedback pixels on the screen.
  virtual void PresentFeedback(const IntRect& area) = 0;
  // A paint of the whole view (which also erases all feedback).
  virtual void Repaint() = 0;
  virtual void CaptureStylus() = 0;
  virtual void ReleaseStylus() = 0;
  // Whether newer stylus input already waits (the host knows).
  virtual bool NewerInputWaiting() = 0;
  virtual void SetWaitCursor(bool on) = 0;
  // The scroll bars follow a viewport the tool moved.
  virtual void ViewportMoved() = 0;

  // --- commands ------------------------------------------------------------------
  virtual void PostCommand(int id) = 0;
  // Runs the dialog of a command modally; true when confirmed.
  virtual bool RunDialog(int commandId) = 0;
  virtual void ActivateTool(int id) = 0;
  // Whether the press at p is held for a context menu (see ViewHost).
  virtual bool TapAndHold(IntPoint /*p*/) { return false; }
  // Shows a popup menu at p; the command chosen, 0 for none.
  virtual int ShowPopupMenu(const std::vector<PopupMenuItem>& /*items*/, IntPoint /*p*/) { return 0; }
};

}  // namespace zel
