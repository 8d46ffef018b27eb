// <text> with its <tspan>s as text objects of the program: every run that
// starts at its own position begins a line; lines under one another with
// the same start and style make one multi-line text.
#include <algorithm>
#include <cmath>

#include "interchange/svg/svg_grammar.h"
#include "interchange/svg/svg_reader_p.h"
#include "model/text_layout.h"
#include "platform/utf16.h"

namespace zel::svg {

namespace {

constexpr double kRadToDeg = 57.29577951308232;
constexpr int kMaxTextDepth = 16;
constexpr size_t kMaxTextBytes = 1 << 16;

// One line as the file places it: its start on the baseline, in user units.
struct Line {
  double x = 0, y = 0;
  std::string text;  // UTF-8
  Style style;
  bool mixed = false;  // runs of other styles were folded in
  bool soft = false;   // continues the line before (a wrapped paragraph)
};

// Whether two runs would look alike as one text object of the program.
bool SameLook(const Style& a, const Style& b) {
  return a.fontFamily == b.fontFamily && a.fontSize == b.fontSize && a.bold == b.bold && a.italic == b.italic &&
         a.underline == b.underline && a.fill.none == b.fill.none && a.Resolve(a.fill) == b.Resolve(b.fill) &&
         a.anchor == b.anchor;
}

// The first number of a coordinate list ("10 20 30" positions each glyph).
bool FirstCoordinate(const XmlElement& e, std::string_view name, double* out, bool* more) {
  const std::string* a = e.Attribute(name);
  if (!a) return false;
  std::string_view s = Trim(*a);
  double v;
  if (!ParseNumber(s, v)) return false;
  SkipCommaSpaces(s);
  if (!s.empty()) *more = true;
  *out = v;
  return true;
}

class TextCollector {
 public:
  explicit TextCollector(std::vector<Line>& lines) : lines_(lines) {}

  void Append(std::string_view raw, const Style& style) {
    Line& line = lines_.back();
    if (line.text.size() > kMaxTextBytes) return;
    if (!line.text.empty() && !SameLook(line.style, style) && !Trim(raw).empty()) line.mixed = true;
    if (line.text.empty() && Trim(raw).empty() && !style.preserveSpace) return;
    if (line.text.empty()) line.style = style;
    for (char c : raw) {
      if (c == '\n' || c == '\r' || c == '\t') c = ' ';
      // Runs of spaces collapse to one unless spaces are kept.
      if (c == ' ' && !style.preserveSpace && (line.text.empty() || line.text.back() == ' ')) continue;
      line.text += c;
    }
  }

