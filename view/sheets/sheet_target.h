// What the properties sheet works on: the drawing and selection of the view
// that opened it, the style for new shapes, and how the change is recorded.
// Pages read their initial values from it and write back through the
// drawing's edit entry point (one undo step per page and change).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "model/drawing.h"
#include "model/drawing_editor.h"
#include "model/edit_ops.h"
#include "view/current_style.h"

namespace zel {

// The command that opened the sheet; it decides the pages.
inline constexpr int kSheetProperties = 32795;
inline constexpr int kSheetColor = 32844;
inline constexpr int kSheetText = 32847;

enum class SheetPage { kColor, kFont, kText, kSize };

// The attributes pages compare across the selection.
enum class Attribute {
  kFillColor = 0,
  kPenStyle = 1,
  kLineWidth = 2,
  kPenColor = 3,
  kBrushStyle = 4,
  kText = 5,
  kFaceName = 6,
  kSize = 7,
  kStyleBits = 8,
  kAngle = 9,
  kAlignment = 10,
  kTextType = 11,
  kBold = 12,
  kItalic = 13,
  kUnderline = 14,
};

struct SheetTarget {
  int mode = kSheetProperties;
  Drawing* drawing = nullptr;
  DrawingEditor* editor = nullptr;
  CurrentStyle* style = nullptr;
  // The selected shape indices that exist, in selection order; empty in
  // text mode, where the sheet edits the style for the new text.
  Selection selection;
  bool textToolActive = false;
  // Called after a change of shapes was recorded.
  std::function<void()> markModified;

  bool hasSelection() const { return !selection.empty(); }
  const Shape* shape(int i) const { return drawing ? drawing->GetShape(i) : nullptr; }
  bool HasKind(uint32_t kind) const;
  // The first selected shape of a kind, null when none.
  const Shape* First(uint32_t kind) const;
  // Whether every selected shape (of the kinds the attribute concerns)
  // agrees with the reference shape on it; true without a selection.
  bool Agrees(Attribute a) const;
  // Records one undo step of the selected shapes, runs change and marks the
  // document modified; false, recording and marking nothing, when there is
  // no selection or change would leave every selected shape as it is.
  bool Change(const std::function<void(Drawing&)>& change) const;
  // Whether change would alter a selected shape; the shapes are left as
  // they were.
  bool ChangesAnything(const std::function<void(Drawing&)>& change) const;
};

// The pages the sheet shows, in order, for its mode and selection.
std::vector<SheetPage> PagesFor(const SheetTarget& target);

}  // namespace zel
