// Reading Windows metafiles: the optional placeable header, the standard
// header, and the records that draw. Parameters are 16-bit words, most of
// them stored last argument first.
#include <cmath>
#include <cstdio>
#include <functional>
#include <queue>
#include <vector>

#include "interchange/metafile/gdi_objects.h"
#include "interchange/metafile/metafile_canvas.h"
#include "interchange/metafile/metafile_readers.h"
#include "interchange/metafile/metafile_records.h"
#include "interchange/metafile/record_view.h"

namespace zel::metafile {

namespace {

// The first four bytes of a file are compared with this value to decide whether a 22-byte
// placeable header comes before the standard header.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
// Upper bound on slots_: once the table holds this many objects and no emptied slot is left, a
// create record is dropped with a note.
constexpr size_t kMaxSlots = 65535;
constexpr uint64_t kParams = 6;  // the record's size and function come first

// Function numbers that Handle dispatches on; any other number falls to the ignored, clip or
// skipped branch of its default case.
enum WmfFunction : uint16_t {
  kWmfEof = 0x0000, kWmfSaveDc = 0x001E, kWmfCreatePalette = 0x00F7, kWmfSetMapMode = 0x0103,
  kWmfSetTextAlign = 0x012E, kWmfSelectObject = 0x012D, kWmfRestoreDc = 0x0127,
  kWmfDibCreatePatternBrush = 0x0142, kWmfDeleteObject = 0x01F0, kWmfCreatePatternBrush = 0x01F9,
  kWmfSetTextColor = 0x0209, kWmfSetWindowOrg = 0x020B, kWmfSetWindowExt = 0x020C,
  kWmfOffsetWindowOrg = 0x020F, kWmfLineTo = 0x0213, kWmfMoveTo = 0x0214, kWmfCreatePenIndirect = 0x02FA,
  kWmfCreateFontIndirect = 0x02FB, kWmfCreateBrushIndirect = 0x02FC, kWmfPolygon = 0x0324,
  kWmfPolyline = 0x0325, kWmfScaleWindowExt = 0x0410, kWmfEllipse = 0x0418, kWmfRectangle = 0x041B,
  kWmfTextOut = 0x0521, kWmfPolyPolygon = 0x0538, kWmfRoundRect = 0x061C, kWmfPatBlt = 0x061D,
  kWmfEscape = 0x0626, kWmfCreateRegion = 0x06FF, kWmfArc = 0x0817, kWmfPie = 0x081A, kWmfChord = 0x0830,
  kWmfBitBlt = 0x0922, kWmfDibBitBlt = 0x0940, kWmfExtTextOut = 0x0A32, kWmfStretchBlt = 0x0B23,
  kWmfDibStretchBlt = 0x0B41, kWmfSetDibToDev = 0x0D33, kWmfStretchDib = 0x0F43,
};

// Functions that set state the drawing has no place for.
bool IsIgnoredWmfFunction(uint16_t f) {
  // A true result makes Handle accept the record silently, with no note.
  switch (f) {
    case 0x0035: case 0x0037: case 0x0102: case 0x0104: case 0x0105: case 0x0106: case 0x0107:
    case 0x0108: case 0x0201: case 0x020A: case 0x020D: case 0x020E: case 0x0211: case 0x0231:
    case 0x0234: case 0x0412: case 0x0139: case 0x0228: case 0x0626:
      return true;
    default:
      return false;
  }
}

// A parameter word, kept as a signed value, read as the unsigned word it
// was in the file (a count, an index, a set of flags).
uint16_t Unsigned(double word) { return uint16_t(int(word)); }

// Records listed here are accepted with a "clipping ignored" note instead of the generic
// skipped-function note.
bool IsClipFunction(uint16_t f) {
  return f == 0x0220 || f == 0x012C || f == 0x0415 || f == 0x0416 || f == 0x012A || f == 0x0128;
}

class WmfReader {
 public:
  WmfReader(Drawing& drawing, ImportReport& report) : drawing_(drawing), canvas_(drawing, report) {}
  bool Read(std::string_view file);