 private:
  std::vector<Line>& lines_;
};

int32_t Alignment(TextAnchor a) {
  return a == TextAnchor::kMiddle ? kAlignCenter : a == TextAnchor::kEnd ? kAlignRight : kAlignLeft;
}

// The program's own paragraph text, its box in zel:box and its wrapped
// lines in tspans: lines that continue a wrapped one join with a space.
std::unique_ptr<Shape> ParagraphShape(std::string_view box, const std::vector<Line>& lines, const Affine& m) {
  std::vector<double> n;
  if (lines.empty() || !ParseNumberList(box, n) || n.size() != 4) return nullptr;
  const PointD a = m.Apply(n[0], n[1]), c = m.Apply(n[2], n[3]);
  for (double v : {a.x, a.y, c.x, c.y}) {
    if (!(std::fabs(v) <= kMaxCoordinate)) return nullptr;
  }
  const Style& s = lines.front().style;
  const double size = s.fontSize * std::hypot(m.c, m.d);
  if (!(size >= 1.0 && size <= kMaxCoordinate)) return nullptr;
  std::string joined;
  for (const Line& l : lines) {
    if (!joined.empty()) joined += l.soft ? " " : "\r\n";
    joined += l.text;
  }
  auto shape = std::make_unique<Shape>(KindText);
  TextContent& t = *shape->text();
  t.textType = kTextParagraph;
  t.text = Utf16FromUtf8(joined);
  t.faceName = Utf16FromUtf8(s.fontFamily);
  t.size = float(size);
  t.styleBits = (s.bold ? kTextBold : 0) | (s.italic ? kTextItalic : 0) | (s.underline ? kTextUnderline : 0);
  t.alignment = Alignment(s.anchor);
  t.anchor = PointF{float(a.x), float(a.y)};
  t.corner = PointF{float(c.x), float(c.y)};
  shape->fillColor = s.Resolve(s.fill);
  return shape;
}

}  // namespace

std::string Reader::KnownFamily(const std::string& family, const XmlElement& e) {
  if (std::find(families_.begin(), families_.end(), family) != families_.end()) return family;
  if (families_.size() < kMaxFontFamilies) {
    families_.push_back(family);
    return family;
  }
  Note("too many font families; the rest drawn in Arial", e);
  return "Arial";
}

void Reader::AddText(const XmlElement& e, const Affine& m, const Style& style, int group) {
  std::vector<Line> lines;
  bool perGlyph = false;
  Line first;
  first.style = style;
  FirstCoordinate(e, "x", &first.x, &perGlyph);
  FirstCoordinate(e, "y", &first.y, &perGlyph);
  double d = 0;
  if (FirstCoordinate(e, "dx", &d, &perGlyph)) first.x += d;
  if (FirstCoordinate(e, "dy", &d, &perGlyph)) first.y += d;
  lines.push_back(first);
  TextCollector collect(lines);

  // The text's content in document order; positioned spans start lines.
  std::function<void(const XmlElement&, const Style&, int)> visit = [&](const XmlElement& parent, const Style& s,
                                                                        int depth) {
    for (const auto& child : parent.children) {
      if (child->IsText()) {
        collect.Append(child->text, s);
        continue;
      }
      if (child->name == "tspan" || child->name == "a") {
        if (depth >= kMaxTextDepth) continue;
        const Style cs = ComputeStyle(*child, s);
        if (!cs.display) continue;
        double x = lines.back().x, y = lines.back().y, dd = 0;
        const bool hasX = FirstCoordinate(*child, "x", &x, &perGlyph);
        const bool hasY = FirstCoordinate(*child, "y", &y, &perGlyph);
        if (FirstCoordinate(*child, "dx", &dd, &perGlyph)) x += dd;
        if (FirstCoordinate(*child, "dy", &dd, &perGlyph)) y += dd;
        if (hasX || hasY || x != lines.back().x || y != lines.back().y) {
          Line next;
          next.x = x;
          next.y = y;
          next.style = cs;
          const std::string* wrap = child->Attribute("zel:wrap");
          next.soft = wrap && *wrap == "soft";
          lines.push_back(next);
        }
        visit(*child, cs, depth + 1);
      } else if (child->name == "textPath") {
        Note("text on a path left out", *child);
      } else if (!child->name.empty() && child->name != "title" && child->name != "desc") {
        Note("element <" + child->name + "> in a text left out", *child);
      }
    }
  };
  visit(e, style, 0);
  if (perGlyph) Note("positions of single characters dropped", e);

  // Trailing spaces go; empty lines make no text.
  std::vector<Line> kept;
  for (Line& l : lines) {
    l.style.fontFamily = KnownFamily(l.style.fontFamily, e);
    if (!l.style.preserveSpace) {
      while (!l.text.empty() && l.text.back() == ' ') l.text.pop_back();
    }
    if (l.mixed) Note("text with several styles drawn in the style of its first run", e);
    if (!l.text.empty()) kept.push_back(std::move(l));
  }

  if (const std::string* box = e.Attribute("zel:box")) {
    if (auto shape = ParagraphShape(*box, kept, m)) {
      shape->groupId = group;
      Accept(std::move(shape), e);
    }
    return;
  }
  const double scaleY = std::hypot(m.c, m.d);
  const double angle = std::atan2(-m.b, m.a) * kRadToDeg;
  for (size_t i = 0; i < kept.size();) {
    // Lines below one another with the same start and look join the first
    // when they are as far apart as the program puts lines; otherwise each
    // stays where the file puts it.
    double step = 0;
    {
      TextContent probe;
      probe.faceName = Utf16FromUtf8(kept[i].style.fontFamily);
      probe.size = float(std::clamp(kept[i].style.fontSize * scaleY, 1.0, kMaxCoordinate));
      probe.styleBits = (kept[i].style.bold ? kTextBold : 0) | (kept[i].style.italic ? kTextItalic : 0);
      if (std::shared_ptr<Font> font = TextFont(probe)) step = font->Measure(u"a").cy;
    }
    size_t j = i + 1;
    std::string joined = kept[i].text;
    // A whole number of steps apart: the lines between were empty.
    const auto stepsTo = [&](size_t k) {
      const double dy = (kept[k].y - kept[k - 1].y) * scaleY;
      const double n = step > 0 ? std::round(dy / step) : 0;
      return n >= 1 && n <= 100 && std::fabs(dy - n * step) <= 0.05 * step + 0.5 ? int(n) : 0;
    };
    while (j < kept.size() && kept[j].x == kept[j - 1].x && SameLook(kept[j].style, kept[i].style) && stepsTo(j) > 0) {
      for (int n = stepsTo(j); n > 0; --n) joined += "\r\n";
      joined += kept[j].text;
      ++j;
    }
    const Line& line = kept[i];
    const Style& s = line.style;
    i = j;

    const double alpha = s.inheritedOpacity * s.opacity;
    const bool fill = !s.fill.none && s.fillOpacity * alpha > 0;
    const bool stroke = !s.stroke.none && s.strokeOpacity * alpha > 0;
    if (!fill && !stroke) continue;  // invisible
    if (!fill) Note("outlined text drawn filled", e);
    const double size = s.fontSize * scaleY;
    if (!(size >= 1.0 && size <= kMaxCoordinate)) {
      Note("text too small or too large left out", e);
      continue;
    }
    auto shape = std::make_unique<Shape>(KindText);
    TextContent& t = *shape->text();
    t.text = Utf16FromUtf8(joined);
    t.faceName = Utf16FromUtf8(s.fontFamily);
    t.size = float(size);
    t.styleBits = (s.bold ? kTextBold : 0) | (s.italic ? kTextItalic : 0) | (s.underline ? kTextUnderline : 0);
    t.angle = float(angle < 0 ? angle + 360.0 : angle);
    t.alignment = Alignment(s.anchor);
    t.textType = kTextArtistic;
    shape->fillColor = fill ? OverWhite(s.Resolve(s.fill), s.fillOpacity * alpha)
                            : OverWhite(s.Resolve(s.stroke), s.strokeOpacity * alpha);

    // The program's text hangs from its anchor at the top of the block;
    // the file's stands on the baseline, at the start, middle or end.
    double ascent = 0, blockWidth = 0;
    if (std::shared_ptr<Font> font = TextFont(t)) {
      ascent = font->ascent();
      blockWidth = TextBlockExtent(t, *font).cx;
    }
    const double shift = t.alignment == kAlignCenter ? blockWidth / 2 : t.alignment == kAlignRight ? blockWidth : 0;
    const double a = t.angle / kRadToDeg;
    const PointD along{std::cos(a), -std::sin(a)}, down{std::sin(a), std::cos(a)};
    const PointD p = m.Apply(line.x, line.y);
    const double ax = p.x - shift * along.x - ascent * down.x, ay = p.y - shift * along.y - ascent * down.y;
    if (!(std::fabs(ax) <= kMaxCoordinate && std::fabs(ay) <= kMaxCoordinate)) {
      Note("shape far outside the page left out", e);
      continue;
    }
    t.anchor = PointF{float(ax), float(ay)};
    t.corner = t.anchor;
    shape->groupId = group;
    if (!Accept(std::move(shape), e)) return;
  }
}

}  // namespace zel::svg
