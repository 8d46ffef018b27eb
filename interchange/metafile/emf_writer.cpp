/*
 * Encodes one page of a drawing as an enhanced metafile byte stream. Encode copies the page's
 * shapes, optionally scales them to a size limit, chooses between writing coordinates directly and
 * fitting them through a viewport, and then writes records in order: a header placeholder, the
 * default pen and brush, one group of records per shape, cleanup selects, the group comment and
 * the end record. Every record goes through Begin and End, which share start_ and records_, so
 * records cannot be nested. The header is written last, over its own placeholder, because it needs
 * the final byte size and record count.
 */
#include "interchange/metafile/emf_writer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "docformat/byte_sink.h"
#include "interchange/metafile/metafile_records.h"
#include "model/byte_stream.h"
#include "model/shape.h"
#include "model/text_layout.h"
#include "model/viewport.h"

namespace zel::metafile {

namespace {

// Past this magnitude, in either axis, the whole page is fitted into the ±30000 square rather than
// written as it is.
constexpr float kDirectLimit = 30000.0f;
// Each object kind keeps one fixed handle slot, so a new pen, brush or font always deletes the old
// object in that slot before creating its own.
constexpr uint32_t kPenHandle = 1, kBrushHandle = 2, kFontHandle = 3;

// One encoder writes one file: w_, records_ and the cached pen and brush state are never reset, so
// Encode is meant to run once per instance.
class EmfEncoder {
 public:
  std::vector<uint8_t> Encode(const Drawing& source, int page, int maxWidth, int maxHeight);

 private:
  // Records: Begin writes the type and a size placeholder, End patches the
  // size and counts the record.
  void Begin(uint32_t type) {
    start_ = w_.size();
    w_.U32(type);
    w_.U32(0);
  }
  void End() {
    // The size covers everything written since Begin, including the 8-byte type and size fields,
    // and is patched little-endian at start_ + 4.
    const uint32_t size = uint32_t(w_.size() - start_);
    for (int i = 0; i < 4; ++i) w_.bytes()[start_ + 4 + size_t(i)] = uint8_t(size >> (8 * i));
    ++records_;
  }
  void Simple(uint32_t type, uint32_t value) {
    Begin(type);
    w_.U32(value);
    End();
  }
  // Bounds written as 0,0,-1,-1 form an empty rectangle, leaving readers to work out the extent
  // themselves.
  void EmptyBounds() {
    w_.I32(0);
    w_.I32(0);
    w_.I32(-1);
    w_.I32(-1);
  }
  // In direct mode the model value is written unchanged; either way the result is clamped to the
  // 16-bit range, so the 32-bit fields hold the same range as the 16-bit points.
  int X(float x) const { return Clamp16(fitted_ ? double(vp_.toScreenXf(x)) : double(x)); }
  int Y(float y) const { return Clamp16(fitted_ ? double(vp_.toScreenYf(y)) : double(y)); }
  double Length(double v) const { return fitted_ ? v * vp_.getScale() : v; }
  static int Clamp16(double v) { return std::clamp(RoundToInt(v), -32768, 32767); }
  // The clamp in X and Y makes the int16 cast exact, so no point wraps around.
  void Point16(PointF p) {
    w_.U16(uint16_t(int16_t(X(p.x))));
    w_.U16(uint16_t(int16_t(Y(p.y))));
  }

  void ChooseCoordinates(const Drawing& d, const RectF& bounds);
  void Path(const Shape& shape);
  void Text(const Shape& shape);
  void TextLine(std::u16string_view line, PointF at, const Font& font);
  void Picture(const Shape& shape);

