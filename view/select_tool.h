// The selection tool: picks shapes and bands of shapes, and moves, copies,
// scales and rotates the selection by dragging it or its handles. During a
// drag the window captured at the press is shown with the outlines of the
// selection moved to where the drag puts them; nothing is re-rendered.
//
// The selection itself is the context's one list (kept in ascending order
// here); the tool keeps only what it derives from it: the frame and the
// handle rules.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "model/dib.h"
#include "model/transform.h"
#include "view/select_feedback.h"
#include "view/select_geometry.h"
#include "view/tool.h"

namespace zel {

class Drawing;
class Shape;

class SelectTool final : public Tool {
 public:
  // The drag modes under their tool's names.
  static constexpr DragMode kBand = kDragBand;
  static constexpr DragMode kMove = kDragMove;
  static constexpr DragMode kCopyMove = kDragCopyMove;
  static constexpr DragMode kRotate = kDragRotate;
  static constexpr DragMode kScale = kDragScale;
  enum class Scope { kAll, kUnselected, kSelected };

  SelectTool() : Tool(kSelectToolId) {}

  void StylusDown(const StylusEvent& e) override;
  void StylusUp(const StylusEvent& e) override;
  void DoubleTap(const StylusEvent& e) override;
  void DrawOverlay(Surface& dc) override;
  void StylusMove(const StylusEvent& e) override;
  void Activate() override;
  void Deactivate() override;
  void CancelPress() override;
  // Frame and handle rules again from the selection (each index with its group).
  void SelectionChanged() override;

  // The topmost shape under p within the scope, -1 for none.
  int HitTest(IntPoint p, Scope scope) const;
  int dragMode() const { return dragMode_; }
  bool rotateAllowed() const { return rules_.rotate; }
  // The frame in pixels with its nine handles, as the marks are drawn.
  IntRect PixelFrame() const;
  void Handles(IntPoint out[kHandleCount]) const;
  // The bytes the drag preview keeps for the press (outlines made once).
  size_t previewBytes() const;

 private:
  bool IsSelected(int index) const;
  void AddWithGroup(int index);
  void AddOne(int index);
  void RemoveWithGroup(int index);
  void ClearSelection();
  void RecomputeFrame();
  // Exclusive-or, so a second call erases them; on the window when dc is null.
  void DrawMarks(Surface* dc = nullptr);
  DragMode Classify(IntPoint p, bool ctrl);
  Transform CurrentDragTransform() const;
  void DrawPreview(Surface& dc);
  void DrawMovePreview(Surface& dc, const Drawing& d);
  void DrawTransformedPreview(Surface& dc, const Drawing& d);
  // True once the preview has run past its time and newer input waits.
  bool PreviewOverBudget() const;
  void DropPreviewOutlines();
  void TakeSnapshot();
  void ComposeDrag();
  void Commit();
  void ApplyBand(bool ctrl, bool shift);
  void StartBand();
  bool AsksForProperties() const;

  HandleRules rules_;
  SelectionFrame frame_;
  DragMode dragMode_ = kBand;
  int grabbed_ = -1;
  int hitShape_ = -1;
  bool shift_ = false;
  Transform dragTransform_;
  std::unique_ptr<DibImage> snapshot_;
  std::chrono::steady_clock::time_point previewStart_;
  std::vector<IntPoint> scratch_;
  // Scaling and rotating: the selected paths flattened, by selection
  // position, made at the first preview of a press, so a move only
  // transforms points.
  std::vector<std::vector<PolyPoints>> previewOutlines_;
  bool previewOutlinesReady_ = false;
  // Moving: the selection's outlines in pixels, made at the first preview of
  // a press for the viewport and selection of then, drawn shifted at every
  // move; the artistic texts among the selection are drawn as themselves.
  MoveOutlines moveOutlines_;
  std::vector<int> moveTexts_;
  bool moveOutlinesReady_ = false;
  size_t moveSelectionSize_ = 0;
  float moveScale_ = 0, moveOriginX_ = 0, moveOriginY_ = 0;
  int moveAnchorX_ = 0, moveAnchorY_ = 0;
};

}  // namespace zel
