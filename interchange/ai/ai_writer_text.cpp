// Text objects: point text for artistic text, area text in its box for
// paragraph text, each line a run placed by its alignment offset, and the
// underline as filled bands after the object.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "docformat/font_names.h"
#include "interchange/ai/ai_format.h"
#include "interchange/ai/ai_writer_p.h"
#include "model/text_layout.h"

namespace zel::ai {

namespace {

// Offset stays 0 until SetOffsets fills it from width and the geometry's reference; shown and
// extra go into one run string.
struct RunLine {
  std::u16string_view shown;  // the characters measured and underlined
  std::u16string extra;       // spaces kept at a wrap inside the text
  bool breakAfter = false;    // a line break of the text follows
  double width = 0.0;         // measured width, mm/10
  double offset = 0.0;        // alignment offset, points
};

struct TextGeometry {
  double c = 1.0, s = 0.0;   // cosine and sine of the angle
  PointF anchor;             // frame point
  double size = 0.0;         // points
  double leading = 0.0;      // points
  double reference = 0.0;    // the width lines align in, mm/10
  std::vector<RunLine> lines;
};

// One RunLine per line, each but the last followed by a break; with no font every width, and so
// every offset and underline length, is 0.
std::vector<RunLine> ArtisticLines(const TextContent& t, const Font* font) {
  std::vector<RunLine> lines;
  size_t pos = 0;
  const int count = TextLineCount(t.text);
  for (int i = 0; i < count; ++i) {
    RunLine line;
    line.shown = TextLine(t.text, &pos);
    line.breakAfter = i + 1 < count;
    line.width = font ? font->Measure(line.shown).cx : 0;
    lines.push_back(line);
  }
  return lines;
}

// Each WrappedTextLine call moves pos past one line and whatever the wrap passed over; without a
// font no lines are made, so only the closing runs are written.
std::vector<RunLine> ParagraphLines(const TextContent& t, const Font* font) {
  std::vector<RunLine> lines;
  if (!font) return lines;
  const std::u16string_view text = t.text;
  const int boxWidth = std::abs(ParagraphBoxWidth(t));
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    RunLine line;
    line.shown = WrappedTextLine(text, &pos, *font, boxWidth);
    // What the wrap passed over: spaces, then perhaps the line break.
    std::u16string_view skipped = text.substr(start + line.shown.size(), pos - start - line.shown.size());
    // A wrap ending at "\r\n" marks a break and drops the spaces before it; otherwise they stay in
    // extra, e.g. "ab  cd" wrapped after "ab" gives extra "  ".
    if (skipped.size() >= 2 && skipped.substr(skipped.size() - 2) == u"\r\n") {
      line.breakAfter = true;
    } else {
      line.extra.assign(skipped.begin(), skipped.end());
    }
    line.width = font->Measure(line.shown).cx;
    lines.push_back(std::move(line));
  }
  return lines;
}

// Td moves are relative: offsets 10 then 4 with leading 14.5 make the second line write -6 across
// and -14.5 as its vertical move; the first line moves only for a nonzero offset.
void WriteRuns(LineSink& out, const TextGeometry& g) {
  double previous = 0.0;
  for (size_t i = 0; i < g.lines.size(); ++i) {
    const RunLine& line = g.lines[i];
    std::string td;
    if (i == 0) {
      if (std::fabs(line.offset) >= 1e-8) {
        AppendAiFixed(td, line.offset, 4);
        td += " 0 Td";
      }
    } else {
      AppendAiFixed(td, line.offset - previous, 4);
      td += " -";
      AppendAiFixed(td, g.leading, 1);
      td += " Td";
    }
    if (!td.empty()) out.Line(td);
    previous = line.offset;
    std::string run = "(";
    AppendAiString(run, line.shown);
    AppendAiString(run, line.extra);
    run += line.breakAfter ? "\\r) Tx" : ") Tx";
    out.Line(run);
  }
  // These two lines end every object, so one without lines writes only them.
  out.Line("(\\r) TX");
  out.Line("TO");
}

// One filled band from a to b (frame points), `half` points to each side
// along the unit normal n.
void WriteBand(LineSink& out, PointF a, PointF b, PointF n, double half, ColorRef color) {
  const auto shift = [&](PointF p, double f) {
    return PointF{float(p.x + f * n.x), float(p.y + f * n.y)};
  };
  out.Line("1 XR");
  out.Line("0 O");
  std::string colour;
  AppendAiColor(colour, color);
  out.Line(colour + " Xa");
  out.Point(shift(a, -half), " m");
  out.Point(shift(b, -half), " L");
  out.Point(shift(b, half), " L");
  out.Point(shift(a, half), " L");
  out.Point(shift(a, -half), " L");
  out.Line("f");
}

// At angle 0, down is (0, 1) and along is (1, 0); line i's band lies (i + 1) leadings below the
// anchor, spaced like the Td moves.
void WriteArtisticUnderline(LineSink& out, const TextGeometry& g, ColorRef color) {
  const PointF down{float(g.s), float(g.c)};
  const PointF along{float(g.c), float(-g.s)};
  const bool compound = g.lines.size() > 1;
  if (compound) out.Line("*u");
  for (size_t i = 0; i < g.lines.size(); ++i) {
    const RunLine& line = g.lines[i];
    const double step = double(i + 1) * g.leading;
    const PointF base{float(g.anchor.x + step * down.x), float(g.anchor.y + step * down.y)};
    const double x0 = line.offset, x1 = line.offset + line.width * kAiPointsPerUnit;
    const PointF a{float(base.x + x0 * along.x), float(base.y + x0 * along.y)};
    const PointF b{float(base.x + x1 * along.x), float(base.y + x1 * along.y)};
    // A half-thickness of size/16 gives 12-point text a band 1.5 points thick, running from the
    // line's offset for its width in points.
    WriteBand(out, a, b, down, g.size / 16, color);
  }
  if (compound) out.Line("*U");
}

void WriteParagraphUnderline(LineSink& out, const TextGeometry& g, float left, float top, float bottom,
                             ColorRef color) {
  // Nothing, not even the group, is written when there are no lines or the first baseline lies
  // more than 1 point below the box; a later line past that limit ends the bands.
  if (g.lines.empty() || top + g.leading > bottom + 1) return;
  out.Line("*u");
  for (size_t i = 0; i < g.lines.size(); ++i) {
    const double baseline = top + double(i + 1) * g.leading;
    if (baseline > bottom + 1) break;
    const RunLine& line = g.lines[i];
    const PointF a{float(left + line.offset), float(baseline)};
    const PointF b{float(left + line.offset + line.width * kAiPointsPerUnit), float(baseline)};
    WriteBand(out, a, b, PointF{0, 1}, g.size / 16, color);
  }
  out.Line("*U");
}

void SetOffsets(TextGeometry& g, int alignment) {
  for (RunLine& line : g.lines) {
    // spare is the room beside the line in points: reference 1000 and width 600 leave 400 ×
    // kAiPointsPerUnit, half of it for centred text and all of it for right.
    const double spare = (g.reference - line.width) * kAiPointsPerUnit;
    line.offset = alignment == kAlignCenter ? spare / 2 : alignment == kAlignRight ? spare : 0.0;
  }
}

// Each value is followed by a space, so callers append the operator directly.
std::string Numbers(std::initializer_list<double> values) {
  std::string s;
  for (double v : values) {
    AppendAiNumber(s, v);
    s += ' ';
  }
  return s;
}

}  // namespace

