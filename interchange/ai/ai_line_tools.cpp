// Small cursor helpers of the reader: numbers, colours, text runs, and the
// making of path shapes from point lists.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "interchange/ai/ai_reader_p.h"
#include "interchange/point_lists.h"
#include "docformat/font_names.h"
#include "docformat/pdf_text.h"
#include "model/shape.h"
#include "model/text_layout.h"

namespace zel::ai {

// Skips white space and one "+", which from_chars refuses, then reads the longest number: "2.5 w"
// gives 2.5. Text after the number is allowed; infinities and NaN are refused.
bool LeadingNumber(std::string_view s, double* v) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
  if (i < s.size() && s[i] == '+') ++i;
  const char* begin = s.data() + i;
  const auto r = std::from_chars(begin, s.data() + s.size(), *v);
  return r.ec == std::errc() && r.ptr != begin && std::isfinite(*v);
}

// A token counts only when, stripped of "[" and "]" and one "+", it is wholly a finite number;
// other tokens are skipped, so "[3 2] 0 d" gives 3, 2 and 0.
std::vector<double> LineNumbers(std::string_view line) {
  std::vector<double> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    std::string_view token = line.substr(i, end - i);
    while (!token.empty() && (token.front() == '[')) token.remove_prefix(1);
    while (!token.empty() && (token.back() == ']')) token.remove_suffix(1);
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(token.data(), token.data() + token.size(), v);
    if (!token.empty() && r.ec == std::errc() && r.ptr == token.data() + token.size() && std::isfinite(v)) {
      out.push_back(v);
    }
    i = end;
  }
  return out;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}


namespace {

// Clamped to 0..1, scaled to 255 and truncated: 0.5 gives 127.
int Component(double unit) {
  const double v = std::clamp(unit, 0.0, 1.0) * 255.0;
  return int(v);
}

}  // namespace

ColorRef CmykToColor(double c, double m, double y, double k) {
  // Each ink is deepened by black, then inverted: cyan 0.2 with black 0.5 gives 0.2·0.5 + 0.5 =
  // 0.6, so red 0.4, or 102. Black 1 makes every channel 0.
  const auto channel = [&](double v) { return Component(1.0 - std::min(1.0, v * (1.0 - k) + k)); };
  return MakeColor(channel(c), channel(m), channel(y));
}

ColorRef LineColor(std::string_view line) {
  const std::vector<double> n = LineNumbers(line);
  const char c = line.back();
  const char p = line.size() > 1 ? line[line.size() - 2] : ' ';
  // "Xa", "XA" and an "x" or "X" after another of them carry RGB when they
  // hold three numbers; the custom-colour and CMYK forms need four.
  const bool rgbForm = (c == 'a' || c == 'A' || c == 'x' || c == 'X') && (p == 'x' || p == 'X');
  // So "1 0 0 Xa" gives pure red and "0 0 0 1 k" goes through CMYK; fewer numbers give 0.
  if (rgbForm && n.size() == 3) return MakeColor(Component(n[0]), Component(n[1]), Component(n[2]));
  if (n.size() >= 4) return CmykToColor(n[0], n[1], n[2], n[3]);
  return 0;
}

void PadPoints(std::vector<PointF>& points) {
  if (points.empty()) return;
  while ((points.size() + 1) % 3 != 0) points.push_back(points.back());
}

std::unique_ptr<Shape> MakePathShape(const std::vector<std::vector<PointF>>& lists, const Paint& paint) {
  auto shape = std::make_unique<Shape>(KindPath);
  PathContent& path = *shape->path();
  AppendPointLists(path, lists);
  if (paint.stroke) {
    path.penStyle = kPenSolid;
    path.lineWidth = std::clamp(paint.lineWidth, 0, 10);
    path.penColor = paint.strokeColor;
  } else {
    path.penStyle = kPenNull;
    path.lineWidth = 0;
    path.penColor = paint.fillColor;
  }
  path.brushStyle = paint.fill ? kBrushSolid : kBrushNull;
  shape->fillColor = paint.fillColor;
  shape->groupId = 0;
  shape->pageIndex = 0;
  return shape;
}

