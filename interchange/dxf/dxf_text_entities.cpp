// TEXT, ATTRIB and MTEXT entities as the program's text objects. A DXF text
// height is the height of capitals; a text object's size is the em height,
// 1.388 times as much.
#include <cmath>

#include "interchange/dxf/dxf_reader_p.h"
#include "interchange/dxf/dxf_text_codes.h"
#include "model/text_layout.h"

namespace zel {

namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr double kCapToEm = 1.388;

// Whole degrees in -180 ... 180.
float TextAngle(double degrees) {
  // NaN and infinities give 0 before they can reach lround.
  if (!std::isfinite(degrees)) return 0.0f;
  // fmod keeps the sign, and rounding can reach 360 (359.6 gives 360), so the % 360 folds it back
  // to 0.
  long d = std::lround(std::fmod(degrees, 360.0)) % 360;
  // Folding gives 270 as -90 and -190 as 170; exactly 180 and -180 stay as they are.
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return float(d);
}

// Moves a point by (dx along the baseline, dy down across it) of a text
// turned by `degrees` counter-clockwise on the page.
PointF Offset(PointF p, double dx, double dy, double degrees) {
  // Page y grows downward, so a step along a baseline turned 90 degrees decreases y; for 90
  // degrees the point moves by (dy, -dx).
  const double a = degrees * kPiD / 180.0, c = std::cos(a), s = std::sin(a);
  return {float(p.x + dx * c + dy * s), float(p.y - dx * s + dy * c)};
}

bool Placeable(PointF p, double size) {
  // NaN fails every comparison, so a non-finite anchor or size is rejected too; the size may be at
  // most a hundredth of the bound.
  return std::fabs(p.x) <= kModelBound && std::fabs(p.y) <= kModelBound && size <= kModelBound / 100.0;
}

}  // namespace

// Reads one TEXT or ATTRIB entity into an artistic text shape. It turns the DXF justification
// point into the shape's anchor, which is the point ascent above the baseline moved back by the
// justified width, and then hands the shape to AddShape.
void DxfReader::ConvertText(DxfRange e, const DxfPlacement& at) {
  // ATTRIB differs in two ways: the invisibility bit in group 70 applies, and the vertical
  // justification comes from group 74 instead of 73.
  const bool attrib = e.begin->value == "ATTRIB";
  const DxfGroup* string = FindGroup(e, 1);
  if (!string) return Note("TEXT without its string", e.begin);
  int flags = 0;
  if (attrib && ReadInt(e, 70, &flags) && (flags & 1)) return;  // an invisible attribute
  DxfPoint first, second;
  if (!ReadReal(e, 10, &first.x) || !ReadReal(e, 20, &first.y)) return Note("TEXT without its position", e.begin);
  // The second point is optional and is used only as the justification point, never as a
  // direction.
  const bool hasSecond = ReadReal(e, 11, &second.x) && ReadReal(e, 21, &second.y);
  // The default is textSize_ when it is positive, otherwise 2.5; group 40 supplies the actual
  // height.
  double height = textSize_ > 0.0 ? textSize_ : 2.5, rotation = 0.0;
  ReadReal(e, 40, &height);
  ReadReal(e, 50, &rotation);
  int h = 0, v = 0;
  ReadInt(e, 72, &h);
  ReadInt(e, attrib ? 74 : 73, &v);
  const DxfGroup* styleName = FindGroup(e, 7);

  auto shape = std::make_unique<Shape>(KindText);
  TextContent* t = shape->text();
  bool underline = false;
  t->text = ResolvePercentCodes(Text(string->value), &underline);
  // A string that resolves to nothing gives no shape and no note.
  if (t->text.empty()) return;
  if (underline) t->styleBits |= kTextUnderline;
  // The face comes from group 7, else from the reader's current textStyle_, else from "Standard".
  t->faceName = FaceOfStyle(styleName ? styleName->value : (textStyle_.empty() ? "Standard" : textStyle_));
  // A negative height counts by its magnitude; with a height of 2.5 at ScaleY 1 the size is 2.5 *
  // 1.388 = 3.47, and never less than 1.
  const double cap = std::fabs(height) * at.ScaleY();
  t->size = float(std::max(1.0, cap * kCapToEm));
  t->angle = TextAngle(rotation + at.AngleOfX());
  t->textType = kTextArtistic;
  // Codes 1 and 4 centre, 2 aligns right, and 0, 3, 5 or any other value aligns left.
  t->alignment = h == 1 || h == 4 ? kAlignCenter : h == 2 ? kAlignRight : kAlignLeft;
  shape->fillColor = StyleOf(e, at).color;

  // Aligned and fitted texts (3, 5) start at their first point; the others
  // hang from their alignment point when one is set.
  const bool aligned = (h != 0 && h != 3 && h != 5) || v != 0;
  // For example, h 3 with v 0 uses the first point, while h 0 with v 2 uses the second point when
  // both its coordinates parsed and the first otherwise.
  const PointF base = at.Map(aligned && hasSecond ? second : first);
  if (!Placeable(base, cap)) return Note("shape beyond the model bounds dropped", e.begin);
  std::shared_ptr<Font> font = TextFont(*t);
  // Without a font the width is 0 and the ascent and cell height fall back to the size, so only
  // the vertical shift remains.
  const double w = font ? TextBlockExtent(*t, *font).cx : 0.0;
  const double ascent = font ? font->ascent() : t->size;
  const double cell = font ? font->height() : t->size;
  // A width of 20 shifts a centred text by -10 along the baseline and a right-aligned one by -20.
  double dx = h == 1 || h == 4 ? -w / 2 : h == 2 ? -w : 0.0;
  double dy = -ascent;                       // baseline
  if (v == 1) dy = -cell;                    // bottom
  // Code 4 with no vertical code is also centred vertically; with ascent 8 and cap 6, dy = -8 + 3
  // = -5.
  if (v == 2 || (h == 4 && v == 0)) dy = -ascent + cap / 2;  // middle
  if (v == 3) dy = -ascent + cap;            // top
  t->anchor = Offset(base, dx, dy, t->angle);
  AddShape(std::move(shape), e.begin);
}

