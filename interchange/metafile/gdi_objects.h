// Drawing objects of the metafile readers and the stock objects that a
// file may select without creating them.
#pragma once

#include <cstdint>
#include <string>

#include "interchange/metafile/dc_state.h"
#include "interchange/metafile/record_view.h"

namespace zel::metafile {

struct GdiObject {
  enum Kind { kNone, kPen, kBrush, kFont, kOther };
  Kind kind = kNone;
  PenState pen;
  BrushState brush;
  FontState font;
};

// Makes obj current in dc when it is a pen, a brush or a font.
void SelectInto(DcState& dc, const GdiObject& obj);

// Stock object i (0 white brush ... 8 null pen); kNone for the others.
GdiObject StockObject(uint32_t i);

// Pen and brush styles as the model keeps them. approximated is set for
// styles drawn as something simpler (dashes drawn solid, hatches filled);
// pattern brushes are drawn dotted.
int32_t PenStyleOf(uint32_t fileStyle, bool* approximated);
int32_t BrushStyleOf(uint32_t fileStyle, bool* approximated);

// The report's words for a pen or brush style drawn as something simpler.
const char* ApproximatedStyle(GdiObject::Kind kind);

// A LOGFONT of either metafile kind, starting at offset: heights and angles
// as 32-bit (wide) or 16-bit values, the face as UTF-16 or 8-bit text, at
// most 32 characters and never past the record. False when the fixed part
// does not fit.
[[nodiscard]] bool ReadLogFont(const RecordView& rec, uint64_t offset, bool wide, FontState* out);

}  // namespace zel::metafile
