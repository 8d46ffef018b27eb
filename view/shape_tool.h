// The Shape tool: edits the nodes of one contour of one path at a time.
// A tap on a path picks it and the contour under the stylus; a tap on a
// node selects it; anchors and handles are dragged; the node commands
// convert, add, delete, split and close, from the popup menu a press held
// on a node or the contour opens, or from the menus.
//
// The edited shape is held by its index and checked against the drawing
// before every use: an undo, a redo or a command that replaces, removes or
// reorders shapes makes the tool reload its working copy (DrawingChanged),
// so a commit never writes into another shape or brings an undone edit back.
// Every change is one step of the history.
#pragma once

#include <vector>

#include "model/node_edit.h"
#include "model/path_node.h"
#include "view/tool.h"

namespace zel {

class PathContent;

class ShapeTool final : public Tool {
 public:
  // What a press grabs.
  enum DragMode {
    kNone = 0,
    kNeighbour = 4,
    kAnchor = 5,
    kInHandle = 6,
    kOutHandle = 7,
    kPreviousOut = 8,
    kNextIn = 9,
  };

  ShapeTool() : Tool(kShapeToolId) {}

  void StylusDown(const StylusEvent& e) override;
  void StylusUp(const StylusEvent& e) override;
  void StylusMove(const StylusEvent& e) override;
  void DrawOverlay(Surface& dc) override;
  void Activate() override;
  void Deactivate() override;
  void CancelPress() override;
  void DropPending() override;
  void SelectionChanged() override;
  void DrawingChanged() override;

  // Drops the nodes and the node selection (another tool became current).
  void Reset();
  // Edits contour `contour` of the path at `shape`; -1 stops editing.
  // Anything other than a path is refused.
  bool StartEditing(int shape, int contour);
  void StopEditing() { StartEditing(-1, 0); }

  // The node commands (their command ids): whether one applies at the
  // last press, and running it (false when it does not apply).
  bool CommandEnabled(int id) const;
  bool RunCommand(int id);

  int editedShape() const { return shape_; }
  int editedContour() const { return contour_; }
  const SubPath& nodes() const { return nodes_; }
  int selectedNode() const { return selected_; }
  const PathNode& workingNode() const { return working_; }
  int dragMode() const { return mode_; }

 private:
  PathContent* EditedPath() const;
  // Reloads the working copy when the drawing's contour is no longer the
  // one loaded (an undo the tool was not told about).
  void CheckLoaded();
  void Reload();
  void Load();
  void Commit(int brushStyle = -1);
  void SelectNode(int i);
  void StoreWorking();
  int NodeHitAt(IntPoint p) const;
  int SegmentHitAt(IntPoint p, PointF* where) const;
  int HandleHitAt(IntPoint p, int* node) const;
  int PathAt(IntPoint p, int* contour) const;
  bool ConversionEnabled() const;
  bool AddPointEnabled() const;
  bool AddPoint();
  bool SplitCurve();
  bool CloseCurve();
  bool DeletePoint();
  bool Convert(int id);
  void OpenNodeMenu(IntPoint p);
  // Exclusive-or feedback: node marks, the selected node's handles and,
  // while dragging, the segments either side of it.
  void ToggleOverlay(Surface* dc = nullptr);

  int shape_ = -1;
  int contour_ = 0;
  SubPath nodes_;
  SubPath loaded_;
  FlatContour flat_;
  int selected_ = -1;
  int previous_ = -1;
  int next_ = -1;
  PathNode working_;
  int mode_ = kNone;
  IntPoint press_;
  bool nodeHit_ = false;
  int nodeHitIndex_ = -1;
  bool segmentHit_ = false;
  int segmentHitIndex_ = -1;
  PointF segmentPoint_;
  SavedHandles saved_;
  bool pressOnPath_ = false;
  bool dirty_ = false;
};

}  // namespace zel
