// Text objects: point text becomes artistic text, area text paragraph text
// in its box, text on a path one artistic text per run.
#include <algorithm>
#include <cmath>

#include "docformat/font_names.h"
#include "docformat/pdf_text.h"
#include "interchange/ai/ai_reader_p.h"
#include "model/shape.h"
#include "model/text_layout.h"

namespace zel::ai {

namespace {

// Interprets one text object, from its head line to the line ending in "TO". The head's leading
// number picks point, area or on-path text. State lines then fill TextState and the interpreter's
// face, size and colour members, which carry over into later objects, while the style bits are
// reset for each object. Point text becomes one artistic text and area text one paragraph text,
// both made at the end. Text on a path makes an artistic text at each run line, with the state
// read so far. An underlined object sets underlineSkip_.
struct TextState {
  int type = 0;        // 0 point, 1 area, other: on a path
  int mode = 0;        // "Tr": 0 fill, 1 stroke, 2 both
  int alignment = kAlignLeft;
  double angle = 0.0;  // degrees
  PointF origin;       // points, y down
  bool movedByTd = false;
  std::u16string text;
  std::vector<PointF> box;  // anchors of the area's box path
  bool boxStarted = false;
};

// "/_Name size Tf": the face and style from the name, the size in points.
void FontLine(std::string_view line, std::u16string* face, double* size, uint32_t* style) {
  *style = 0;
  // "/_Name" is preferred and its two characters skipped; otherwise the first '/' is used and one
  // character skipped.
  size_t at = line.find("/_");
  size_t start = at == std::string_view::npos ? line.find('/') : at;
  std::string name;
  if (start != std::string_view::npos) {
    start += at == std::string_view::npos ? 1 : 2;
    const size_t end = line.find_first_of(" \t", start);
    name = std::string(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
  }
  if (!name.empty()) FaceAndStyle(name, face, style);
  // The size is the last token before the final "Tf", so "/_Helvetica-Bold 12 Tf" gives face
  // "Helvetica-Bold" and 12. An unreadable size, or one outside 0..1e5, gives 16.
  std::string_view before = line.substr(0, line.rfind("Tf"));
  while (!before.empty() && (before.back() == ' ' || before.back() == '\t')) before.remove_suffix(1);
  const size_t blank = before.find_last_of(" \t");
  double v = 0;
  const bool read = LeadingNumber(blank == std::string_view::npos ? before : before.substr(blank + 1), &v);
  *size = read && v > 0 && v < 1e5 ? v : 16.0;
}

bool IsRunLine(std::string_view line) {
  return EndsWith(line, "Tx") || EndsWith(line, "Tj") || EndsWith(line, "Tk") || EndsWith(line, "T+") ||
         EndsWith(line, "T-");
}

// A box path of the writer's form: five corners, the last the first, edges
// alternately horizontal and vertical.
bool IsRectangle(const std::vector<PointF>& p) {
  // Edges count as straight within 1e-8, and the box may begin with a horizontal or a vertical
  // edge.
  if (p.size() != 5 || !PointsEqual(p[0], p[4])) return false;
  const auto horizontal = [](PointF a, PointF b) { return std::fabs(a.y - b.y) < 1e-8; };
  const auto vertical = [](PointF a, PointF b) { return std::fabs(a.x - b.x) < 1e-8; };
  const bool h0 = horizontal(p[0], p[1]) && vertical(p[1], p[2]) && horizontal(p[2], p[3]) && vertical(p[3], p[4]);
  const bool v0 = vertical(p[0], p[1]) && horizontal(p[1], p[2]) && vertical(p[2], p[3]) && horizontal(p[3], p[4]);
  return h0 || v0;
}

}  // namespace

size_t Interpreter::TextObject(const Lines& lines, size_t i) {
  TextState s;
  double type = 0;
  const std::string_view head = lines[i];
  // The number is read only when the head has a blank, so "1 To" is area text and a bare "To"
  // stays point text; a huge number counts as on-path.
  if (head.find(' ') != std::string_view::npos && LeadingNumber(head, &type)) {
    s.type = std::fabs(type) < 1e6 ? int(type) : 2;  // any other number is text on a path
  }
  // The style bits come only from this object's own "%!!OV underline" and "%!!OV italic" lines.
  style_ = 0;
  const bool onPath = s.type != 0 && s.type != 1;

  // "Tr" mode 0 or 2 uses the fill colour and 1 the stroke colour.
  const auto color = [&]() -> ColorRef {
    if (s.mode == 0 || s.mode == 2) return fill_;
    if (s.mode == 1) return stroke_;
    return 0;
  };
  // Only centred and right-aligned text needs the widest line, because the baseline origin is
  // moved back from its right end or its middle.
  const auto makeArtistic = [&](std::u16string text) {
    auto shape = std::make_unique<Shape>(KindText);
    TextContent& t = *shape->text();
    t.textType = kTextArtistic;
    t.text = std::move(text);
    t.faceName = face_;
    t.size = float(size_);
    t.styleBits = style_;
    t.alignment = s.alignment;
    const int degrees = NormalizeTextAngle(s.angle);
    t.angle = float(degrees);
    const double widest = s.alignment == kAlignLeft ? 0.0 : WidestLine(t.text, face_, size_, style_);
    t.anchor = AnchorFromBaseline(s.origin, size_, degrees, s.alignment, widest);
    shape->fillColor = color();
    AddShape(std::move(shape));
  };

  size_t j = i + 1;
  for (; j < lines.size(); ++j) {
    const std::string_view line = lines[j];
    if (EndsWith(line, "TO")) break;
    // These private comments are checked before the general '%' skip below, which would otherwise
    // swallow them.
    if (line.substr(0, 15) == "%!!OV underline") {
      style_ |= kTextUnderline;
      continue;
    }
    if (line.substr(0, 12) == "%!!OV italic") {
      style_ |= kTextItalic;
      continue;
    }
    if (line.front() == '%') continue;
    const char c = line.back();
    const char p = line.size() > 1 ? line[line.size() - 2] : ' ';
    // xForm marks the "Xa"/"XA" operators, and a plain "x" or "X" needs a blank before it, so a
    // word merely ending in x is not read as a colour.
    const bool xForm = p == 'x' || p == 'X';
    if (EndsWith(line, "Tr")) {
      if (line.front() == '3') return j + 1;  // invisible: the object is dropped here
      s.mode = line.front() == '1' ? 1 : line.front() == '2' ? 2 : 0;
    } else if (EndsWith(line, "Ta")) {
      s.alignment = line.front() == '1' ? kAlignCenter : line.front() == '2' ? kAlignRight : kAlignLeft;
    } else if (c == 'k' || (c == 'x' && (xForm || p == ' ')) || (c == 'a' && xForm)) {
      fill_ = LineColor(line);
    } else if (c == 'K' || (c == 'X' && (xForm || p == ' ')) || (c == 'A' && xForm)) {
      stroke_ = LineColor(line);
    } else if (EndsWith(line, "Tf")) {
      FontLine(line, &face_, &size_, &style_);
      // For example, a size of 12000 is noted and becomes 1000.
      if (!(size_ >= 0 && size_ <= kMaxTextPoints)) {
        Note("text size out of range, limited", j);
        size_ = size_ < 0 ? 0 : kMaxTextPoints;
      }
    } else if (EndsWith(line, "Tp") || (onPath && EndsWith(line, "Tm"))) {
      const std::vector<double> n = LineNumbers(line);
      double m[6] = {0, 0, 0, 0, 0, 0};
      for (size_t k = 0; k < 6 && k < n.size(); ++k) m[k] = n[k];
      // The angle is atan2(b, a) in degrees; when a is near zero it becomes 90 * b, so matrix 0 1
      // -1 0 gives 90. The translation becomes the origin, with y turned downwards.
      s.angle = std::fabs(m[0]) >= 1e-8 ? std::atan2(m[1], m[0]) * 57.29578 : 90 * m[1];
      s.origin = {float(m[4]), float(-m[5])};
    } else if (s.type == 1 && !s.movedByTd && EndsWith(line, "Td") &&
               std::count(line.begin(), line.end(), ' ') >= 2) {
      // Only the first "Td" of area text with two numbers moves the origin; y is negated to point
      // downwards.
      const std::vector<double> n = LineNumbers(line);
      if (n.size() >= 2) {
        s.origin.x += float(n[0]);
        s.origin.y -= float(n[1]);
        s.movedByTd = true;
      }
    } else if (IsRunLine(line)) {
      if (onPath) {
        // Each run on a path is its own shape, made at once with the current colour, font and
        // matrix.
        makeArtistic(RunText(line));
      } else {
        s.text += RunText(line);
      }
    } else if (s.type == 1 && (c == 'm' || c == 'l' || c == 'L') && p == ' ') {
      // Box path lines with exactly two numbers are collected, y down, for IsRectangle below.
      const std::vector<double> n = LineNumbers(line);
      if (n.size() == 2) s.box.push_back({float(n[0]), float(-n[1])});
    }
  }
  const size_t next = j < lines.size() ? j + 1 : j;
  if (j >= lines.size()) Note("text object without its end", i);
  if (onPath) {
    // On-path shapes are already made, so only the underline flag is left to set.
    if (style_ & kTextUnderline) underlineSkip_ = true;
    return next;
  }
  if (s.type == 1) {
    auto shape = std::make_unique<Shape>(KindText);
    TextContent& t = *shape->text();
    t.textType = kTextParagraph;
    t.text = s.text;
    t.faceName = face_;
    t.size = float(size_);
    t.styleBits = style_;
    t.alignment = s.alignment;
    t.angle = 0;
    if (IsRectangle(s.box)) {
      // A rectangular box gives the minimum corner as the anchor and the maximum corner as the
      // corner.
      t.anchor = {std::min({s.box[0].x, s.box[1].x, s.box[2].x, s.box[3].x}),
                  std::min({s.box[0].y, s.box[1].y, s.box[2].y, s.box[3].y})};
      t.corner = {std::max({s.box[0].x, s.box[1].x, s.box[2].x, s.box[3].x}),
                  std::max({s.box[0].y, s.box[1].y, s.box[2].y, s.box[3].y})};
    } else {
      t.anchor = s.origin;
      TextContent measured = t;
      // Measuring works in mm/10 at 3.52777 per point, so 12 points become about 42.3, and the
      // extent is divided back into points; with no font the extent is zero and the box shrinks to
      // the anchor.
      measured.size = float(size_ * 3.52777);
      const std::shared_ptr<Font> font = TextFont(measured);
      const TextExtent e = font ? TextBlockExtent(measured, *font) : TextExtent{};
      t.corner = {t.anchor.x + float(e.cx / 3.52777), t.anchor.y + float(e.cy / 3.52777)};
    }
    shape->fillColor = color();
    AddShape(std::move(shape));
  } else {
    makeArtistic(s.text);
  }
  if (style_ & kTextUnderline) underlineSkip_ = true;
  return next;
}

// The bands the writer adds under an underlined text: "1 XR", "0 O", a
// colour, a moveto, four " L" lines and "f", alone or several in "*u" ...
// "*U". Only exactly that is skipped, so a text whose bands were not
// written never costs the next shape.
size_t Interpreter::SkipUnderlineBands(const Lines& lines, size_t i) {
  // Returns the index after one band, or 0 when the lines do not match. With all three leading
  // lines, a band starting at 10 has its moveto at 13, its lines at 14 to 17, "f" at 18, and
  // returns 19.
  const auto band = [&](size_t k) -> size_t {
    if (k < lines.size() && lines[k] == "1 XR") ++k;
    if (k < lines.size() && lines[k] == "0 O") ++k;
    if (k < lines.size() && EndsWith(lines[k], " Xa")) ++k;
    if (k >= lines.size() || !EndsWith(lines[k], " m")) return 0;
    for (int n = 1; n <= 4; ++n) {
      if (k + size_t(n) >= lines.size() || !EndsWith(lines[k + size_t(n)], " L")) return 0;
    }
    k += 5;
    if (k >= lines.size() || lines[k] != "f") return 0;
    return k + 1;
  };
  if (lines[i] == "*u") {
    size_t k = i + 1;
    size_t count = 0;
    while (size_t next = band(k)) {
      k = next;
      ++count;
    }
    // The group form needs at least one band and the closing "*U"; returning i means nothing is
    // skipped.
    return count > 0 && k < lines.size() && lines[k] == "*U" ? k + 1 : i;
  }
  const size_t next = band(i);
  return next ? next : i;
}

}  // namespace zel::ai