// shape.text() must be set; the font may be missing, which leaves widths at 0 or, for paragraph
// text, no lines at all.
void WriteTextObject(LineSink& out, const Shape& shape, const PageFrame& frame) {
  const TextContent& t = *shape.text();
  const std::shared_ptr<Font> font = TextFont(t);
  TextGeometry g;
  const double radians = NormalizeTextAngle(t.angle) * kDegToRad;
  g.c = std::cos(radians);
  g.s = std::sin(radians);
  g.anchor = frame.Map(t.anchor);
  g.size = double(t.size * kAiPointsPerUnit);
  // Size 12 gives round(2.4 × 12) = 29, so 14.5; size 10.4 rounds to 10 first, giving 12.
  g.leading = RoundToInt(2.4 * RoundToInt(g.size)) / 2.0;
  const int alignment = t.alignment == kAlignCenter || t.alignment == kAlignRight ? t.alignment : kAlignLeft;
  // The baseline origin of the first line.
  const double x = g.anchor.x + g.size * g.s;
  const double y = g.anchor.y + g.size * g.c;

  float left = 0, top = 0, bottom = 0;
  if (t.paragraph()) {
    g.lines = ParagraphLines(t, font.get());
    // reference uses the unmapped points, in the same units as the measured widths.
    g.reference = std::fabs(double(t.corner.x) - t.anchor.x);
    const PointF corner = frame.Map(t.corner);
    left = g.anchor.x;
    top = g.anchor.y;
    bottom = corner.y;
    out.Line("1 To");
    out.Line(Numbers({g.c, g.s, -g.s, g.c, left, -top}) + "0 Tp");
    out.Line("0 w");
    out.Line("0 XR");
    const PointF box[5] = {{left, top}, {corner.x, top}, {corner.x, bottom}, {left, bottom}, {left, top}};
    for (int i = 0; i < 5; ++i) {
      std::string line;
      AppendAiFixed(line, box[i].x, 4);
      line += ' ';
      AppendAiFixed(line, -box[i].y, 4);
      line += i == 0 ? " m" : " L";
      out.Line(line);
    }
    out.Line("n");
    out.Line("TP");
    std::string td = "0 ";
    // The move from the box top to the first baseline is −size × c, e.g. −12 for 12-point text at
    // angle 0.
    AppendAiFixed(td, top - y, 4);
    out.Line(td + " Td");
  } else {
    g.lines = ArtisticLines(t, font.get());
    for (const RunLine& line : g.lines) g.reference = std::max(g.reference, line.width);
    const double block = g.reference * kAiPointsPerUnit;
    // The Tp origin sits at the middle or right end of the widest line, and the −d move returns
    // the pen to the block's left edge; a 40-point widest line centred gives d = 20.
    const double d = alignment == kAlignCenter ? block / 2 : alignment == kAlignRight ? block : 0.0;
    out.Line("0 To");
    out.Line(Numbers({g.c, g.s, -g.s, g.c, x + d * g.c, -(y - d * g.s)}) + "0 Tp");
    out.Line("TP");
    if (d > 0) {
      std::string td;
      AppendAiFixed(td, -d, 3);
      out.Line(td + " 0 Td");
    }
  }
  // Only here is reference known for both kinds of text.
  SetOffsets(g, alignment);

  std::string colour;
  AppendAiColor(colour, shape.fillColor);
  out.Line(colour + " Xa");
  out.Line("0 Tr");
  const std::string fontName = AiFontName(t.faceName, t.styleBits);
  std::string fontLine = "/_" + fontName + " ";
  AppendAiNumber(fontLine, g.size);
  out.Line(fontLine + " Tf");
  std::string upper = fontName;
  // Upper-cased so the Tahoma check ignores case.
  for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  if ((t.styleBits & kTextItalic) && upper.find("TAHOMA") != std::string::npos) out.Line("%!!OV italic");
  if (t.styleBits & kTextUnderline) out.Line("%!!OV underline");
  out.Line(alignment == kAlignCenter ? "1 Ta" : alignment == kAlignRight ? "2 Ta" : "0 Ta");
  WriteRuns(out, g);

  // The bands follow the finished text object as separate paths in its fill colour.
  if (t.styleBits & kTextUnderline) {
    if (t.paragraph()) {
      WriteParagraphUnderline(out, g, left, top, bottom, shape.fillColor);
    } else {
      WriteArtisticUnderline(out, g, shape.fillColor);
    }
  }
}

}  // namespace zel::ai
