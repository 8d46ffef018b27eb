/*
 * Translates metafile object records into the reader's drawing state. It covers selecting pens,
 * brushes and fonts into a DcState, building the stock objects a file may use without creating
 * them, mapping file pen and brush styles onto the model's smaller set, and parsing LOGFONT
 * structures of both widths.
 */
#include "interchange/metafile/gdi_objects.h"

#include "model/shape.h"

namespace zel::metafile {

// Objects of any other kind leave dc unchanged.
void SelectInto(DcState& dc, const GdiObject& obj) {
  switch (obj.kind) {
    case GdiObject::kPen: dc.pen = obj.pen; break;
    case GdiObject::kBrush: dc.brush = obj.brush; break;
    case GdiObject::kFont: dc.font = obj.font; break;
    default: break;
  }
}

GdiObject StockObject(uint32_t i) {
  GdiObject o;
  // Stock brushes 0 to 4 run from white to black.
  static constexpr ColorRef kBrushColors[5] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x505050, 0x000000};
  if (i <= 4) {
    o.kind = GdiObject::kBrush;
    o.brush = {kBrushSolid, kBrushColors[i]};
  } else if (i == 5) {
    o.kind = GdiObject::kBrush;
    o.brush = {kBrushNull, 0};
  } else if (i == 6 || i == 7) {
    o.kind = GdiObject::kPen;
    o.pen = {kPenSolid, 0.0, i == 6 ? ColorRef(0xFFFFFF) : ColorRef(0)};
  } else if (i == 8) {
    o.kind = GdiObject::kPen;
    o.pen = {kPenNull, 0.0, 0};
  } else if (i >= 10 && i <= 17 && i != 15) {
    o.kind = GdiObject::kFont;  // the system fonts: the default face
  }
  return o;
}

// Only the low four bits choose the style. Style 5 is null, 1 to 4 become solid with the flag set,
// and every other value becomes solid without it. approximated is only ever set, never cleared, so
// the caller must initialise it.
int32_t PenStyleOf(uint32_t fileStyle, bool* approximated) {
  const uint32_t style = fileStyle & 0xF;
  if (style == 5) return kPenNull;
  if (style >= 1 && style <= 4) *approximated = true;  // dashes and dots
  return kPenSolid;
}

int32_t BrushStyleOf(uint32_t fileStyle, bool* approximated) {
  if (fileStyle == 1) return kBrushNull;
  // A pattern brush is what the writer makes of the dotted fill.
  if (fileStyle == 3) return kBrushDotted;
  // Style 0 is solid without the flag; every value other than 0, 1 and 3 sets the flag.
  if (fileStyle != 0) *approximated = true;  // hatches
  return kBrushSolid;
}

const char* ApproximatedStyle(GdiObject::Kind kind) {
  return kind == GdiObject::kPen ? "dashed pen drawn solid" : "hatched brush drawn solid";
}

bool ReadLogFont(const RecordView& rec, uint64_t offset, bool wide, FontState* out) {
  // The wide form has 32-bit height, width, escapement, orientation and weight, so its flag bytes
  // start at 20; the narrow form has 16-bit values with flags at 10.
  const uint64_t fixed = wide ? 28 : 18;
  if (!rec.Fits(offset, fixed)) return false;
  uint8_t italic = 0, underline = 0, charset = 0;
  if (wide) {
    int32_t height = 0, escapement = 0, weight = 0;
    // On any failed read, out is left completely untouched, because the values are stored only
    // after all reads succeed.
    if (!rec.I32(offset, &height) || !rec.I32(offset + 8, &escapement) || !rec.I32(offset + 16, &weight) ||
        !rec.U8(offset + 20, &italic) || !rec.U8(offset + 21, &underline) || !rec.U8(offset + 23, &charset))
      return false;
    out->height = height;
    out->escapement = escapement;
    out->weight = weight;
  } else {
    int16_t height = 0, escapement = 0, weight = 0;
    if (!rec.I16(offset, &height) || !rec.I16(offset + 4, &escapement) || !rec.I16(offset + 8, &weight) ||
        !rec.U8(offset + 10, &italic) || !rec.U8(offset + 11, &underline) || !rec.U8(offset + 13, &charset))
      return false;
    out->height = height;
    out->escapement = escapement;
    out->weight = weight;
  }
  out->italic = italic != 0;
  out->underline = underline != 0;
  out->charset = charset;
  out->face.clear();
  const uint64_t unit = wide ? 2 : 1;
  for (uint64_t i = 0; i < 32; ++i) {
    char16_t c = 0;
    if (wide) {
      uint16_t u;
      // A face cut short by the record's end still counts as success, with the characters read so
      // far.
      if (!rec.U16(offset + fixed + i * unit, &u)) break;
      c = u;
    } else {
      uint8_t b;
      if (!rec.U8(offset + fixed + i, &b)) break;
      c = b;
    }
    if (c == 0) break;
    out->face += c;
  }
  return true;
}

}  // namespace zel::metafile
