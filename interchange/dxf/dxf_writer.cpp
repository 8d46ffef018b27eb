/*
 * Composes one page as the text of an AutoCAD 2000 DXF file. Compose first writes the page's
 * entities into their own string: paths become SPLINE and HATCH, texts become MTEXT, and pictures
 * become IMAGE with a JPEG beside the target. Only after that does it wrap them in the header,
 * table, block and object templates, so $HANDSEED can hold the first unused handle. Handles count
 * up from handle_ through EntityStart, and each written picture also reserves two more for its
 * definition and reactor. Coordinates are scaled by kScale and y is negated.
 */
#include "interchange/dxf/dxf_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "interchange/dxf/dxf_palette.h"
#include "interchange/dxf/dxf_templates.h"
#include "interchange/dxf/dxf_text_codes.h"
#include "interchange/picture/jpeg_writer.h"
#include "interchange/safe_save.h"
#include "model/text_layout.h"
#include "render/scaled_copy.h"

namespace zel {

namespace {

constexpr double kScale = 0.1;            // millimetres per mm/10
// The inverse of the reader's 1.388, so a size read and written again keeps its cap height.
constexpr double kEmToCap = 0.7204611;    // text size to DXF text height
// The longest piece of MTEXT content in one group 3 or group 1.
constexpr size_t kMTextChunk = 250;

// One record per picture whose JPEG was written; Compose uses it at the end for the IMAGEDEF and
// reactor objects at handles image + 1 and image + 2.
struct PictureRecord {
  unsigned image = 0;  // IMAGE handle; IMAGEDEF and its reactor follow it
  std::string file;
  int width = 0;
  int height = 0;
};

std::string Format(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// Fixed notation with six decimals.
std::string Real(double v) { return Format("%f", v); }
std::string Int(long v) { return "    " + std::to_string(v); }
// Upper-case hexadecimal without leading zeros, the form handles take.
std::string Hex(unsigned v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%X", v);
  return buf;
}

// The lineweights files may hold; others are rounded to the nearest.
int ValidLineweight(int hundredths) {
  // The search uses a strict <, so a tie keeps the smaller weight: 7 gives 5, 22 gives 20, 23
  // gives 25, a negative value gives 0 and anything past 211 gives 211.
  static constexpr int kWeights[] = {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50,
                                     53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  int best = 0;
  for (int w : kWeights) {
    if (std::abs(w - hundredths) < std::abs(best - hundredths)) best = w;
  }
  return best;
}

class DxfWriter {
 public:
  DxfWriter(const Drawing& drawing, int page, std::string target)
      : drawing_(drawing), page_(page), target_(std::move(target)) {}

  std::string Compose();

 private:
  // Each group is two CRLF lines: the code with two leading spaces, then the value.
  void Group(int code, std::string_view value) {
    out_.append("  ").append(std::to_string(code)).append("\r\n").append(value).append("\r\n");
  }
  // With kScale, x 100 and y 50 are written as 10.000000 and -5.000000.
  void Point(double x, double y, bool withZ = true) {
    Group(10, Real(x * kScale));
    Group(20, Real(-y * kScale));
    if (withZ) Group(30, "0.0");
  }
  // Every entity takes the next handle and goes on "Layer 1".
  void EntityStart(std::string_view type) {
    Group(0, type);
    Group(5, Hex(handle_++));
    Group(100, "AcDbEntity");
    Group(8, "Layer 1");
  }
  // The knots and control points of one sub-path as a chain of Bezier pieces.
  void Knots(size_t nodes);
  void Controls(const SubPath& path, bool withZ);
  void Spline(const SubPath& path, const PathContent& content);
  void Hatch(const Shape& shape, const PathContent& content);
  void MText(const Shape& shape, const TextContent& text);
  void Image(const ImageContent& image);

  const Drawing& drawing_;
  int page_;
  std::string target_;
  std::string out_;
  unsigned handle_ = 0x2E;
  std::vector<PictureRecord> pictures_;
};

// The end knots repeat four times and the inner ones three times, 3n + 2 in all; two nodes give
// 0,0,0,0,1,1,1,1.
void DxfWriter::Knots(size_t nodes) {
  for (size_t k = 0; k < nodes; ++k) {
    const int repeat = k == 0 || k + 1 == nodes ? 4 : 3;
    for (int r = 0; r < repeat; ++r) Group(40, Format("%.1f", double(k)));
  }
}

// The first node has no in-handle and the last no out-handle, so there are 3n - 2 points; two
// nodes give anchor, out, in, anchor, one cubic piece.
void DxfWriter::Controls(const SubPath& path, bool withZ) {
  for (size_t k = 0; k < path.size(); ++k) {
    if (k > 0) Point(path[k].in.x, path[k].in.y, withZ);
    Point(path[k].anchor.x, path[k].anchor.y, withZ);
    if (k + 1 < path.size()) Point(path[k].out.x, path[k].out.y, withZ);
  }
}

void DxfWriter::Spline(const SubPath& path, const PathContent& content) {
  const size_t n = path.size();
  EntityStart("SPLINE");
  // Widths from 21.1 up are written as 211; smaller ones are multiplied by ten, truncated to int
  // and snapped, so 2.5 becomes 25.
  Group(370, Int(ValidLineweight(content.lineWidth < 21.1 ? content.lineWidth * 10 : 211)));
  Group(62, Int(NearestAci(content.penColor)));
  Group(100, "AcDbSpline");
  // The normal vector (0, 0, 1), written without the padding Group adds.
  out_.append("210\r\n0.0\r\n220\r\n0.0\r\n230\r\n1.0\r\n");
  const PointF a = path.front().anchor, b = path.back().anchor;
  // The flag is 8 for a planar spline, plus 1 for closed when the end anchors lie within 1e-5 of
  // each other.
  Group(70, Int(std::hypot(a.x - b.x, a.y - b.y) < 1e-5 ? 9 : 8));
  Group(71, Int(3));
  Group(72, Int(long(3 * n + 2)));
  Group(73, Int(long(3 * n - 2)));
  Group(74, Int(0));
  Group(42, "0.00000001");
  Group(43, "0.00000001");
  Knots(n);
  Controls(path, true);
}

// Writes one SOLID hatch whose loops are the sub-paths with at least two nodes, each loop a single
// cubic spline edge with 2D control points.
void DxfWriter::Hatch(const Shape& shape, const PathContent& content) {
  EntityStart("HATCH");
  Group(62, Int(NearestAci(shape.fillColor)));
  Group(100, "AcDbHatch");
  Group(10, "0.0");
  Group(20, "0.0");
  Group(30, "0.0");
  Group(210, "0.0");
  Group(220, "0.0");
  Group(230, "1.0");
  Group(2, "SOLID");
  Group(70, Int(1));
  Group(71, Int(0));
  long loops = 0;
  // The same filter as the loop below, so the count in group 91 matches the loops written.
  for (const SubPath& p : content.subPaths) loops += p.size() >= 2;
  Group(91, Int(loops));
  for (const SubPath& p : content.subPaths) {
    if (p.size() < 2) continue;
    const size_t n = p.size();
    Group(92, Int(0));
    Group(93, Int(1));
    Group(72, Int(4));
    Group(94, Int(3));
    Group(73, Int(0));
    Group(74, Int(0));
    Group(95, Int(long(3 * n + 2)));
    Group(96, Int(long(3 * n - 2)));
    Knots(n);
    Controls(p, false);
    Group(97, Int(0));
  }
  Group(75, Int(0));
  Group(76, Int(1));
  Group(98, Int(1));
  Group(10, "0.0");
  Group(20, "0.0");
}

// Writes a text shape as MTEXT. The shape's anchor is its left edge, so for centred or
// right-aligned text the attachment point moves by half or all of the width. For paragraphs the
// width is the box width, along x only; for artistic text it is the measured width, along the
// turned baseline, using the same sign convention as the reader's Offset.
void DxfWriter::MText(const Shape& shape, const TextContent& text) {
  const double a = text.angle * kDegToRad;
  PointF at = text.anchor;
  double shift = 0.0;
  if (text.paragraph()) {
    const double box = text.corner.x - text.anchor.x;
    shift = text.alignment == kAlignCenter ? box / 2 : text.alignment == kAlignRight ? box : 0.0;
    at.x += float(shift);
  } else if (text.alignment == kAlignCenter || text.alignment == kAlignRight) {
    std::shared_ptr<Font> font = TextFont(text);
    const double w = font ? TextBlockExtent(text, *font).cx : 0.0;
    shift = text.alignment == kAlignCenter ? w / 2 : w;
    at = {float(at.x + shift * std::cos(a)), float(at.y - shift * std::sin(a))};
  }
  EntityStart("MTEXT");
  Group(62, Int(NearestAci(shape.fillColor)));
  Group(100, "AcDbMText");
  Point(at.x, at.y);
  // A size of 34.7 (3.47 mm em height) gives a text height of 2.5.
  Group(40, Real(text.size * kScale * kEmToCap));
  Group(41, text.paragraph() ? Format("%.4f", (text.corner.x - text.anchor.x) * kScale) : "0.0");
  // Attachments 1 to 3 are the top row, where the reader hangs row 0 without a vertical shift.
  Group(71, Int(text.alignment == kAlignCenter ? 2 : text.alignment == kAlignRight ? 3 : 1));
  Group(72, Int(1));
  // Face, bold and italic go inline as one \f code, so the content always starts with "\f" and is
  // never empty.
  std::string content = "\\f" + EscapeMText(text.faceName) + ((text.styleBits & kTextBold) ? "|b1" : "|b0") +
                        ((text.styleBits & kTextItalic) ? "|i1;" : "|i0;");
  if (text.styleBits & kTextUnderline) content += "\\L";
  content += EscapeMText(text.text);
  // Long strings go in pieces: group 3 for all but the last, which is
  // group 1. No escape is cut in two, so each piece reads on its own too.
  size_t pos = 0, i = 0;
  while (i < content.size()) {
    size_t token = 1;
    // A \U escape counts as seven characters and any other backslash pair as two; a backslash at
    // the very end counts as one.
    if (content[i] == '\\' && i + 1 < content.size()) token = content[i + 1] == 'U' ? 7 : 2;
    token = std::min(token, content.size() - i);
    // A piece is flushed just before a token would push it past 250 characters, so 249 characters
    // followed by a seven-character escape flush those 249 first.
    if (i + token - pos > kMTextChunk) {
      Group(3, std::string_view(content).substr(pos, i - pos));
      pos = i;
    }
    i += token;
  }
  Group(1, std::string_view(content).substr(pos));
  Group(7, "STANDARD");
  // The text direction as a unit vector of the angle.
  Group(11, Real(float(std::cos(a))));
  Group(21, Real(float(std::sin(a))));
  Group(31, "0.0");
}

void DxfWriter::Image(const ImageContent& image) {
  // Only pictures that were written count, so a skipped picture takes no number.
  const int number = int(pictures_.size()) + 1;
  const size_t slash = target_.find_last_of('/');
  const size_t dot = target_.rfind('.');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // A target whose file name has no extension gets no pictures; "out/drawing.dxf" gives
  // "out/drawing_ACAD_1.jpg".
  if (dot == std::string::npos || dot <= nameStart) return;
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, "_ACAD_%d.jpg", number);
  const std::string jpeg = target_.substr(0, dot) + suffix;
  // A negative DIB height marks a top-down bitmap, so only the magnitudes count.
  const int w = std::abs(image.dib.header.width), h = std::abs(image.dib.header.height);
  // Every picture is written from a 24-bit copy, whatever its depth.
  std::unique_ptr<DibImage> rgb = ScaledCopy(&image.dib, w, h, false);
  if (!rgb) return;
  const bool written = SafeSave(jpeg, [&](const std::string& temp) {
    PictureError error;
    return WriteJpeg(temp, *rgb, kJpegQuality, &error);
  });
  if (!written) return;

  std::error_code ec;
  // When the absolute path cannot be formed, the path as built is recorded.
  const std::filesystem::path full = std::filesystem::absolute(jpeg, ec);
  // handle_ has not yet been advanced, so the record holds the handle EntityStart is about to give
  // the IMAGE.
  PictureRecord record{handle_, ec ? jpeg : full.string(), w, h};
  const RectF box = Normalized(image.placement);
  EntityStart("IMAGE");
  // The definition and its reactor take the next two handles.
  handle_ += 2;
  Group(62, Int(7));
  Group(92, Int(0));
  Group(100, "AcDbRasterImage");
  Group(90, Int(0));
  // The y is negated, so box.ymax lands on the lower edge in DXF coordinates.
  Point(box.xmin, box.ymax);
  // The size of one pixel along x in millimetres: a box 1000 wide with 500 pixels gives 0.2.
  Group(11, Real((box.xmax - box.xmin) / w * kScale));
  Group(21, "0.0");
  Group(31, "0.0");
  Group(12, "0.0");
  Group(22, Real((box.ymax - box.ymin) / h * kScale));
  Group(32, "0.0");
  Group(13, Int(w));
  Group(23, Int(h));
  Group(340, Hex(record.image + 1));
  Group(70, Int(5));
  Group(280, Int(0));
  Group(281, Int(50));
  Group(282, Int(50));
  Group(283, Int(0));
  Group(360, Hex(record.image + 2));
  Group(71, Int(1));
  // The clip rectangle's two corners enclose the pixel centres from -0.5 to size - 0.5.
  Group(91, Int(2));
  Group(14, "-0.5");
  Group(24, "-0.5");
  Group(14, Real(w - 0.5));
  Group(24, Real(h - 0.5));
  pictures_.push_back(record);
}

std::string DxfWriter::Compose() {
  std::string entities;
  // out_ is emptied into entities so the Group calls below write only entity text; the second swap
  // hands that text back in entities.
  out_.swap(entities);
  for (int i = 0; i < drawing_.Count(); ++i) {
    const Shape& shape = *drawing_.GetShape(i);
    if (shape.pageIndex != page_) continue;
    if (const PathContent* path = shape.path()) {
      // A null pen writes no outline; sub-paths with fewer than two nodes never become splines.
      if (path->penStyle != kPenNull) {
        for (const SubPath& p : path->subPaths) {
          if (p.size() >= 2) Spline(p, *path);
        }
      }
      if (path->filled()) Hatch(shape, *path);
    } else if (const TextContent* text = shape.text()) {
      MText(shape, *text);
    } else if (const ImageContent* image = shape.image()) {
      Image(*image);
    }
  }
  out_.swap(entities);

  AppendTemplate("0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1015\n9 $ACADMAINTVER\n70 6\n", &out_);
  Group(9, "$HANDSEED");
  // Written after every entity and picture has taken its handles, so the value is the first unused
  // one.
  Group(5, Hex(handle_));
  AppendTemplate("9 $INSUNITS\n70 4\n0 ENDSEC\n", &out_);
  AppendTemplate(kDxfTablesTemplate, &out_);
  AppendTemplate(kDxfBlocksTemplate, &out_);
  Group(0, "SECTION");
  Group(2, "ENTITIES");
  out_ += entities;
  Group(0, "ENDSEC");
  AppendTemplate(kDxfObjectsHeadTemplate, &out_);
  AppendLayout("1F", "Model", 1024, 0, "12", &out_);
  AppendLayout("20", "Layout1", 0, 1, "13", &out_);
  AppendTemplate(kDxfObjectsTailTemplate, &out_);
  // The picture objects follow the objects tail template; the ENDSEC after them closes the objects
  // section.
  for (const PictureRecord& p : pictures_) {
    Group(0, "IMAGEDEF_REACTOR");
    Group(5, Hex(p.image + 2));
    Group(100, "AcDbRasterImageDefReactor");
    Group(90, Int(2));
    Group(330, Hex(p.image));
    Group(0, "IMAGEDEF");
    Group(5, Hex(p.image + 1));
    Group(100, "AcDbRasterImageDef");
    Group(90, Int(0));
    Group(1, p.file);
    Group(10, Int(p.width));
    Group(20, Int(p.height));
    Group(11, Real(kScale));
    Group(21, Real(kScale));
    Group(280, Int(1));
    Group(281, Int(0));
  }
  Group(0, "ENDSEC");
  Group(0, "EOF");
  return std::move(out_);
}

}  // namespace

std::string ComposeDxf(const std::string& target, const Drawing& drawing, int page) {
  // With no pages the upper bound is 0 as well, so the page is always at least 0.
  page = std::clamp(page, 0, std::max(0, drawing.PageCount() - 1));
  return DxfWriter(drawing, page, target).Compose();
}

bool WriteDxf(const std::string& path, const std::string& target, const Drawing& drawing, int page) {
  // Composing writes the picture files even when the DXF file then cannot be opened.
  const std::string text = ComposeDxf(target, drawing, page);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool wrote = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  const bool flushed = std::fflush(f) == 0;
  // fclose is evaluated first, so the file is closed even after a short write.
  return std::fclose(f) == 0 && wrote && flushed;
}

}  // namespace zel
