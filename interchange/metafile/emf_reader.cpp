// Reading enhanced metafiles: the header, the record loop and the records
// that draw, decoded into calls on the canvas.
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "interchange/metafile/gdi_objects.h"
#include "interchange/metafile/metafile_canvas.h"
#include "interchange/metafile/metafile_readers.h"
#include "interchange/metafile/metafile_records.h"
#include "interchange/metafile/record_view.h"

namespace zel::metafile {

namespace {

// The high bit marks a stock object in SelectObject; Select strips it to get the stock index.
constexpr uint32_t kStockFlag = 0x80000000u;
// Created objects outside 1..65535 are noted and not stored, which bounds the size of objects_.
constexpr uint32_t kMaxHandle = 65535;
// Caps point counts before any allocation, together with the FitsArray check.
constexpr uint32_t kMaxPoints = 1u << 24;
constexpr size_t kMaxTextLength = 65536;

// Read walks the records and passes each one to Handle, which turns it into calls on the canvas.
// objects_ keeps the created pens, brushes and fonts under their handles until SelectObject or
// DeleteObject uses them. groups_ keeps the last group list from a comment and is applied after
// the canvas finishes.
class EmfReader {
 public:
  EmfReader(Drawing& drawing, ImportReport& report) : drawing_(drawing), canvas_(drawing, report) {}
  bool Read(std::string_view file);

 private:
  // Returns false only when the record is too short for the fields it reads. Read then notes that
  // and goes on to the next record.
  bool Handle(uint32_t type, const RecordView& rec);
  bool Points(const RecordView& rec, uint64_t offset, uint32_t count, bool small, std::vector<PointD>* out);
  bool PolyRecord(uint32_t type, const RecordView& rec, bool small);
  bool PolyPolyRecord(const RecordView& rec, bool small, bool closed);
  bool PolyDraw(const RecordView& rec, bool small);
  bool CreateObject(const RecordView& rec, uint32_t type);
  bool Select(uint32_t handle);
  bool Picture(uint32_t type, const RecordView& rec);
  bool Text(const RecordView& rec, bool wide);
  bool Comment(const RecordView& rec);
  bool Box(const RecordView& rec, PointD* a, PointD* b);
  bool PointAt(const RecordView& rec, uint64_t offset, PointD* p);
  // canvas_.where holds the offset of the current record, which Read sets before each Handle call.
  void Note(const std::string& what) { canvas_.report().Note(what, canvas_.where); }