// Reads one MTEXT entity in a single pass over its groups. The group 3 pieces are joined in order
// and the last group 1 is appended after them. Formatting comes from ParseMText. The attachment
// point (1..9) picks alignment and how far the anchor moves from the insertion point.
void DxfReader::ConvertMText(DxfRange e, const DxfPlacement& at) {
  std::string raw;
  const DxfGroup* last = nullptr;
  DxfPoint insert;
  bool hasInsert = false, hasX = false, hasY = false;
  DxfPoint direction;
  double height = textSize_ > 0.0 ? textSize_ : 2.5, width = 0.0, rotation = 0.0;
  int attachment = 1;
  std::string_view style;
  // Starting at begin + 1 skips the entity's type group.
  for (const DxfGroup* g = e.begin + 1; g != e.end; ++g) {
    switch (g->code) {
      case 3: raw.append(g->value); break;
      case 1: last = g; break;
      case 7: style = g->value; break;
      case 10: hasInsert = ParseReal(g->value, &insert.x); break;
      case 20: ParseReal(g->value, &insert.y); break;
      case 11: hasX = ParseReal(g->value, &direction.x); break;
      case 21: hasY = ParseReal(g->value, &direction.y); break;
      case 40: ParseReal(g->value, &height); break;
      case 41: ParseReal(g->value, &width); break;
      case 50:
        // Of a rotation and a direction vector, whichever comes later in the entity wins: a later
        // 11/21 pair sets the flags again.
        if (ParseReal(g->value, &rotation)) hasX = hasY = false;
        break;
      case 71: ParseInt(g->value, &attachment); break;
      default: break;
    }
  }
  if (!last && raw.empty()) return Note("MTEXT without its string", e.begin);
  if (!hasInsert) return Note("MTEXT without its position", e.begin);
  if (last) raw.append(last->value);
  // A zero vector is ignored; a direction of (0, 1) gives a rotation of 90.
  if (hasX && hasY && (direction.x != 0.0 || direction.y != 0.0)) {
    rotation = std::atan2(direction.y, direction.x) * 180.0 / kPiD;
  }
  const MTextContent content = ParseMText(Text(raw));
  if (content.text.empty()) return;

  auto shape = std::make_unique<Shape>(KindText);
  TextContent* t = shape->text();
  t->text = content.text;
  // Unlike TEXT, there is no fallback to textStyle_: an inline face wins, then group 7, then
  // "Standard".
  t->faceName = !content.face.empty() ? content.face : FaceOfStyle(style.empty() ? "Standard" : style);
  if (content.bold) t->styleBits |= kTextBold;
  if (content.italic) t->styleBits |= kTextItalic;
  if (content.underline) t->styleBits |= kTextUnderline;
  const double cap = std::fabs(height) * at.ScaleY();
  t->size = float(std::max(1.0, cap * kCapToEm));
  // For attachment 5 the column is 1 (centre) and the row is 1 (middle); outside 1..9 the row is
  // the bottom one, and a column such as -1 for attachment 0 counts as left.
  const int column = (attachment - 1) % 3;  // 0 left, 1 centre, 2 right
  const int row = attachment >= 1 && attachment <= 9 ? (attachment - 1) / 3 : 2;
  t->alignment = column == 1 ? kAlignCenter : column == 2 ? kAlignRight : kAlignLeft;
  shape->fillColor = StyleOf(e, at).color;
  // The box width is scaled by the length of (m[0], m[1]) of the placement.
  const double boxWidth = width * std::hypot(at.m[0], at.m[1]);
  // A missing, zero, negative or NaN width makes artistic text, which keeps the rotation; a
  // paragraph always gets angle 0.
  const bool paragraph = boxWidth >= 1e-8;
  t->textType = paragraph ? kTextParagraph : kTextArtistic;
  t->angle = paragraph ? 0.0f : TextAngle(rotation + at.AngleOfX());

  const PointF base = at.Map(insert);
  // Written as !(x <= bound) so that a NaN box width is dropped as well.
  if (!Placeable(base, cap) || !(boxWidth <= kModelBound)) return Note("shape beyond the model bounds dropped", e.begin);
  std::shared_ptr<Font> font = TextFont(*t);
  double w = 0.0, h = 0.0;
  if (font && paragraph) {
    int lines = 0;
    // Each WrappedTextLine call moves pos past one wrapped line, so the loop counts lines; an
    // empty result still counts as one line of height.
    for (size_t pos = 0; pos < t->text.size(); ++lines) {
      WrappedTextLine(t->text, &pos, *font, int(boxWidth));
    }
    h = double(std::max(lines, 1)) * font->height();
    w = boxWidth;
  } else if (font) {
    const TextExtent block = TextBlockExtent(*t, *font);
    w = block.cx;
    h = block.cy;
  }
  // Row 0 hangs from the top; with h 30, attachment 8 shifts by dy -30 and dx -w/2.
  const double dy = row == 0 ? 0.0 : row == 1 ? -h / 2 : -h;
  const double dx = column == 1 ? -w / 2 : column == 2 ? -w : 0.0;
  t->anchor = Offset(base, dx, dy, t->angle);
  // The corner is unrotated, which holds because paragraphs have angle 0.
  if (paragraph) t->corner = {float(t->anchor.x + boxWidth), float(t->anchor.y + h)};
  AddShape(std::move(shape), e.begin);
}

}  // namespace zel