// Reads from the first "(" to the first unescaped ")", with no nesting; each byte becomes one code
// unit.
std::u16string RunText(std::string_view line) {
  std::u16string out;
  const size_t open = line.find('(');
  if (open == std::string_view::npos) return out;
  for (size_t i = open + 1; i < line.size(); ++i) {
    const auto ch = static_cast<unsigned char>(line[i]);
    if (ch == ')') break;
    if (ch != '\\') {
      out += char16_t(ch);
      continue;
    }
    if (++i >= line.size()) break;
    const char e = line[i];
    if (e >= '0' && e <= '7') {
      int code = 0, digits = 0;
      while (digits < 3 && i < line.size() && line[i] >= '0' && line[i] <= '7') {
        code = code * 8 + (line[i] - '0');
        ++i;
        ++digits;
      }
      // Up to three octal digits, so "\101" gives 'A'; i steps back one because the loop steps
      // past the last digit.
      --i;
      out += char16_t(code);
    } else if (e == 'r') {
      // "\r" becomes a whole line break and the "\n" after it is dropped; other escapes, such as
      // "\(", give the character itself.
      out += u"\r\n";
    } else if (e == 'n') {
      // Line feeds only ever follow a "\r" that already broke the line.
    } else {
      out += char16_t(static_cast<unsigned char>(e));
    }
  }
  return out;
}

// "Arial-BoldItalicMT" loses "Bold" and "Italic" to give "Arial-MT", then its dash to give
// "ArialMT", looked up with bold and italic set. A leading dash is kept.
void FaceAndStyle(std::string name, std::u16string* face, uint32_t* style) {
  *style = 0;
  const auto removeFirst = [&](std::string_view word) {
    const size_t pos = name.find(word);
    if (pos == std::string::npos) return false;
    name.erase(pos, word.size());
    return true;
  };
  removeFirst("Regular");
  if (removeFirst("Bold")) *style |= kTextBold;
  if (removeFirst("Italic") || removeFirst("Oblique")) *style |= kTextItalic;
  const size_t dash = name.find('-');
  if (dash != std::string::npos && dash != 0) name.erase(dash, 1);
  *face = PostScriptToFace(WidenLatin1(name));
}

double WidestLine(const std::u16string& text, const std::u16string& face, double sizePoints, uint32_t style) {
  TextContent t;
  t.text = text;
  t.faceName = face;
  t.styleBits = style;
  // The point size goes to mm/10 with the kAiUnitsPerPoint factor; TextLine advances pos, so each
  // line is measured in turn.
  t.size = float(sizePoints * 3.52777f);
  const std::shared_ptr<Font> font = TextFont(t);
  if (!font) return 0.0;
  double widest = 0.0;
  size_t pos = 0;
  const int lines = TextLineCount(t.text);
  for (int i = 0; i < lines; ++i) widest = std::max(widest, double(font->Measure(TextLine(t.text, &pos)).cx));
  return widest;
}

PointF AnchorFromBaseline(PointF origin, double size, double degrees, int alignment, double widest) {
  const double a = degrees * kDegToRad;
  double x = origin.x, y = origin.y;
  // The factors are half and all of kAiPointsPerUnit: centred text moves back half its widest line
  // along the baseline, right-aligned text the whole of it, then the point moves by size across
  // the baseline. At 0 degrees, centred, with widest 100 and size 12, x falls by 14.17 and y by
  // 12.
  const double shift = alignment == kAlignCenter ? 0.14173259 : alignment == kAlignRight ? 0.28346518 : 0.0;
  x -= widest * shift * std::cos(a);
  y += widest * shift * std::sin(a);
  x -= size * std::sin(a);
  y -= size * std::cos(a);
  return {float(x), float(y)};
}

}  // namespace zel::ai
