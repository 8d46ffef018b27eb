/*
 * Writes one page of a drawing as SVG text. WriteSvgPage walks the page's shapes in drawing order
 * and hands each one to WritePath, WriteText or WriteImage, which all append to one SvgText
 * buffer. Dotted-brush patterns go into a leading <defs> block first, because paths refer to them
 * by an id built from their colour. A <g> element is opened or closed whenever the group id
 * changes between consecutive shapes. Text is placed using the program's own font metrics, so that
 * reading the file back lands each line where it started.
 */
#include "interchange/svg/svg_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "interchange/picture/png_writer.h"
#include "interchange/svg/svg_picture.h"
#include "interchange/svg/svg_xml.h"
#include "model/text_layout.h"
#include "platform/utf16.h"

namespace zel {

namespace {

// Append-only buffer for the document text; the chained helpers return *this so that output reads
// left to right.
class SvgText {
 public:
  SvgText& operator<<(std::string_view s) {
    out_ += s;
    return *this;
  }
  // The shortest text that reads back as the same float.
  SvgText& Number(float v) {
    // Non-finite values become 0. A negative zero compares equal to 0.0f, so assigning 0.0f drops
    // its sign.
    if (!std::isfinite(v)) v = 0.0f;
    if (v == 0.0f) v = 0.0f;  // no "-0"
    char buf[32];
    // Without a precision argument, to_chars writes the shortest form that round-trips; 32 bytes
    // holds any float that way.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
    return *this;
  }
  SvgText& Point(PointF p) {
    Number(p.x);
    out_ += ' ';
    return Number(p.y);
  }
  SvgText& Color(ColorRef c) {
    char buf[8];
    // The "#" plus six hex digits plus the terminator fill the 8 bytes exactly.
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
    out_ += buf;
    return *this;
  }
  // Text content or an attribute value: markup characters escaped, control
  // characters (which XML cannot hold) left out.
  SvgText& Escaped(std::u16string_view s) {
    // Works on UTF-8 bytes, so the bytes of multi-byte characters (all >= 0x80) pass through.
    // Newline and carriage return are below 0x20 and are dropped. Apostrophes are not escaped,
    // since every attribute here is written in double quotes.
    for (char c : ToUtf8(s)) {
      switch (c) {
        case '&': out_ += "&amp;"; break;
        case '<': out_ += "&lt;"; break;
        case '>': out_ += "&gt;"; break;
        case '"': out_ += "&quot;"; break;
        default:
          if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out_ += c;
      }
    }
    return *this;
  }
  std::string& str() { return out_; }

