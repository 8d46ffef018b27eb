// A stand-in for the view's command layer: each command is one call of the
// editor, as in the view.
#pragma once

#include <memory>

#include "model/drawing.h"
#include "model/drawing_editor.h"
#include "model/edit_ops.h"

namespace zel::testing {

struct Session {
  Drawing drawing;
  Drawing clipboard;
  Selection selection;
  int page = 0;
  DrawingEditor history;

  Session() { history.Attach(&drawing, &selection, &page); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void DeleteCmd() { history.DeleteSelection(); }
  void CutCmd() { history.CutSelection(clipboard); }
  void CopyCmd() { Copy(drawing, selection, clipboard); }
  void PasteCmd(PointF at = {-300, -200}) { history.Paste(clipboard, at); }
  void JoinCmd() { history.Join(); }
  void BreakApartCmd() { history.BreakApart(); }
  void GroupCmd() { history.Group(); }
  void UngroupCmd() { history.Ungroup(); }
  void ReorderCmd(bool front) { front ? history.BringToFront() : history.SendToBack(); }
  void AlignCmd(AlignCommand c) { history.Align(c); }
  void StyleCmd(StyleCommand c) { history.ApplyStyle(c); }
  void TransformCmd(const Transform& t) { history.TransformSelection(t); }
  void AddShapeCmd(std::unique_ptr<Shape> shape) {
    shape->pageIndex = page;
    history.AddShape(std::move(shape));
  }
  void AddPageCmd() { history.AddPage(); }
  void InsertPageCmd(bool after) { history.InsertPage(after ? page + 1 : page); }
  void DeletePageCmd() { history.DeletePage(page); }
  // A general reorder recorded with the whole drawing: reverse the list.
  void ReverseAllCmd() {
    history.Rearrange([](Drawing& d) {
      Selection all;
      for (int i = d.Count() - 1; i >= 0; --i) all.push_back(i);
      d.MoveListTo(0, all);
    });
  }
  // A change of the shapes at the indices, their prior state recorded.
  bool ChangeCmd(const Selection& indices, const std::function<void(Drawing&)>& change) {
    return history.ChangeShapes(indices, change);
  }
};

}  // namespace zel::testing