  // The file being built; its first record is the header, and Encode later overwrites that header
  // in place.
  ByteWriter w_;
  size_t start_ = 0;
  uint32_t records_ = 0;
  // True when coordinates go through vp_; Length scales pen widths, text sizes and glyph advances
  // by the same factor, so they stay in proportion to the geometry.
  bool fitted_ = false;
  Viewport vp_;
  // The pen and brush most recently written to the file; Path compares each shape against them and
  // emits new objects only when something changes. The brush defaults match the brush that Encode
  // creates first.
  int32_t penStyle_ = kPenSolid, penWidth_ = 0;
  ColorRef penColor_ = 0;
  int32_t brushStyle_ = kBrushNull;
  ColorRef brushColor_ = 0xFFFFFF;
};

// Coordinates are written directly in mm/10 when every written coordinate
// (handles and text positions too, not only the shapes' bounds) fits
// within +-30000; otherwise they are fitted into that square.
void EmfEncoder::ChooseCoordinates(const Drawing& d, const RectF& bounds) {
  // Bezier handles can lie outside a shape's bounds, so every in, anchor and out point is added as
  // well.
  RectF all = bounds;
  for (int i = 0; i < d.Count(); ++i) {
    const Shape* s = d.GetShape(i);
    all = Union(all, s->bounds);
    if (const PathContent* p = s->path()) {
      for (const SubPath& sp : p->subPaths) {
        for (const PathNode& n : sp) {
          GrowBy(all, n.in);
          GrowBy(all, n.anchor);
          GrowBy(all, n.out);
        }
      }
    }
  }
  fitted_ = all.xmin < -kDirectLimit || all.xmax > kDirectLimit || all.ymin < -kDirectLimit ||
            all.ymax > kDirectLimit;
  if (fitted_) {
    vp_.fitRect(all.xmin, all.ymin, all.xmax, all.ymax, IntRect{-30000, -30000, 30000, 30000});
  }
}

void EmfEncoder::Path(const Shape& shape) {
  const PathContent& p = *shape.path();
  // The width is rounded after scaling, so comparing it with penWidth_ compares exactly what ends
  // up in the file.
  const int32_t width = RoundToInt(Length(p.lineWidth));
  if (p.penStyle != penStyle_ || width != penWidth_ || p.penColor != penColor_) {
    Simple(kDeleteObject, kPenHandle);
    Begin(kCreatePen);
    w_.U32(kPenHandle);
    w_.U32(uint32_t(p.penStyle));
    w_.I32(width);
    w_.I32(0);
    w_.U32(p.penColor);
    End();
    Simple(kSelectObject, kPenHandle);
    penStyle_ = p.penStyle, penWidth_ = width, penColor_ = p.penColor;
  }
  if (p.brushStyle != brushStyle_ || shape.fillColor != brushColor_) {
    Simple(kDeleteObject, kBrushHandle);
    Begin(kCreateBrushIndirect);
    w_.U32(kBrushHandle);
    w_.U32(uint32_t(p.brushStyle));
    w_.U32(shape.fillColor);
    w_.U32(0);
    End();
    Simple(kSelectObject, kBrushHandle);
    brushStyle_ = p.brushStyle, brushColor_ = shape.fillColor;
  }
  // The whole shape is one path bracket; the bracket is written even when every subpath is skipped
  // for having fewer than two nodes.
  Begin(kBeginPath);
  End();
  for (const SubPath& sp : p.subPaths) {
    if (sp.size() < 2) continue;
    Begin(kMoveToEx);
    w_.I32(X(sp[0].anchor.x));
    w_.I32(Y(sp[0].anchor.y));
    End();
    Begin(kPolyBezierTo16);
    EmptyBounds();
    // Each segment after the first node carries three points: the previous node's out handle, this
    // node's in handle and its anchor. Three nodes give 6 points.
    w_.U32(uint32_t(3 * (sp.size() - 1)));
    for (size_t i = 1; i < sp.size(); ++i) {
      Point16(sp[i - 1].out);
      Point16(sp[i].in);
      Point16(sp[i].anchor);
    }
    End();
  }
  Begin(kEndPath);
  End();
  // A shape with a null brush is only stroked; any other brush is filled with the current fill
  // mode and stroked.
  Begin(p.brushStyle == kBrushNull ? kStrokePath : kStrokeAndFillPath);
  EmptyBounds();
  End();
}

// Writes one line as a wide-character text record at `at`, carrying one advance width per
// character.
void EmfEncoder::TextLine(std::u16string_view line, PointF at, const Font& font) {
  const uint32_t n = uint32_t(line.size());
  Begin(kExtTextOutW);
  EmptyBounds();
  w_.U32(1);  // graphics mode
  w_.F32(31.25f);
  w_.F32(31.25f);
  w_.I32(X(at.x));
  w_.I32(Y(at.y));
  w_.U32(n);
  // 76 is the byte offset of the string from the record start, which is the size of every fixed
  // field before it.
  w_.U32(76);
  w_.U32(0);
  EmptyBounds();
  // The advance array follows the string, rounded up to four bytes: for n = 3 that is 76 + 6 + 3 =
  // 85 & ~3 = 84, and the odd count adds one zero unit of padding.
  w_.U32((76 + 2 * n + 3) & ~3u);
  for (char16_t c : line) w_.U16(c);
  if (n % 2 == 1) w_.U16(0);
  // Each character is measured on its own and scaled like the geometry, so kerning between pairs
  // is not carried over.
  for (char16_t c : line) w_.I32(RoundToInt(Length(font.Measure(std::u16string_view(&c, 1)).cx)));
  End();
}

void EmfEncoder::Text(const Shape& shape) {
  const TextContent& t = *shape.text();
  // Without a usable font nothing is written, not even the text colour.
  std::shared_ptr<Font> font = TextFont(t);
  if (!font) return;
  Simple(kSetBkMode, 1);
  Simple(kSetTextColor, shape.fillColor);
  Begin(kExtCreateFontIndirectW);
  w_.U32(kFontHandle);
  // A negative height is the character height, the size the model keeps.
  w_.I32(-std::max(1, RoundToInt(Length(t.size))));
  w_.I32(0);
  // Escapement and orientation are written in tenths of a degree, so 12.5 degrees becomes 125.
  const int32_t escapement = RoundToInt(t.angle * 10.0);
  w_.I32(escapement);
  w_.I32(escapement);
  w_.I32((t.styleBits & kTextBold) ? 700 : 0);
  uint8_t flags[8] = {uint8_t((t.styleBits & kTextItalic) ? 1 : 0), uint8_t((t.styleBits & kTextUnderline) ? 1 : 0)};
  w_.Write(flags, 8);
  // At most 29 face characters are copied; the rest of the 32-unit field is zero, so the name
  // always ends with a terminator.
  for (size_t i = 0; i < 32; ++i) w_.U16(i < 29 && i < t.faceName.size() ? t.faceName[i] : 0);
  End();
  Simple(kSelectObject, kFontHandle);

  // The height of "a" serves as the line advance for both layouts.
  const float h = float(font->Measure(u"a").cy);
  const double a = t.angle * kDegToRad;
  if (!t.paragraph()) {
    const float widest = float(TextBlockExtent(t, *font).cx);
    PointF ref = t.anchor;
    size_t pos = 0;
    const int lines = TextLineCount(t.text);
    for (int i = 0; i < lines; ++i) {
      const std::u16string_view line = zel::TextLine(t.text, &pos);
      if (!line.empty()) {
        const float w = float(font->Measure(line).cx);
        // The alignment offset is taken along the baseline (cos a, -sin a) on the y-down page, so
        // centred lines sit inside the widest line.
        const float d = t.alignment == kAlignCenter ? (widest - w) / 2 : t.alignment == kAlignRight ? widest - w : 0;
        TextLine(line, {float(ref.x + d * std::cos(a)), float(ref.y - d * std::sin(a))}, *font);
      }
      // The next line moves perpendicular to the baseline. This happens for empty lines too, so
      // blank lines keep their space.
      ref = {float(ref.x + h * std::sin(a)), float(ref.y + h * std::cos(a))};
    }
  } else {
    const float left = t.anchor.x, right = t.corner.x, bottom = t.corner.y;
    float top = t.anchor.y;
    const int boxWidth = ParagraphBoxWidth(t);
    size_t pos = 0;
    // Lines are laid out while the next line's bottom stays within the box bottom plus one unit;
    // text past that point is dropped.
    while (pos < t.text.size() && top + h <= bottom + 1) {
      const std::u16string_view line = WrappedTextLine(t.text, &pos, *font, boxWidth);
      const float w = float(font->Measure(line).cx);
      const float x = t.alignment == kAlignCenter ? left + (right - left - w) / 2
                      : t.alignment == kAlignRight ? right - w
                                                   : left;
      if (!line.empty()) TextLine(line, {x, top}, *font);
      top += h;
    }
  }
  // The font is deleted after each text shape, so every text shape creates its own font.
  Simple(kDeleteObject, kFontHandle);
}

void EmfEncoder::Picture(const Shape& shape) {
  const ImageContent& img = *shape.image();
  const std::vector<uint8_t> header = img.dib.HeaderBytes();
  const RectF& p = img.placement;
  // The destination is the placement rectangle in file coordinates. Its width and height, written
  // at the end of the record, are x1 - x0 and y1 - y0.
  const int x0 = X(p.xmin), y0 = Y(p.ymin), x1 = X(p.xmax), y1 = Y(p.ymax);
  Begin(kStretchDiBits);
  w_.I32(x0);
  w_.I32(y0);
  w_.I32(x1);
  w_.I32(y1);
  w_.I32(x0);
  w_.I32(y0);
  w_.I32(0);
  w_.I32(0);
  w_.I32(img.dib.header.width);
  w_.I32(std::abs(img.dib.header.height));
  // The bitmap header follows the 80-byte fixed part of the record, and the pixel bits follow
  // directly after the header.
  w_.U32(80);
  w_.U32(uint32_t(header.size()));
  w_.U32(uint32_t(80 + header.size()));
  w_.U32(uint32_t(img.dib.bits.size()));
  w_.U32(0);
  w_.U32(img.rasterOp);
  w_.I32(x1 - x0);
  w_.I32(y1 - y0);
  w_.Write(header.data(), header.size());
  w_.Write(img.dib.bits.data(), img.dib.bits.size());
  End();
}

std::vector<uint8_t> EmfEncoder::Encode(const Drawing& source, int page, int maxWidth, int maxHeight) {
  // Out-of-range pages are clamped: past the end gives the last page, and a drawing with no pages
  // gives page 0, which then matches no shapes.
  if (page >= source.PageCount()) page = source.PageCount() - 1;
  if (page < 0) page = 0;
  // A working copy of the page: scaling and group numbering never touch
  // the caller's drawing.
  Drawing d;
  for (int i = 0; i < source.Count(); ++i) {
    const Shape* s = source.GetShape(i);
    if (!s || s->pageIndex != page || !s->content) continue;
    std::unique_ptr<Shape> copy = s->Clone();
    copy->pageIndex = 0;
    copy->UpdateBounds();
    d.Add(std::move(copy));
  }
  RectF bounds = d.Bounds(false);
  const float bw = bounds.xmax - bounds.xmin, bh = bounds.ymax - bounds.ymin;
  if (maxWidth > 0 && maxHeight > 0 && bw > 0 && bh > 0) {
    // Scaling keeps the aspect ratio by taking the smaller ratio. Bounds of 2000 × 1000 with
    // limits 500 × 500 give s = min(0.25, 0.5) = 0.25.
    const float s = std::min(float(maxWidth) / bw, float(maxHeight) / bh);
    Transform scale;
    scale.Scale(s, s);
    for (int i = 0; i < d.Count(); ++i) d.GetShape(i)->Transform(scale);
    for (int i = 0; i < d.Count(); ++i) d.GetShape(i)->UpdateBounds();
    bounds = d.Bounds(false);
  }
  ChooseCoordinates(d, bounds);

  Begin(kHeader);
  for (int i = 0; i < 8; ++i) w_.I32(0);
  w_.Write(" EMF", 4);
  w_.U32(0x10000);
  for (int i = 0; i < 10; ++i) w_.I32(0);
  End();

  // The default pen and a null white brush take handles 1 and 2 before any shape; the brush
  // matches the cached brush state.
  Begin(kCreatePen);
  w_.U32(kPenHandle);
  w_.U32(0);
  w_.I32(0);
  w_.I32(0);
  w_.U32(0);
  End();
  Begin(kCreateBrushIndirect);
  w_.U32(kBrushHandle);
  w_.U32(kBrushNull);
  w_.U32(0xFFFFFF);
  w_.U32(0);
  End();

  // Even-odd filling is what every reader's default should be, but some
  // readers assume the other rule; saying it costs one record.
  Simple(kSetPolyFillMode, 1);

  for (int i = 0; i < d.Count(); ++i) {
    const Shape& s = *d.GetShape(i);
    if (s.path()) {
      Path(s);
    } else if (s.text()) {
      Text(s);
    } else if (s.image()) {
      Picture(s);
    }
  }
  Simple(kDeleteObject, kPenHandle);
  Simple(kDeleteObject, kBrushHandle);
  Simple(kSelectObject, 0x80000005u);
  Simple(kSelectObject, 0x80000007u);

  // The group comment is 4 bytes of tag plus 4 bytes per group, as its length field says.
  std::vector<int32_t> groups;
  d.BuildPageGroupList(0, &groups);
  if (!groups.empty()) {
    Begin(kGdiComment);
    w_.U32(uint32_t(4 * (groups.size() + 1)));
    w_.Write("OGRP", 4);
    for (int32_t g : groups) w_.I32(g);
    End();
  }
  // The last value repeats this record's own size, 20 bytes.
  Begin(kEof);
  w_.U32(0);
  w_.U32(16);
  w_.U32(20);
  End();

  // The header, now that sizes and counts are known.
  ByteWriter h;
  const int l = X(bounds.xmin), t = Y(bounds.ymin), r = X(bounds.xmax), b = Y(bounds.ymax);
  for (int v : {l, t, r, b}) h.I32(v);
  // The frame is the bounds times ten, which in direct mode turns mm/10 into hundredths of a
  // millimetre.
  for (int v : {l, t, r, b}) h.I32(v * 10);
  h.Write(" EMF", 4);
  h.U32(0x10000);
  h.U32(uint32_t(w_.size()));
  h.U32(records_);
  h.U16(4);
  h.U16(0);
  h.U32(0);
  h.U32(0);
  h.U32(0);
  h.I32(800);
  h.I32(600);
  h.I32(80);
  h.I32(60);
  // h is exactly 80 bytes, the same as the placeholder's data, so the copy replaces it byte for
  // byte after the type and size fields.
  std::copy(h.bytes().begin(), h.bytes().end(), w_.bytes().begin() + 8);
  return std::move(w_.bytes());
}

}  // namespace

std::vector<uint8_t> EncodeEmf(const Drawing& drawing, int page, int maxWidth, int maxHeight) {
  EmfEncoder encoder;
  return encoder.Encode(drawing, page, maxWidth, maxHeight);
}

// A file that fails to open, write or finish gives false. The bytes are fully encoded before the
// file is opened.
bool WriteEmf(const std::string& path, const Drawing& drawing, int page, int maxWidth, int maxHeight) {
  const std::vector<uint8_t> bytes = EncodeEmf(drawing, page, maxWidth, maxHeight);
  FileSink file;
  if (!file.Open(path)) return false;
  if (!file.Write(bytes.data(), bytes.size())) return false;
  return file.Finish();
}

}  // namespace zel::metafile