 private:
  bool Handle(uint16_t function, const RecordView& rec);
  // Parameter word index is read as a signed 16-bit value, so 0xFFFF gives -1; Unsigned turns it
  // back into 65535 where a count or an index is meant.
  bool Word(const RecordView& rec, int index, double* v) const {
    int16_t w;
    if (!rec.I16(kParams + uint64_t(index) * 2, &w)) return false;
    *v = w;
    return true;
  }
  // Reads count pairs of signed 16-bit words, x then y, four bytes per point.
  bool Points(const RecordView& rec, uint64_t offset, uint32_t count, std::vector<PointD>* out) const;
  bool Create(uint16_t function, const RecordView& rec);
  bool Text(const RecordView& rec, bool extended);
  bool Picture(uint16_t function, const RecordView& rec);
  void SetMapping(int mode);
  void Note(const std::string& what) { canvas_.report().Note(what, canvas_.where); }

  Drawing& drawing_;
  MetafileCanvas canvas_;
  // The object table: a create record places its object at the index that later SelectObject and
  // DeleteObject records pass; deleted entries are reset to an empty GdiObject.
  std::vector<GdiObject> slots_;
  // The emptied slots below slots_.size(), lowest on top: finding the free
  // slot by a scan made a file of many objects quadratic.
  std::priority_queue<size_t, std::vector<size_t>, std::greater<size_t>> freeSlots_;
  // Set only when the placeable header gives a box of nonzero width and height; boxOrg_ and
  // boxExt_ then hold its corner and size in the header's units.
  bool placeable_ = false;
  PointD boxOrg_, boxExt_;
};

bool WmfReader::Points(const RecordView& rec, uint64_t offset, uint32_t count, std::vector<PointD>* out) const {
  // Checking the whole array first bounds count by the record size divided by four before resize
  // allocates.
  if (!rec.FitsArray(offset, count, 4)) return false;
  out->resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    int16_t x = 0, y = 0;
    if (!rec.I16(offset + uint64_t(i) * 4, &x) || !rec.I16(offset + uint64_t(i) * 4 + 2, &y)) return false;
    (*out)[i] = {double(x), double(y)};
  }
  return true;
}

// The fixed map modes give their own units with y up; in the others the
// window is mapped onto the placeable box (or, without one, logical units
// are tenths of a millimetre and a negative window extent flips y).
void WmfReader::SetMapping(int mode) {
  PageMapping& m = canvas_.dc().mapping;
  // Fixed map modes keep their own units, so the scale taken from the placeable header is reset to
  // 1 and the viewport origin to zero.
  if (mode >= kMapLoMetric && mode <= kMapTwips) {
    m.mode = mode;
    m.deviceUnit = 1.0;
    m.viewportOrg = {};
    return;
  }
  m.mode = kMapAnisotropic;
  if (placeable_) {
    m.viewportOrg = boxOrg_;
    m.viewportExt = boxExt_;
  } else {
    m.viewportOrg = {};
    // Without a box the viewport takes the window's size, so only the sign of each window extent
    // changes the mapping.
    m.viewportExt = {std::fabs(m.windowExt.x), std::fabs(m.windowExt.y)};
  }
}

bool WmfReader::Create(uint16_t function, const RecordView& rec) {
  GdiObject obj;
  bool approximated = false;
  double style = 0, width = 0;
  uint32_t color = 0;
  switch (function) {
    case kWmfCreatePenIndirect:
      // The colour sits at byte 12, one word past the width; only its low 24 bits are kept.
      if (!Word(rec, 0, &style) || !Word(rec, 1, &width) || !rec.U32(kParams + 6, &color)) return false;
      obj.kind = GdiObject::kPen;
      // A negative width is taken by its size; PenStyleOf receives the approximated flag, and a
      // set flag produces a note below.
      obj.pen = {PenStyleOf(Unsigned(style), &approximated), std::fabs(width), color & 0xFFFFFF};
      break;
    case kWmfCreateBrushIndirect:
      if (!Word(rec, 0, &style) || !rec.U32(kParams + 2, &color)) return false;
      obj.kind = GdiObject::kBrush;
      obj.brush = {BrushStyleOf(Unsigned(style), &approximated), color & 0xFFFFFF};
      break;
    case kWmfCreateFontIndirect:
      obj.kind = GdiObject::kFont;
      // A font record that does not read makes the record count as too short, and no slot is
      // taken.
      if (!ReadLogFont(rec, kParams, false, &obj.font)) return false;
      break;
    case kWmfDibCreatePatternBrush:
    case kWmfCreatePatternBrush:
      obj.kind = GdiObject::kBrush;
      // Pattern brushes are stored as a dotted brush of colour 0; their bitmap is not read.
      obj.brush = {kBrushDotted, 0};
      break;
    default:
      obj.kind = GdiObject::kOther;  // palettes and regions hold a slot
      break;
  }
  if (approximated) Note(ApproximatedStyle(obj.kind));
  // A new object takes the lowest free slot.
  if (!freeSlots_.empty()) {
    // top() is the smallest emptied index: after deleting slots 3 and 7, the next object lands at
    // 3, then 7.
    slots_[freeSlots_.top()] = obj;
    freeSlots_.pop();
    return true;
  }
  if (slots_.size() >= kMaxSlots) {
    Note("too many objects: object ignored");
    // Returning true keeps the record from counting as too short; the note is the only trace of
    // the dropped object.
    return true;
  }
  // The new index equals the old size, so indices stay dense from zero.
  slots_.push_back(obj);
  return true;
}

bool WmfReader::Text(const RecordView& rec, bool extended) {
  double x = 0, y = 0, count = 0, options = 0;
  uint64_t at = 0;
  if (extended) {
    // ExtTextOut stores y, x, the character count and the options, in that order.
    if (!Word(rec, 0, &y) || !Word(rec, 1, &x) || !Word(rec, 2, &count) || !Word(rec, 3, &options)) return false;
    // When option bit 2 or 4 is set, eight more bytes come between the options and the string:
    // options 4 put the string at byte 22 instead of 14.
    at = kParams + 8 + ((Unsigned(options) & 6) != 0 ? 8 : 0);
  } else {
    if (!Word(rec, 0, &count)) return false;
    // TextOut has the count first and the string right after it.
    at = kParams + 2;
  }
  const uint64_t n = Unsigned(count);
  std::string_view bytes;
  // A string reaching past the record gets its own note; returning true avoids the generic
  // too-short note.
  if (!rec.Slice(at, n, &bytes)) {
    Note("text outside its record skipped");
    return true;
  }
  if (!extended) {
    // The string is padded to whole words, so a 5-byte string puts y at at + 6 and x at at + 8.
    const uint64_t after = at + ((n + 1) & ~uint64_t(1));
    int16_t ty, tx;
    if (!rec.I16(after, &ty) || !rec.I16(after + 2, &tx)) return false;
    x = tx;
    y = ty;
  }
  bool approximated = false;
  std::u16string text = DecodeAnsi(bytes, canvas_.dc().font, &approximated);
  if (approximated) Note("text of an unknown code page read as Latin-1");
  PointD ref{x, y};
  // With alignment bit 1 set, the text goes at the current position instead of the record's point.
  if (canvas_.dc().textAlign & 1) ref = canvas_.dc().position;
  canvas_.Text(ref, std::move(text));
  return true;
}

bool WmfReader::Picture(uint16_t function, const RecordView& rec) {
  uint32_t rop = 0;
  // Every picture record opens with a 32-bit raster operation at byte 6.
  if (!rec.U32(kParams, &rop)) return false;
  // Word indexes (after the raster operation, or the usage words) of the
  // destination's height, width, y and x, and the offset of the bitmap.
  int first = 0;
  uint64_t bitmapAt = 0;
  switch (function) {
    // In each case the bitmap starts right after the four destination words, at 6 + 2 * (first +
    // 4): StretchDib has first 7 and its bitmap at 28.
    case kWmfStretchDib: first = 7; bitmapAt = 28; break;
    case kWmfDibStretchBlt: first = 6; bitmapAt = 26; break;
    case kWmfStretchBlt: first = 6; bitmapAt = 26; break;
    case kWmfDibBitBlt: first = 4; bitmapAt = 22; break;
    case kWmfBitBlt: first = 4; bitmapAt = 22; break;
    case kWmfSetDibToDev: first = 5; bitmapAt = 24; break;
    default: return true;
  }
  double h = 0, w = 0, y = 0, x = 0;
  if (!Word(rec, first, &h) || !Word(rec, first + 1, &w) || !Word(rec, first + 2, &y) || !Word(rec, first + 3, &x))
    return false;
  // SetDibToDev is always drawn as a plain copy, whatever its first words hold.
  if (function == kWmfSetDibToDev) rop = kRasterSrcCopyOp;
  const PointD a{x, y}, b{x + w, y + h};
  // The bitmap-less forms carry one more word before the destination.
  if (rec.size() <= bitmapAt + 2 && (function == kWmfDibBitBlt || function == kWmfDibStretchBlt ||
                                     function == kWmfBitBlt || function == kWmfStretchBlt)) {
    // A record ending at most two bytes past where the bitmap would start holds no bitmap; its
    // destination is read one word later and filled with the raster operation instead.
    double ph = 0, pw = 0, py = 0, px = 0;
    if (!Word(rec, first + 1, &ph) || !Word(rec, first + 2, &pw) || !Word(rec, first + 3, &py) ||
        !Word(rec, first + 4, &px))
      return false;
    canvas_.PatternFill({px, py}, {px + pw, py + ph}, rop);
    return true;
  }
  std::string_view data;
  // The bitmap runs to the end of the record; a bitmapAt past the end fails the slice, and the
  // record is noted as too short.
  if (!rec.Slice(bitmapAt, rec.size() - std::min<uint64_t>(bitmapAt, rec.size()), &data)) return false;
  std::string file;
  if (function == kWmfBitBlt || function == kWmfStretchBlt) {
    // BmpFileOfBitmap16 gives an empty string for depths it cannot convert.
    file = BmpFileOfBitmap16(data);
    if (file.empty()) {
      Note("device-dependent bitmap of an unsupported depth skipped");
      return true;
    }
  } else {
    std::string_view bmi, bits;
    // The other forms carry a packed header and bits, split here before a BMP file is built.
    if (!SplitPackedDib(data, &bmi, &bits)) {
      Note("picture header does not fit its record");
      return true;
    }
    file = BmpFileImage(bmi, bits);
  }
  // The picture fills the rectangle from (x, y) to (x + w, y + h), taken before the bitmap-less
  // check.
  canvas_.Picture(file, a, b, rop, "WMF");
  return true;
}

bool WmfReader::Handle(uint16_t function, const RecordView& rec) {
  DcState& dc = canvas_.dc();
  // Eight words cover Arc, Pie and Chord, the longest parameter lists read through words().
  double p[8] = {};
  // words(n) fails as soon as one of the first n words lies past the record, and Read then notes
  // the record as too short.
  auto words = [&](int n) {
    for (int i = 0; i < n; ++i) {
      if (!Word(rec, i, &p[i])) return false;
    }
    return true;
  };
  std::vector<PointD> pts;
  switch (function) {
    case kWmfSetMapMode:
      if (!words(1)) return false;
      SetMapping(int(p[0]));
      return true;
    case kWmfSetWindowOrg:
      if (!words(2)) return false;
      // Points are stored y first, so p[1] is x and p[0] is y here and in the cases below.
      dc.mapping.windowOrg = {p[1], p[0]};
      return true;
    case kWmfSetWindowExt:
      if (!words(2)) return false;
      // A zero extent is ignored and the previous one kept.
      if (p[0] == 0 || p[1] == 0) return true;
      dc.mapping.windowExt = {p[1], p[0]};
      // In the anisotropic mode a file without a placeable box has its viewport follow the window
      // extent, so the mapping is recomputed.
      if (dc.mapping.mode == kMapAnisotropic) SetMapping(kMapAnisotropic);
      return true;
    case kWmfOffsetWindowOrg:
      if (!words(2)) return false;
      dc.mapping.windowOrg.x += p[1];
      dc.mapping.windowOrg.y += p[0];
      return true;
    case kWmfScaleWindowExt:
      if (!words(4)) return false;
      // The words are y denominator, y numerator, x denominator, x numerator: an x extent of 1000
      // with numerator 1 and denominator 4 becomes 250; a zero denominator leaves the extent
      // unchanged.
      if (p[0] == 0 || p[2] == 0) return true;
      dc.mapping.windowExt = {dc.mapping.windowExt.x * p[3] / p[2], dc.mapping.windowExt.y * p[1] / p[0]};
      if (dc.mapping.mode == kMapAnisotropic) SetMapping(kMapAnisotropic);
      return true;
    case kWmfSaveDc: canvas_.SaveDc(); return true;
    case kWmfRestoreDc:
      if (!words(1)) return false;
      // The saved state to return to is passed on as a signed number, unchanged.
      canvas_.RestoreDc(int(p[0]));
      return true;
    case kWmfSetTextColor: {
      uint32_t c;
      if (!rec.U32(kParams, &c)) return false;
      dc.textColor = c & 0xFFFFFF;
      return true;
    }
    case kWmfSetTextAlign:
      if (!words(1)) return false;
      dc.textAlign = Unsigned(p[0]);
      return true;
    case kWmfSelectObject: {
      if (!words(1)) return false;
      const uint16_t index = Unsigned(p[0]);
      // The pending stroke is ended before any selection, even one whose index then proves out of
      // range.
      canvas_.EndStroke();
      // Indices with the top bit set name stock objects: 0x8005 selects stock object 5.
      if (index >= 0x8000) {
        SelectInto(dc, StockObject(index - 0x8000u));
      } else if (index < slots_.size()) {
        SelectInto(dc, slots_[index]);
      } else {
        Note("object slot out of range ignored");
      }
      return true;
    }
    case kWmfDeleteObject:
      if (!words(1)) return false;
      // Only a slot holding an object is freed, so deleting the same index twice never pushes it
      // onto freeSlots_ twice.
      if (const size_t index = Unsigned(p[0]); index < slots_.size() && slots_[index].kind != GdiObject::kNone) {
        slots_[index] = GdiObject{};
        freeSlots_.push(index);
      }
      return true;
    case kWmfCreatePenIndirect: case kWmfCreateBrushIndirect: case kWmfCreateFontIndirect:
    case kWmfCreatePalette: case kWmfCreatePatternBrush: case kWmfDibCreatePatternBrush: case kWmfCreateRegion:
      return Create(function, rec);
    case kWmfMoveTo:
      if (!words(2)) return false;
      canvas_.MoveTo({p[1], p[0]});
      return true;
    case kWmfLineTo:
      if (!words(2)) return false;
      canvas_.LineTo({p[1], p[0]});
      return true;
    case kWmfPolygon:
    case kWmfPolyline:
      // The point count is the first word, and the points follow it at byte 8.
      if (!words(1) || !Points(rec, kParams + 2, Unsigned(p[0]), &pts)) return false;
      canvas_.Polygon(pts, function == kWmfPolygon);
      return true;
    case kWmfPolyPolygon: {
      if (!words(1)) return false;
      // Layout: the ring count, one 16-bit point count per ring, then the points of every ring one
      // after another.
      const uint32_t polys = Unsigned(p[0]);
      // Checking the count array up front leaves the per-ring point reads as the only ones that
      // can fail.
      if (!rec.FitsArray(kParams + 2, polys, 2)) return false;
      uint64_t at = kParams + 2 + uint64_t(polys) * 2;
      std::vector<std::vector<PointD>> rings;
      for (uint32_t i = 0; i < polys; ++i) {
        uint16_t n;
        if (!rec.U16(kParams + 2 + uint64_t(i) * 2, &n) || !Points(rec, at, n, &pts)) return false;
        // pts is resized by each Points call, so each ring is copied into rings.
        rings.push_back(pts);
        // Two rings of 4 and 3 points start at bytes 12 and 28: 6 + 2 + 2 * 2 = 12, then 12 + 4 *
        // 4 = 28.
        at += uint64_t(n) * 4;
      }
      canvas_.PolyPolygon(rings, true);
      return true;
    }
    case kWmfRectangle:
    case kWmfEllipse:
      if (!words(4)) return false;
      if (function == kWmfRectangle) {
        // Left and top are the last two words, right and bottom the first two.
        canvas_.Rectangle({p[3], p[2]}, {p[1], p[0]});
      } else {
        canvas_.Ellipse({p[3], p[2]}, {p[1], p[0]});
      }
      return true;
    case kWmfRoundRect:
      if (!words(6)) return false;
      // The corner width and height are the first two words stored.
      canvas_.RoundRect({p[5], p[4]}, {p[3], p[2]}, p[1], p[0]);
      return true;
    case kWmfArc: case kWmfPie: case kWmfChord:
      if (!words(8)) return false;
      // Four x, y pairs are passed, taken from the last pair of words to the first.
      canvas_.Arc(function == kWmfArc ? ArcKind::kArc : function == kWmfPie ? ArcKind::kPie : ArcKind::kChord,
                  {p[7], p[6]}, {p[5], p[4]}, {p[3], p[2]}, {p[1], p[0]});
      return true;
    case kWmfPatBlt: {
      uint32_t rop;
      // The raster operation shares its bytes with p[0] and p[1]; the destination x, y, width and
      // height are p[5], p[4], p[3] and p[2].
      if (!words(6) || !rec.U32(kParams, &rop)) return false;
      canvas_.PatternFill({p[5], p[4]}, {p[5] + p[3], p[4] + p[2]}, rop);
      return true;
    }
    case kWmfTextOut: return Text(rec, false);
    case kWmfExtTextOut: return Text(rec, true);
    case kWmfStretchDib: case kWmfDibStretchBlt: case kWmfDibBitBlt: case kWmfStretchBlt: case kWmfBitBlt:
    case kWmfSetDibToDev:
      return Picture(function, rec);
    default:
      if (IsIgnoredWmfFunction(function)) return true;
      if (IsClipFunction(function)) {
        Note("clipping ignored");
        return true;
      }
      // Any other function is named in hex, "record function 0x%04X skipped", which fits the
      // 48-byte buffer.
      char name[48];
      std::snprintf(name, sizeof name, "record function 0x%04X skipped", function);
      Note(name);
      return true;
  }
}

bool WmfReader::Read(std::string_view file) {
  const RecordView whole(file);
  uint32_t key = 0;
  uint64_t start = 0;
  // A file shorter than four bytes fails this read and is taken as having no placeable header.
  if (whole.U32(0, &key) && key == kPlaceableKey) {
    int16_t left, top, right, bottom;
    uint16_t inch;
    if (!whole.I16(6, &left) || !whole.I16(8, &top) || !whole.I16(10, &right) || !whole.I16(12, &bottom) ||
        !whole.U16(14, &inch))
      return drawing_.Fail(kNotAMetafile);
    // A box of zero width or height leaves placeable_ false, so SetMapping uses the window extent
    // instead of the box.
    placeable_ = right != left && bottom != top;
    boxOrg_ = {double(left), double(top)};
    boxExt_ = {double(right) - left, double(bottom) - top};
    // Units per inch become tenths of a millimetre per unit: 1440 gives 254 / 1440, about 0.176; 0
    // is taken as 1440.
    canvas_.dc().mapping.deviceUnit = 254.0 / (inch == 0 ? 1440.0 : double(inch));
    canvas_.dc().mapping.windowOrg = boxOrg_;
    canvas_.dc().mapping.windowExt = boxExt_;
    // The placeable header is 22 bytes, so the standard header starts there.
    start = 22;
  } else {
    canvas_.dc().mapping.deviceUnit = 1.0;
  }
  // The standard header needs type 1 or 2, a header size of 9 words and all 18 of its bytes in the
  // file, or the file is rejected.
  uint16_t type = 0, headerWords = 0;
  if (!whole.U16(start, &type) || !whole.U16(start + 2, &headerWords) || (type != 1 && type != 2) ||
      headerWords != 9 || !whole.Fits(start, 18))
    return drawing_.Fail(kNotAMetafile);
  SetMapping(kMapText);
  canvas_.SetPictureLimit(160);
  canvas_.SetKeepInvisible(true);

  // Records start right after the 18-byte standard header.
  uint64_t pos = start + 18;
  bool damaged = false;
  char where[48];
  while (true) {
    uint32_t words = 0;
    uint16_t function = 0;
    // A record header needs six bytes: the size in words, then the function.
    if (!whole.U32(pos, &words) || !whole.U16(pos + 4, &function)) {
      // Running out exactly at the end of the file is a normal end; leftover bytes mark the file
      // damaged.
      if (pos != file.size()) damaged = true;
      break;
    }
    // canvas_.where points into this buffer, which lives until Read returns, so each note made for
    // a record carries its offset.
    std::snprintf(where, sizeof where, "offset 0x%llx", static_cast<unsigned long long>(pos));
    canvas_.where = where;
    // The size is counted in 16-bit words; a 32-bit count times two cannot overflow 64 bits.
    const uint64_t size = uint64_t(words) * 2;
    // An end record counts as the end only when its size is at most 3 words; a larger one is
    // handled like any other record.
    if (function == kWmfEof && words <= 3) break;
    // A size under 6 bytes cannot hold the record's own header, and a size of 0 would leave pos
    // where it is forever.
    if (size < 6 || !RecordFits(pos, size, file.size())) {
      Note("record runs past the end of the file");
      damaged = true;
      break;
    }
    // Handle sees only this record's bytes, so no count in it can reach the next record, and a
    // false result skips just this record.
    if (!Handle(function, RecordView(file.substr(size_t(pos), size_t(size)))))
      Note("record too short for its data skipped");
    pos += size;
  }
  if (damaged && pos < file.size()) Note("file ends inside a record");
  const PageMapping& m = canvas_.dc().mapping;
  const bool metric = m.mode >= kMapLoMetric && m.mode <= kMapTwips;
  PointF centre{0.0f, 0.0f};
  // Only a placeable file in a mode mapped onto its box gets a centre: the middle of the box in
  // device units, so a box from 0, 0 to 2880, 1440 at 1440 per inch gives (254, 127).
  if (placeable_ && !metric) {
    centre = {float((boxOrg_.x + boxExt_.x / 2) * m.deviceUnit), float((boxOrg_.y + boxExt_.y / 2) * m.deviceUnit)};
  }
  canvas_.Finish(&centre);
  // A damaged file still succeeds when at least one shape was made.
  if (damaged && drawing_.Count() == 0) return drawing_.Fail(kMetafileDamaged);
  return true;
}

}  // namespace

bool ReadWmf(std::string_view file, Drawing& drawing, ImportReport& report) {
  // The drawing is emptied first, so shapes already in it do not mix with this file's.
  drawing.RemoveAll();
  WmfReader reader(drawing, report);
  return reader.Read(file);
}

}  // namespace zel::metafile