 private:
  std::string out_;
};

// Each non-empty subpath starts with M. A segment is L when both handles sit on their anchors,
// otherwise it is a cubic C through a.out and b.in. Example: two nodes with no handles give "M0 0
// L10 0".
void WritePathData(SvgText& o, const PathContent& path) {
  bool firstCommand = true;
  for (const SubPath& sub : path.subPaths) {
    if (sub.empty()) continue;
    o << (firstCommand ? "M" : " M");
    firstCommand = false;
    o.Point(sub[0].anchor);
    for (size_t i = 1; i < sub.size(); ++i) {
      const PathNode& a = sub[i - 1];
      const PathNode& b = sub[i];
      if (PointsEqual(a.out, a.anchor) && PointsEqual(b.in, b.anchor)) {
        o << " L";
      } else {
        o << " C";
        o.Point(a.out) << " ";
        o.Point(b.in) << " ";
      }
      o.Point(b.anchor);
    }
    // A single node never gets Z, even if IsClosed would hold.
    if (sub.size() > 1 && IsClosed(sub)) o << " Z";
  }
}

// The id comes from the colour alone, so every dotted path of one colour shares one pattern.
// WriteDotPatterns and WritePath must build it the same way.
std::string DotsId(ColorRef c) {
  char id[32];
  std::snprintf(id, sizeof id, "zel-dots-%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
  return id;
}

// One pattern per colour of the dotted brush: a dot every three pixels of a
// screen at 96 dpi.
void WriteDotPatterns(SvgText& o, const Drawing& drawing, int page) {
  // Distinct fill colours of this page's dotted paths, in first-seen order. The linear find skips
  // duplicates.
  std::vector<ColorRef> colours;
  for (int i = 0; i < drawing.Count(); ++i) {
    const Shape& s = *drawing.GetShape(i);
    if (s.pageIndex != page || !s.path() || s.path()->brushStyle != kBrushDotted) continue;
    if (std::find(colours.begin(), colours.end(), s.fillColor) == colours.end()) colours.push_back(s.fillColor);
  }
  if (colours.empty()) return;
  o << "<defs>\n";
  for (ColorRef c : colours) {
    // The drawing's units are mm/10. A 96 dpi pixel is about 0.26 mm, so three pixels are about
    // 0.8 mm, which is the 8-unit cell.
    o << "<pattern id=\"" << DotsId(c) << "\" patternUnits=\"userSpaceOnUse\" width=\"8\" height=\"8\">"
      << "<rect width=\"2.6\" height=\"2.6\" fill=\"";
    o.Color(c) << "\"/></pattern>\n";
  }
  o << "</defs>\n";
}

void WritePath(SvgText& o, const Shape& shape, const PathContent& path) {
  o << "<path d=\"";
  WritePathData(o, path);
  o << "\"";
  if (path.brushStyle == kBrushDotted) {
    // Dots in the fill colour, as the page shows them; the program reads
    // its own brush back from the private attributes.
    o << " fill=\"url(#" << DotsId(shape.fillColor) << ")\" fill-rule=\"evenodd\" zel:brush=\"dotted\" zel:fill=\"";
    o.Color(shape.fillColor) << "\"";
  } else if (path.filled()) {
    o << " fill=\"";
    o.Color(shape.fillColor) << "\" fill-rule=\"evenodd\"";
  } else {
    o << " fill=\"none\"";
  }
  if (path.penStyle == kPenNull) {
    o << " stroke=\"none\"";
  } else {
    o << " stroke=\"";
    o.Color(path.penColor) << "\"";
    // The finest line is one pixel wide at any zoom, as on screen.
    if (path.lineWidth <= 0) {
      // A line width of zero or less means the finest line.
      o << " stroke-width=\"1\" vector-effect=\"non-scaling-stroke\"";
    } else {
      o << " stroke-width=\"";
      o.Number(float(path.lineWidth)) << "\"";
    }
    o << " stroke-linecap=\"round\" stroke-linejoin=\"round\"";
  }
  o << "/>\n";
}

// Some renderers do not carry a text's decoration into its spans, so each
// line says it again.
void WriteTextLine(SvgText& o, float x, float y, std::u16string_view line, bool soft, bool underline) {
  o << "<tspan x=\"";
  o.Number(x) << "\" y=\"";
  o.Number(y) << "\"";
  if (underline) o << " text-decoration=\"underline\"";
  if (soft) o << " zel:wrap=\"soft\"";
  o << ">";
  o.Escaped(line) << "</tspan>";
}

// Nothing is written when no font is found or the text is empty. Baselines sit at anchor.y plus
// the ascent, because the program's text hangs from its anchor. Lines are one "a" height apart, at
// least 1.
void WriteText(SvgText& o, const Shape& shape, const TextContent& t) {
  std::shared_ptr<Font> font = TextFont(t);
  if (!font || t.text.empty()) return;
  const float ascent = float(font->ascent());
  const float step = float(std::max(1, font->Measure(u"a").cy));
  const char* anchor = t.alignment == kAlignCenter ? "middle" : t.alignment == kAlignRight ? "end" : "start";
  o << "<text font-family=\"";
  o.Escaped(t.faceName) << "\" font-size=\"";
  o.Number(t.size) << "\"";
  if (t.styleBits & kTextBold) o << " font-weight=\"bold\"";
  if (t.styleBits & kTextItalic) o << " font-style=\"italic\"";
  if (t.styleBits & kTextUnderline) o << " text-decoration=\"underline\"";
  o << " fill=\"";
  o.Color(shape.fillColor) << "\" text-anchor=\"" << anchor << "\" xml:space=\"preserve\"";
  const std::u16string_view text = t.text;
  const bool underline = (t.styleBits & kTextUnderline) != 0;
  size_t pos = 0;
  if (t.paragraph()) {
    o << " zel:box=\"";
    o.Point(t.anchor) << " ";
    o.Point(t.corner) << "\">";
    // The middle of the box, its right edge, or its left edge, to match text-anchor.
    const float x = t.alignment == kAlignCenter ? (t.anchor.x + t.corner.x) / 2
                    : t.alignment == kAlignRight ? t.corner.x
                                                 : t.anchor.x;
    // The lines that fit the box, as the page shows them.
    const double boxHeight = std::fabs(double(t.corner.y) - t.anchor.y) + 1.0;
    double used = step;
    bool soft = false;
    // Lines go out while the space used so far fits the box. Example: boxHeight 41 and step 10
    // give used values of 10, 20, 30 and 40, so four lines; 50 stops the loop.
    for (int i = 0; pos < text.size() && used <= boxHeight; ++i) {
      const std::u16string_view line = WrappedTextLine(text, &pos, *font, ParagraphBoxWidth(t));
      WriteTextLine(o, x, t.anchor.y + ascent + float(i) * step, line, soft, underline);
      // The next line continues this one when no line break ended it.
      const size_t end = size_t(line.data() - text.data()) + line.size();
      soft = text.substr(end, pos - end).find(u'\n') == std::u16string_view::npos;
      used += step;
    }
  } else {
    const float angle = float(NormalizeTextAngle(t.angle));
    if (angle != 0.0f) {
      o << " transform=\"rotate(";
      // Negated because the program's angle turns the opposite way to SVG's rotate. The rotation
      // is about the anchor.
      o.Number(-angle) << " ";
      o.Point(t.anchor) << ")\"";
    }
    o << ">";
    const float blockWidth = float(TextBlockExtent(t, *font).cx);
    // text-anchor measures from the middle or end of the line, so x moves by half or all of the
    // block width.
    const float x = t.anchor.x + (t.alignment == kAlignCenter ? blockWidth / 2
                                  : t.alignment == kAlignRight ? blockWidth
                                                               : 0.0f);
    const int lines = TextLineCount(text);
    for (int i = 0; i < lines; ++i) {
      WriteTextLine(o, x, t.anchor.y + ascent + float(i) * step, TextLine(text, &pos), false, underline);
    }
  }
  o << "</text>\n";
}

bool WriteImage(SvgText& o, const ImageContent& image) {
  const RectF& r = image.placement;
  const float w = r.xmax - r.xmin, h = r.ymax - r.ymin;
  // A degenerate placement or an undrawable picture is skipped without failing the page. Only a
  // PNG encoding failure returns false.
  if (std::fabs(w) < 1e-8f || std::fabs(h) < 1e-8f || !image.dib.IsDrawable()) return true;
  std::vector<uint8_t> png;
  PictureError error;
  if (!EncodePng(image.dib, &png, &error)) return false;
  o << "<image";
  // A flipped picture keeps its sense through a mirroring transform.
  if (w < 0 || h < 0) {
    // Maps x to 2*xmin - x. Example: xmin 10 and xmax 4 give w = -6; the image drawn at 10..16 is
    // mirrored onto 10..4.
    o << " transform=\"matrix(" << (w < 0 ? "-1" : "1") << " 0 0 " << (h < 0 ? "-1" : "1") << " ";
    o.Number(w < 0 ? 2 * r.xmin : 0.0f) << " ";
    o.Number(h < 0 ? 2 * r.ymin : 0.0f) << ")\"";
  }
  o << " x=\"";
  o.Number(r.xmin) << "\" y=\"";
  o.Number(r.ymin) << "\" width=\"";
  o.Number(std::fabs(w)) << "\" height=\"";
  o.Number(std::fabs(h)) << "\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64,"
                         << svg::Base64Encode(png) << "\"/>\n";
  return true;
}

}  // namespace

// *out is set only on success. A failed picture returns false before it is touched.
bool WriteSvgPage(const Drawing& drawing, int page, std::string* out) {
  const PageSize size = drawing.GetPageSize();
  SvgText o;
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
    << "<svg xmlns=\"" << svg::kSvgNamespace << "\" xmlns:xlink=\"" << svg::kXlinkNamespace << "\" xmlns:zel=\""
    << svg::kZelNamespace << "\" version=\"1.1\" width=\"";
  // Units are mm/10, so a width of 2100 gives 210 mm. The viewBox starts at minus half the page so
  // that the origin is the centre.
  o.Number(size.width / 10) << "mm\" height=\"";
  o.Number(size.height / 10) << "mm\" viewBox=\"";
  o.Point({-size.width / 2, -size.height / 2}) << " ";
  o.Point({size.width, size.height}) << "\">\n";
  WriteDotPatterns(o, drawing, page);
  int openGroup = 0;
  for (int i = 0; i < drawing.Count(); ++i) {
    const Shape& shape = *drawing.GetShape(i);
    if (shape.pageIndex != page) continue;
    // Only consecutive shapes share a <g>. A group split by other shapes is written as two <g>
    // elements with the same zel:group. Group 0 gets none.
    if (shape.groupId != openGroup) {
      if (openGroup != 0) o << "</g>\n";
      openGroup = shape.groupId;
      if (openGroup != 0) o << "<g zel:group=\"" << std::to_string(openGroup) << "\">\n";
    }
    if (const PathContent* path = shape.path()) {
      if (!path->subPaths.empty()) WritePath(o, shape, *path);
    } else if (const TextContent* text = shape.text()) {
      WriteText(o, shape, *text);
    } else if (const ImageContent* image = shape.image()) {
      if (!WriteImage(o, *image)) return false;
    }
  }
  if (openGroup != 0) o << "</g>\n";
  o << "</svg>\n";
  *out = std::move(o.str());
  return true;
}

std::string NumberedPagePath(const std::string& path, int page) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot counts as the extension only after the last slash. Example: "dir.v/plan" gives
  // "dir.v/plan-1".
  const size_t cut = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : path.size();
  return path.substr(0, cut) + "-" + std::to_string(page + 1) + path.substr(cut);
}

}  // namespace zel
