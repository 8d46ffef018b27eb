// Selection, deletion, the clipboard and moving the selection.
#include <algorithm>
#include <cmath>

#include "model/edit_ops.h"

namespace zel {

Selection ValidSelection(const Drawing& drawing, const Selection& selection) {
  // Example: with 5 shapes, {3, 1, 3, 9} gives {3, 1}.
  std::vector<bool> seen(static_cast<size_t>(drawing.Count()), false);
  Selection out;
  out.reserve(selection.size());
  for (int i : selection) {
    // The shape check comes first, so seen is read only when GetShape finds a shape at that index.
    if (!drawing.GetShape(i) || seen[static_cast<size_t>(i)]) continue;
    seen[static_cast<size_t>(i)] = true;
    out.push_back(i);
  }
  return out;
}

Selection SelectAll(const Drawing& drawing, int currentPage) {
  Selection out;
  for (int i = 0; i < drawing.Count(); ++i) {
    const Shape* s = drawing.GetShape(i);
    if (s && s->pageIndex == currentPage) out.push_back(i);
  }
  return out;
}

bool Delete(Drawing& drawing, Selection& selection) {
  const Selection valid = ValidSelection(drawing, selection);
  // The selection is emptied even when nothing valid was selected.
  selection.clear();
  if (valid.empty()) return false;
  drawing.RemoveList(valid);
  return true;
}

bool Copy(const Drawing& drawing, const Selection& selection, Drawing& clipboard) {
  const Selection valid = ValidSelection(drawing, selection);
  if (valid.empty()) return false;
  // The clipboard is emptied only after something valid was found, so a copy of nothing leaves the
  // clipboard as it was.
  clipboard.RemoveAll();
  for (int i : valid) clipboard.Add(drawing.GetShape(i)->Clone());
  // The copies' group ids are renumbered compactly, counting only the clipboard's own groups.
  clipboard.RenumberGroups();
  return true;
}

bool Cut(Drawing& drawing, Selection& selection, Drawing& clipboard) {
  if (!Copy(drawing, selection, clipboard)) return false;
  return Delete(drawing, selection);
}

bool Paste(Drawing& drawing, Selection& selection, Drawing& clipboard, int currentPage,
           PointF topLeft) {
  if (clipboard.Count() == 0) return false;
  // The page is clamped into the drawing's pages.
  currentPage = std::clamp(currentPage, 0, drawing.PageCount() - 1);
  // Pasted groups are numbered above the highest id in use instead of
  // renumbering the drawing first: the existing shapes stay untouched, so
  // undoing the paste gives back exactly the drawing it found.
  const int above = std::max(drawing.HighestGroupId(), 0);
  const int start = drawing.Count();
  for (int i = 0; i < clipboard.Count(); ++i) {
    Shape* s = clipboard.GetShape(i);
    if (!s) continue;
    // The page is set on the clipboard's own shape before cloning, so the clone carries it.
    s->pageIndex = currentPage;
    drawing.Add(s->Clone());
  }
  // Only the new shapes are renumbered: with 4 as the highest id in use, clipboard groups 1 and 2
  // become 5 and 6, and 0 (no group) stays 0.
  drawing.RenumberGroupsFrom(start, above);
  selection.clear();
  for (int i = start; i < drawing.Count(); ++i) selection.push_back(i);
  MoveTopLeftTo(drawing, selection, topLeft);
  return true;
}

void MoveTopLeftTo(Drawing& drawing, const Selection& selection, PointF topLeft) {
  const Selection valid = ValidSelection(drawing, selection);
  if (valid.empty()) return;
  RectF box = EmptyUnionStart();
  for (int i : valid) box = Union(box, drawing.GetShape(i)->bounds);
  // A box starting at x = 10 with topLeft.x = 30 gives dx = 20; Translate(-20) then moves points
  // by +20.
  const float dx = topLeft.x - box.xmin;
  const float dy = topLeft.y - box.ymin;
  // A selection already in place is left untouched.
  if (dx == 0.0f && dy == 0.0f) return;
  Transform t;
  t.Translate(-dx, -dy);  // Translate moves points by minus its argument
  for (int i : valid) drawing.GetShape(i)->Transform(t);
}

bool TransformKeepsFinite(const Drawing& drawing, const Selection& selection, const Transform& t) {
  const float* m = t.Matrix();
  // Every one of the matrix's 16 entries must be finite.
  for (int k = 0; k < 16; ++k)
    if (!std::isfinite(m[k])) return false;
  // An affine map keeps a shape inside the image of its bounds, so finite
  // corners mean finite nodes.
  for (int i : selection) {
    const Shape* s = drawing.GetShape(i);
    if (!s) continue;
    const RectF& b = s->bounds;
    for (PointF p : {PointF{b.xmin, b.ymin}, PointF{b.xmax, b.ymin}, PointF{b.xmin, b.ymax},
                     PointF{b.xmax, b.ymax}}) {
      const PointF q = t.Apply(p);
      if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
    }
  }
  return true;
}

bool TransformSelection(Drawing& drawing, const Selection& selection, const Transform& t) {
  const Selection valid = ValidSelection(drawing, selection);
  if (!TransformKeepsFinite(drawing, valid, t)) return false;
  // The finite check runs on the filtered selection, so every shape that is transformed has been
  // checked.
  for (int i : valid) drawing.GetShape(i)->Transform(t);
  return true;
}

}  // namespace zel