  Drawing& drawing_;
  MetafileCanvas canvas_;
  std::unordered_map<uint32_t, GdiObject> objects_;
  std::vector<int32_t> groups_;
};

bool EmfReader::PointAt(const RecordView& rec, uint64_t offset, PointD* p) {
  int32_t x, y;
  if (!rec.I32(offset, &x) || !rec.I32(offset + 4, &y)) return false;
  *p = {double(x), double(y)};
  return true;
}

bool EmfReader::Box(const RecordView& rec, PointD* a, PointD* b) {
  return PointAt(rec, 8, a) && PointAt(rec, 16, b);
}

// Each item takes 4 bytes when small and 8 otherwise. The whole array is checked against the
// record before resize, so an inflated count never allocates. Three small points at offset 28 need
// bytes 28 to 40.
bool EmfReader::Points(const RecordView& rec, uint64_t offset, uint32_t count, bool small,
                       std::vector<PointD>* out) {
  const uint64_t item = small ? 4 : 8;
  if (count > kMaxPoints || !rec.FitsArray(offset, count, item)) return false;
  out->resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t at = offset + i * item;
    if (small) {
      int16_t x = 0, y = 0;
      if (!rec.I16(at, &x) || !rec.I16(at + 2, &y)) return false;
      (*out)[i] = {double(x), double(y)};
    } else if (!PointAt(rec, at, &(*out)[i])) {
      return false;
    }
  }
  return true;
}

// POLYBEZIER, POLYGON, POLYLINE, POLYBEZIERTO, POLYLINETO in either size:
// bounds, count, points.
bool EmfReader::PolyRecord(uint32_t type, const RecordView& rec, bool small) {
  uint32_t count;
  std::vector<PointD> pts;
  if (!rec.U32(24, &count) || !Points(rec, 28, count, small, &pts)) return false;
  // Subtracts the gap between kPolyBezier16 and kPolyBezier so one switch serves both sizes. A
  // type that lands on no case draws nothing but still counts as read.
  const uint32_t kind = small ? type - (kPolyBezier16 - kPolyBezier) : type;
  switch (kind) {
    case kPolyBezier: canvas_.PolyBezier(pts.data(), pts.size()); break;
    case kPolygon: canvas_.Polygon(pts, true); break;
    case kPolyline: canvas_.Polygon(pts, false); break;
    case kPolyBezierTo: canvas_.BezierTo(pts.data(), pts.size()); break;
    case kPolylineTo:
      for (const PointD& p : pts) canvas_.LineTo(p);
      break;
    default: break;
  }
  return true;
}

bool EmfReader::PolyPolyRecord(const RecordView& rec, bool small, bool closed) {
  uint32_t polys, total;
  if (!rec.U32(24, &polys) || !rec.U32(28, &total)) return false;
  if (polys > kMaxPoints || total > kMaxPoints || !rec.FitsArray(32, polys, 4)) return false;
  std::vector<PointD> pts;
  // The points start right after the polys counts of 4 bytes each.
  if (!Points(rec, 32 + uint64_t(polys) * 4, total, small, &pts)) return false;
  std::vector<std::vector<PointD>> rings;
  uint64_t used = 0;
  for (uint32_t i = 0; i < polys; ++i) {
    uint32_t n;
    // used never exceeds total, so the subtraction cannot wrap. With total 10 and counts 6 and 5,
    // the second ring fails because 5 > 4. If the counts sum to less than total, the remaining
    // points go unused.
    if (!rec.U32(32 + uint64_t(i) * 4, &n) || n > total - used) return false;
    rings.emplace_back(pts.begin() + long(used), pts.begin() + long(used + n));
    used += n;
  }
  canvas_.PolyPolygon(rings, closed);
  return true;
}

// One type byte per point follows the points array. Bits 6 choose move (6), line (2) or Bezier
// (4), and bit 1 closes the figure after the point.
bool EmfReader::PolyDraw(const RecordView& rec, bool small) {
  uint32_t count;
  std::vector<PointD> pts;
  if (!rec.U32(24, &count) || !Points(rec, 28, count, small, &pts)) return false;
  const uint64_t types = 28 + uint64_t(count) * (small ? 4 : 8);
  if (!rec.Fits(types, count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t t = 0;
    if (!rec.U8(types + i, &t)) return false;
    switch (t & 6) {
      case 6: canvas_.MoveTo(pts[i]); break;
      case 2: canvas_.LineTo(pts[i]); break;
      case 4:
        // A Bezier takes three points from i. i then moves to the last of them, and that point's
        // type is read again so its close bit counts. With count 7 and i = 4, points 4 to 6 are
        // used and types[6] is read. With fewer than three points left, the point is ignored.
        if (i + 3 <= count) {
          canvas_.BezierTo(&pts[i], 3);
          i += 2;
          if (!rec.U8(types + i, &t)) return false;
        }
        break;
      default: break;
    }
    if (t & 1) canvas_.CloseFigure();
  }
  return true;
}

bool EmfReader::CreateObject(const RecordView& rec, uint32_t type) {
  uint32_t handle;
  if (!rec.U32(8, &handle)) return false;
  // The record still counts as handled, so Read adds no "too short" note.
  if (handle == 0 || handle > kMaxHandle) {
    Note("object handle out of range ignored");
    return true;
  }
  GdiObject obj;
  bool approximated = false;
  switch (type) {
    case kCreatePen: {
      uint32_t style, color;
      int32_t width;
      if (!rec.U32(12, &style) || !rec.I32(16, &width) || !rec.U32(24, &color)) return false;
      obj.kind = GdiObject::kPen;
      // Width as a magnitude; colours keep only their low 24 bits.
      obj.pen = {PenStyleOf(style, &approximated), std::fabs(double(width)), color & 0xFFFFFF};
      break;
    }
    case kExtCreatePen: {
      uint32_t style, width, brushStyle, color;
      if (!rec.U32(28, &style) || !rec.U32(32, &width) || !rec.U32(36, &brushStyle) || !rec.U32(40, &color))
        return false;
      obj.kind = GdiObject::kPen;
      const bool geometric = (style & 0x00010000u) != 0;
      // Only pens with that style bit take their width. The others get 0, the thinnest line.
      obj.pen = {PenStyleOf(style, &approximated), geometric ? double(width) : 0.0, color & 0xFFFFFF};
      if (brushStyle == 1) obj.pen.style = kPenNull;  // a pen painted with the null brush
      break;
    }
    case kCreateBrushIndirect: {
      uint32_t style, color;
      if (!rec.U32(12, &style) || !rec.U32(16, &color)) return false;
      obj.kind = GdiObject::kBrush;
      obj.brush = {BrushStyleOf(style, &approximated), color & 0xFFFFFF};
      break;
    }
    case kCreateMonoBrush:
    case kCreateDibPatternBrushPt:
      obj.kind = GdiObject::kBrush;
      // Mono and pattern brushes read no pattern and become a dotted brush of colour 0.
      obj.brush = {kBrushDotted, 0};
      break;
    case kExtCreateFontIndirectW:
      obj.kind = GdiObject::kFont;
      if (!ReadLogFont(rec, 12, true, &obj.font)) return false;
      break;
    default:
      obj.kind = GdiObject::kOther;  // palettes and the like hold their handle
      break;
  }
  if (approximated) Note(ApproximatedStyle(obj.kind));
  // Replaces any object already stored under the same handle.
  objects_[handle] = obj;
  return true;
}

bool EmfReader::Select(uint32_t handle) {
  // The current stroke is ended before the selection changes the device context.
  canvas_.EndStroke();
  if (handle & kStockFlag) {
    SelectInto(canvas_.dc(), StockObject(handle & ~kStockFlag));
    // For these two stock handles the font is also reset to a default FontState.
    if (handle == (kStockFlag | 10) || handle == (kStockFlag | 13)) canvas_.dc().font = FontState{};
    return true;
  }
  auto it = objects_.find(handle);
  // An unknown handle leaves the device context unchanged and still returns true.
  if (it != objects_.end()) SelectInto(canvas_.dc(), it->second);
  return true;
}

// The bitmap records. Offsets in the record point at the header and at
// the pixels; they are checked against the record, and the picture goes
// through the one BMP decoder, which checks the header against the pixels.
bool EmfReader::Picture(uint32_t type, const RecordView& rec) {
  int32_t x = 0, y = 0, cx = 0, cy = 0;
  // rop stays a source copy for records that carry none: SetDIBitsToDevice, AlphaBlend and
  // TransparentBlt.
  uint32_t rop = kRasterSrcCopyOp, offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0;
  bool ok = rec.I32(24, &x) && rec.I32(28, &y);
  switch (type) {
    case kStretchDiBits:
      ok = ok && rec.U32(48, &offBmi) && rec.U32(52, &cbBmi) && rec.U32(56, &offBits) && rec.U32(60, &cbBits) &&
           rec.U32(68, &rop) && rec.I32(72, &cx) && rec.I32(76, &cy);
      break;
    case kSetDiBitsToDevice:
      ok = ok && rec.I32(40, &cx) && rec.I32(44, &cy) && rec.U32(48, &offBmi) && rec.U32(52, &cbBmi) &&
           rec.U32(56, &offBits) && rec.U32(60, &cbBits);
      break;
    default:  // BITBLT, STRETCHBLT, ALPHABLEND, TRANSPARENTBLT
      ok = ok && rec.I32(32, &cx) && rec.I32(36, &cy) && rec.U32(84, &offBmi) && rec.U32(88, &cbBmi) &&
           rec.U32(92, &offBits) && rec.U32(96, &cbBits);
      if (type == kBitBlt || type == kStretchBlt) ok = ok && rec.U32(40, &rop);
      break;
  }
  if (!ok) return false;
  // The second corner is the origin plus the destination extent.
  const PointD a{double(x), double(y)}, b{double(x) + cx, double(y) + cy};
  if (cbBmi == 0) {
    // A blit without a source picture fills with the brush.
    canvas_.PatternFill(a, b, rop);
    return true;
  }
  std::string_view bmi, bits;
  // The header size is capped before slicing. A slice outside the record is noted and the record
  // is still treated as read.
  if (cbBmi > kMaxDibHeaderSize + 84 || !rec.Slice(offBmi, cbBmi, &bmi) || !rec.Slice(offBits, cbBits, &bits)) {
    Note("picture data outside its record skipped");
    return true;
  }
  std::string file = BmpFileImage(bmi, bits);
  // A raster operation of 0 is treated as a plain copy.
  canvas_.Picture(file, a, b, rop == 0 ? kRasterSrcCopyOp : rop, RecordName(type));
  return true;
}

bool EmfReader::Text(const RecordView& rec, bool wide) {
  PointD ref;
  uint32_t count, offString;
  if (!PointAt(rec, 36, &ref) || !rec.U32(44, &count) || !rec.U32(48, &offString)) return false;
  // Longer strings are cut to kMaxTextLength characters, not rejected.
  if (count > kMaxTextLength) count = kMaxTextLength;
  std::string_view bytes;
  if (!rec.Slice(offString, uint64_t(count) * (wide ? 2 : 1), &bytes)) {
    Note("text outside its record skipped");
    return true;
  }
  // With bit 1 of the alignment set, the text starts at the current position instead of the
  // record's reference point.
  if (canvas_.dc().textAlign & 1) ref = canvas_.dc().position;
  std::u16string text;
  if (wide) {
    const bool symbol = IsSymbolFont(canvas_.dc().font);
    // UTF-16 units are built low byte first, and an odd trailing byte is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const char16_t c = char16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
      text += symbol ? SymbolToUnicode(c) : c;
    }
  } else {
    bool approximated = false;
    text = DecodeAnsi(bytes, canvas_.dc().font, &approximated);
    if (approximated) Note("text of an unknown code page read as Latin-1");
  }
  canvas_.Text(ref, std::move(text));
  return true;
}

bool EmfReader::Comment(const RecordView& rec) {
  uint32_t size;
  std::string_view data;
  if (!rec.U32(8, &size) || !rec.Slice(12, size, &data)) return false;
  // Comments that are not "OGRP" lists, or whose list length is not a multiple of 4, are accepted
  // and ignored. A later list replaces an earlier one.
  if (data.size() < 4 || data.substr(0, 4) != "OGRP" || (data.size() - 4) % 4 != 0) return true;
  const RecordView list(data);
  groups_.resize((data.size() - 4) / 4);
  for (size_t i = 0; i < groups_.size(); ++i) {
    if (!list.I32(4 + i * 4, &groups_[i])) return false;
  }
  return true;
}

bool EmfReader::Handle(uint32_t type, const RecordView& rec) {
  DcState& dc = canvas_.dc();
  PointD a, b, c, d;
  uint32_t u = 0;
  int32_t i = 0;
  switch (type) {
    case kPolyBezier: case kPolygon: case kPolyline: case kPolyBezierTo: case kPolylineTo:
      return PolyRecord(type, rec, false);
    case kPolyBezier16: case kPolygon16: case kPolyline16: case kPolyBezierTo16: case kPolylineTo16:
      return PolyRecord(type, rec, true);
    case kPolyPolyline: return PolyPolyRecord(rec, false, false);
    case kPolyPolygon: return PolyPolyRecord(rec, false, true);
    case kPolyPolyline16: return PolyPolyRecord(rec, true, false);
    case kPolyPolygon16: return PolyPolyRecord(rec, true, true);
    case kPolyDraw: return PolyDraw(rec, false);
    case kPolyDraw16: return PolyDraw(rec, true);
    case kSetWindowExtEx:
      if (!PointAt(rec, 8, &a)) return false;
      dc.mapping.windowExt = a;
      return true;
    case kSetWindowOrgEx: return PointAt(rec, 8, &dc.mapping.windowOrg);
    case kSetViewportExtEx:
      if (!PointAt(rec, 8, &a)) return false;
      dc.mapping.viewportExt = a;
      return true;
    case kSetViewportOrgEx: return PointAt(rec, 8, &dc.mapping.viewportOrg);
    case kScaleViewportExtEx:
    case kScaleWindowExtEx: {
      int32_t xn, xd, yn, yd;
      if (!rec.I32(8, &xn) || !rec.I32(12, &xd) || !rec.I32(16, &yn) || !rec.I32(20, &yd)) return false;
      // A zero denominator leaves the extent unchanged. Otherwise an extent of 100 with 1/2
      // becomes 50.
      if (xd == 0 || yd == 0) return true;
      PointD& ext = type == kScaleViewportExtEx ? dc.mapping.viewportExt : dc.mapping.windowExt;
      ext = {ext.x * xn / xd, ext.y * yn / yd};
      return true;
    }
    case kSetMapMode:
      if (!rec.U32(8, &u)) return false;
      // Mode numbers outside the known map modes are ignored.
      if (u >= kMapText && u <= kMapAnisotropic) dc.mapping.mode = int(u);
      return true;
    case kSetTextAlign: return rec.U32(8, &dc.textAlign);
    case kSetTextColor:
      if (!rec.U32(8, &u)) return false;
      dc.textColor = u & 0xFFFFFF;
      return true;
    case kSetArcDirection:
      if (!rec.U32(8, &u)) return false;
      dc.arcClockwise = u == 2;
      return true;
    case kMoveToEx:
      if (!PointAt(rec, 8, &a)) return false;
      canvas_.MoveTo(a);
      return true;
    case kLineTo:
      if (!PointAt(rec, 8, &a)) return false;
      canvas_.LineTo(a);
      return true;
    case kSaveDc: canvas_.SaveDc(); return true;
    case kRestoreDc:
      if (!rec.I32(8, &i)) return false;
      canvas_.RestoreDc(i);
      return true;
    case kSetWorldTransform:
    case kModifyWorldTransform: {
      float m[6];
      for (int k = 0; k < 6; ++k) {
        if (!rec.F32(8 + uint64_t(k) * 4, &m[k])) return false;
      }
      WorldTransform x{m[0], m[1], m[2], m[3], m[4], m[5]};
      // 4 makes SetWorldTransform replace the transform. In ModifyWorldTransform, 1 resets to
      // identity, 2 applies x before the current transform, 3 applies it after, and any other
      // value replaces.
      uint32_t mode = 4;
      if (type == kModifyWorldTransform && !rec.U32(32, &mode)) return false;
      switch (mode) {
        case 1: dc.world = WorldTransform{}; break;
        case 2: dc.world = x.Then(dc.world); break;
        case 3: dc.world = dc.world.Then(x); break;
        default: dc.world = x; break;
      }
      return true;
    }
    case kSelectObject:
      if (!rec.U32(8, &u)) return false;
      return Select(u);
    case kDeleteObject:
      if (!rec.U32(8, &u)) return false;
      // Stock handles were never stored, so deleting them does nothing.
      objects_.erase(u);
      return true;
    case kCreatePen: case kExtCreatePen: case kCreateBrushIndirect: case kCreateMonoBrush:
    case kCreateDibPatternBrushPt: case kExtCreateFontIndirectW: case kCreatePalette:
      return CreateObject(rec, type);
    case kEllipse:
      if (!Box(rec, &a, &b)) return false;
      canvas_.Ellipse(a, b);
      return true;
    case kRectangle:
      if (!Box(rec, &a, &b)) return false;
      canvas_.Rectangle(a, b);
      return true;
    case kRoundRect:
      if (!Box(rec, &a, &b) || !PointAt(rec, 24, &c)) return false;
      canvas_.RoundRect(a, b, c.x, c.y);
      return true;
    case kArc: case kChord: case kPie: case kArcTo:
      if (!Box(rec, &a, &b) || !PointAt(rec, 24, &c) || !PointAt(rec, 32, &d)) return false;
      if (type == kArcTo) {
        canvas_.ArcTo(a, b, c, d);
      } else {
        canvas_.Arc(type == kArc ? ArcKind::kArc : type == kChord ? ArcKind::kChord : ArcKind::kPie, a, b, c, d);
      }
      return true;
    case kBeginPath: canvas_.BeginPath(); return true;
    case kEndPath: return true;
    case kCloseFigure: canvas_.CloseFigure(); return true;
    case kFillPath: canvas_.PaintPath(true, false); return true;
    case kStrokeAndFillPath: canvas_.PaintPath(true, true); return true;
    case kStrokePath: canvas_.PaintPath(false, true); return true;
    case kAbortPath: canvas_.AbortPath(); return true;
    case kSelectClipPath:
      // The pending path is discarded rather than drawn, since clipping is not kept.
      canvas_.AbortPath();
      Note("clipping ignored");
      return true;
    case kExcludeClipRect: case kOffsetClipRgn: case kIntersectClipRect: case kExtSelectClipRgn:
      Note("clipping ignored");
      return true;
    case kGdiComment: return Comment(rec);
    case kBitBlt: case kStretchBlt: case kSetDiBitsToDevice: case kStretchDiBits: case kAlphaBlend:
    case kTransparentBlt:
      return Picture(type, rec);
    case kExtTextOutA: return Text(rec, false);
    case kExtTextOutW: return Text(rec, true);
    default:
      if (IsIgnoredEmfRecord(type)) return true;
      Note("record type " + std::to_string(type) + " skipped");
      return true;
  }
}

bool EmfReader::Read(std::string_view file) {
  const RecordView header(file);
  uint32_t headerSize = 0;
  int32_t devX = 0, devY = 0, mmX = 0, mmY = 0;
  // The header size must be at least 88 and lie inside the file. Reference device pixels are at 72
  // and 76, and its millimetre sizes at 80 and 84.
  if (!header.U32(4, &headerSize) || headerSize < 88 || headerSize > file.size() || !header.I32(72, &devX) ||
      !header.I32(76, &devY) || !header.I32(80, &mmX) || !header.I32(84, &mmY))
    return drawing_.Fail(kMetafileDamaged);
  // mm/10 per device pixel, from the reference device; the micrometre
  // sizes of newer headers are more precise.
  double unitX = devX > 0 && mmX > 0 ? mmX * 10.0 / devX : 1.0;
  double unitY = devY > 0 && mmY > 0 ? mmY * 10.0 / devY : 1.0;
  int32_t umX = 0, umY = 0;
  if (headerSize >= 108 && header.I32(100, &umX) && header.I32(104, &umY) && umX > 0 && umY > 0 && devX > 0 &&
      devY > 0) {
    // Micrometres divided by 100 give tenths of a millimetre. 320000 µm over 1280 pixels gives
    // 2.5, the same as 320 mm * 10 / 1280.
    unitX = umX / 100.0 / devX;
    unitY = umY / 100.0 / devY;
  }
  // Averaged into one unit, so both axes scale alike.
  canvas_.dc().mapping.deviceUnit = (unitX + unitY) / 2;
  canvas_.SetPictureLimit(220);

  uint64_t pos = headerSize;
  bool damaged = false;
  char where[48];
  // Each record needs 8 bytes for its type and size.
  while (pos + 8 <= file.size()) {
    uint32_t type = 0, size = 0;
    const RecordView head(file.substr(pos, 8));
    if (!head.U32(0, &type) || !head.U32(4, &size)) break;
    std::snprintf(where, sizeof where, "offset 0x%llx", static_cast<unsigned long long>(pos));
    canvas_.where = where;
    // Rejecting a size below 8 also stops a zero size from keeping pos in place forever.
    if (size < 8 || !RecordFits(pos, size, file.size())) {
      Note("record runs past the end of the file");
      damaged = true;
      break;
    }
    if (type == kEof) break;
    // A failed record is only noted. pos still moves past it by its declared size.
    if (!Handle(type, RecordView(file.substr(pos, size)))) Note("record too short for its data skipped");
    pos += size;
  }
  // Leftover bytes too few for a record header mean the file was cut off. An EOF record or an
  // exact end does not trigger this.
  if (pos + 8 > file.size() && pos != file.size()) {
    Note("file ends inside a record");
    damaged = true;
  }
  canvas_.Finish(nullptr);
  // Groups are applied only after Finish has created the shapes they refer to.
  if (!groups_.empty() && !drawing_.ApplyGroupList(groups_)) Note("group list does not fit the shapes");
  // A damaged file fails only when it produced no shapes; a partly read one returns true.
  if (damaged && drawing_.Count() == 0) return drawing_.Fail(kMetafileDamaged);
  return true;
}

}  // namespace

bool LooksLikeEmf(std::string_view file) {
  const RecordView header(file);
  uint32_t type = 0;
  // Checks the first record's type and the signature bytes at offset 40.
  return file.size() >= 88 && header.U32(0, &type) && type == kHeader && file.substr(40, 4) == " EMF";
}

bool ReadEmf(std::string_view file, Drawing& drawing, ImportReport& report) {
  // Any shapes already in the drawing are removed before reading.
  drawing.RemoveAll();
  EmfReader reader(drawing, report);
  return reader.Read(file);
}

}  // namespace zel::metafile
