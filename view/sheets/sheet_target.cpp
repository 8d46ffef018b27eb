/*
 * Compares attributes across the selected shapes, picks the sheet pages for the mode and
 * selection, and lets a page's change through only when it would alter something. Change first
 * calls ChangesAnything, which snapshots each selected shape as a clone and a serialized record,
 * runs the change straight on the drawing, compares the records and restores the clones. Only
 * after that does the editor record the step, and then markModified runs. Agrees takes the first
 * selected shape the attribute concerns as its reference and compares the rest against it with
 * Equal.
 */
#include "view/sheets/sheet_target.h"

#include <cwctype>
#include <memory>

#include "model/byte_stream.h"

namespace zel {

namespace {

// Compares two face names one code unit at a time after towupper, so names differing only in case
// match; names of different lengths never do.
bool SameFace(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  return true;
}

// The attributes kept in a path's content; Equal and Agrees apply them to path shapes only.
bool PathAttribute(Attribute a) {
  return a == Attribute::kPenStyle || a == Attribute::kLineWidth || a == Attribute::kPenColor ||
         a == Attribute::kBrushStyle;
}

// Precondition: both shapes carry the content the attribute reads (fill colour sits on the shape
// itself). Agrees meets this through its concerns filter. The default branches stand for
// kBrushStyle and kUnderline.
bool Equal(Attribute a, const Shape& ref, const Shape& s) {
  if (a == Attribute::kFillColor) return ref.fillColor == s.fillColor;
  if (PathAttribute(a)) {
    const PathContent& p = *ref.path();
    const PathContent& q = *s.path();
    switch (a) {
      case Attribute::kPenStyle: return p.penStyle == q.penStyle;
      case Attribute::kLineWidth: return p.lineWidth == q.lineWidth;
      case Attribute::kPenColor: return p.penColor == q.penColor;
      default: return p.brushStyle == q.brushStyle;
    }
  }
  const TextContent& t = *ref.text();
  const TextContent& u = *s.text();
  switch (a) {
    case Attribute::kText: return t.text == u.text;
    case Attribute::kFaceName: return SameFace(t.faceName, u.faceName);
    case Attribute::kSize: return t.size == u.size;
    case Attribute::kStyleBits: return t.styleBits == u.styleBits;
    case Attribute::kAngle: return t.angle == u.angle;
    case Attribute::kAlignment: return t.alignment == u.alignment;
    case Attribute::kTextType: return t.textType == u.textType;
    case Attribute::kBold: return (t.styleBits & kTextBold) == (u.styleBits & kTextBold);
    case Attribute::kItalic: return (t.styleBits & kTextItalic) == (u.styleBits & kTextItalic);
    default: return (t.styleBits & kTextUnderline) == (u.styleBits & kTextUnderline);
  }
}

// The shape's serialized bytes; any field Write emits counts when ChangesAnything compares before
// and after.
std::vector<uint8_t> Record(const Shape& s) {
  ByteWriter w;
  s.Write(w);
  return w.bytes();
}

}  // namespace

bool SheetTarget::ChangesAnything(const std::function<void(Drawing&)>& change) const {
  // The change is tried on the selected shapes and taken back: a page whose
  // values equal what the shapes hold must leave no step and no mark.
  std::vector<std::unique_ptr<Shape>> kept;
  std::vector<std::vector<uint8_t>> before;
  // A missing shape still gets a null clone and an empty record, so kept and before stay aligned
  // with selection by index.
  for (int i : selection) {
    const Shape* s = shape(i);
    kept.push_back(s ? s->Clone() : nullptr);
    before.push_back(s ? Record(*s) : std::vector<uint8_t>());
  }
  // The change runs directly on the drawing, not through the editor, so the trial records no undo
  // step.
  change(*drawing);
  bool differs = false;
  for (size_t k = 0; k < selection.size(); ++k) {
    Shape* s = drawing->GetShape(selection[k]);
    // Shapes that vanished or had no clone are neither compared nor restored.
    if (!s || !kept[k]) continue;
    if (Record(*s) != before[k]) differs = true;
    // CopyFrom brings back the kept content, then the flags are set back to the value the shape
    // held just before the restore.
    const uint32_t flags = s->flags;
    s->CopyFrom(*kept[k]);
    s->flags = flags;
  }
  return differs;
}

bool SheetTarget::HasKind(uint32_t kind) const { return First(kind) != nullptr; }

// Searches in selection order, so the result is the earliest selected shape of the kind.
const Shape* SheetTarget::First(uint32_t kind) const {
  for (int i : selection)
    if (const Shape* s = shape(i); s && s->kind() == kind) return s;
  return nullptr;
}

// For example, with a path and two texts selected and kText asked, the path is skipped, the first
// text becomes the reference and the second is compared with it.
bool SheetTarget::Agrees(Attribute a) const {
  if (!hasSelection()) return true;
  // Which shapes take part, and the reference among them.
  const auto concerns = [a](const Shape& s) {
    if (a == Attribute::kFillColor) return s.kind() == KindPath || s.kind() == KindText;
    if (PathAttribute(a)) return s.kind() == KindPath;
    return s.kind() == KindText;
  };
  const Shape* ref = nullptr;
  for (int i : selection) {
    const Shape* s = shape(i);
    if (!s || !concerns(*s)) continue;
    if (!ref) ref = s;
    else if (!Equal(a, *ref, *s)) return false;
  }
  return true;
}

// The trial comes first, so a page whose values equal the shapes' own leaves no undo step and no
// modified mark.
bool SheetTarget::Change(const std::function<void(Drawing&)>& change) const {
  if (!editor || !drawing || !hasSelection()) return false;
  if (!ChangesAnything(change)) return false;
  if (!editor->ChangeShapes(selection, change)) return false;
  if (markModified) markModified();
  return true;
}

// Text mode always gets text, font and colour, whatever the selection. Without a selection, colour
// mode shows only colour and properties mode shows nothing. With one, the size page is always
// last, and colour comes first when paths are selected.
std::vector<SheetPage> PagesFor(const SheetTarget& target) {
  using P = SheetPage;
  if (target.mode == kSheetText) return {P::kText, P::kFont, P::kColor};
  if (!target.hasSelection()) {
    if (target.mode == kSheetColor) return {P::kColor};
    return {};
  }
  const bool paths = target.HasKind(KindPath);
  const bool texts = target.HasKind(KindText);
  if (paths && texts) return {P::kColor, P::kText, P::kFont, P::kSize};
  if (texts) return {P::kText, P::kFont, P::kColor, P::kSize};
  if (paths) return {P::kColor, P::kSize};
  return {P::kSize};
}

}  // namespace zel
