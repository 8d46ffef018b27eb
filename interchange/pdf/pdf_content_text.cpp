// Text: each shown run becomes a text shape in the installed face its font
// names, at the run's origin, size, angle and colour; the text position
// then moves by the font's own widths, so later runs start where the file
// puts them.
#include <algorithm>
#include <cmath>

#include "interchange/pdf/pdf_content_p.h"
#include "interchange/pdf/pdf_limits.h"
#include "model/shape.h"
#include "model/text_layout.h"
#include "platform/font.h"

namespace zel::pdf {

namespace {

constexpr double kRadToDeg = 57.29577951308232;

// The width of text in our own face, in points at the given size.
double MeasuredWidth(const std::u16string& text, const PdfFont& font, double size) {
  TextContent t;
  t.text = text;
  t.faceName = font.face;
  t.styleBits = font.style;
  t.size = float(size * kPointsToModel);
  const std::shared_ptr<Font> face = TextFont(t);
  return face ? face->Measure(text).cx / kPointsToModel : 0.0;
}

}  // namespace

void Interpreter::SetFont(const std::string& name, double size) {
  gs_.fontSize = std::clamp(size, -1e6, 1e6);
  QPDFObjectHandle font = Resource("/Font", name);
  if (!font.isDictionary()) {
    Note("missing font");
    gs_.font = std::make_shared<PdfFont>();
    return;
  }
  const QPDFObjGen id = font.getObjGen();
  if (id.isIndirect()) {
    auto& cached = fonts_[id];
    if (!cached) cached = std::make_shared<PdfFont>(ReadFont(doc_, font));
    gs_.font = cached;
  } else {
    gs_.font = std::make_shared<PdfFont>(ReadFont(doc_, font));
  }
}

void Interpreter::ShowArray(const Operand& array) {
  std::string bytes;
  std::vector<std::pair<size_t, double>> gaps;  // before byte index, in thousandths of the size
  for (const Operand& item : array.items) {
    if (item.kind == Operand::kString) bytes += item.text;
    else if (item.IsNumber()) gaps.emplace_back(bytes.size(), item.number);
  }
  Show(bytes, gaps);
}

void Interpreter::Show(const std::string& bytes, const std::vector<std::pair<size_t, double>>& gaps) {
  if (!gs_.font) gs_.font = std::make_shared<PdfFont>();
  const PdfFont& font = *gs_.font;
  const std::vector<uint32_t> codes = font.Codes(bytes);
  const size_t step = font.twoByte ? 2 : 1;
  const double size = gs_.fontSize;
  const double th = gs_.hscale;
  if (gs_.render == 3) Note("invisible text left out");
  if (gs_.render == 7) Note("text used as a clip left out");
  if (gs_.render >= 4 && gs_.render <= 6) Note("text used as a clip drawn without clipping");
  const bool visible = gs_.render != 3 && gs_.render != 7;
  if (visible && !font.unicodeKnown && !codes.empty()) Note("text of a font without character codes left out");

  // The run is cut where the file leaves a gap wider than a few spaces, so
  // that each piece starts where the file puts it.
  const double spaceWidth = [&] {
    const double w = font.Advance(32);
    return w > 0 ? w : 0.25;
  }();
  std::u16string text;
  double advance = 0;      // text space, before horizontal scaling
  double pieceStart = 0;
  size_t g = 0;
  bool measured = false;
  const auto flush = [&] {
    if (!text.empty() && visible && font.unicodeKnown) {
      if (measured) {
        // Without widths in the file the piece ends where our face ends it.
        advance = pieceStart + MeasuredWidth(text, font, std::min(std::fabs(size), kMaxTextPoints));
      }
      EmitText(text, pieceStart, advance);
    }
    text.clear();
  };
  for (size_t k = 0; k < codes.size(); ++k) {
    for (; g < gaps.size() && gaps[g].first <= k * step; ++g) {
      const double shift = -gaps[g].second / 1000.0;
      advance += shift * size;
      if (shift > spaceWidth * 2.5 || shift < -spaceWidth) {
        flush();
      } else if (shift > spaceWidth * 0.6 && !text.empty() && text.back() != u' ') {
        text += u' ';  // a gap as wide as a space stands for one
      }
    }
    if (text.empty()) pieceStart = advance;
    const uint32_t code = codes[k];
    for (char16_t c : font.Text(code))
      if (c >= 32 && c != 0xFFFF) text += c;
    double w = font.Advance(code);
    if (w < 0) {
      measured = true;
      w = 0;
    }
    advance += w * size + gs_.charSpace + (step == 1 && code == 32 ? gs_.wordSpace : 0);
  }
  flush();
  for (; g < gaps.size(); ++g) advance -= gaps[g].second / 1000.0 * size;
  tm_ = Matrix{1, 0, 0, 1, advance * th, 0}.Then(tm_);
}

void Interpreter::EmitText(const std::u16string& text, double offset, double end) {
  const PdfFont& font = *gs_.font;
  const Matrix run = tm_.Then(gs_.ctm);
  const PointF origin = Matrix{1, 0, 0, 1, offset * gs_.hscale, gs_.rise}.Then(run).Apply(0, 0);
  if (!(std::fabs(origin.x) <= kMaxCoordinatePoints && std::fabs(origin.y) <= kMaxCoordinatePoints)) {
    Note("shape beyond the coordinate range dropped");
    return;
  }
  if (gs_.clipped) {
    const Rect& c = gs_.clip;
    if (origin.x < c.x0 - 0.5 || origin.x > c.x1 + 0.5 || origin.y < c.y0 - 0.5 || origin.y > c.y1 + 0.5) return;
  }
  double points = std::fabs(gs_.fontSize) * std::hypot(run.c, run.d);
  if (font.type3) points *= std::fabs(font.fontMatrixD) * 1000.0;
  if (!(points <= kMaxTextPoints)) {
    Note("text size out of range, limited");
    points = kMaxTextPoints;
  }
  if (!(points > 0.01)) return;
  const double degrees = std::atan2(-run.b, run.a) * kRadToDeg;
  const int whole = NormalizeTextAngle(degrees);
  const bool strokeOnly = gs_.render == 1 || gs_.render == 5;
  const ColorRef color = strokeOnly ? gs_.stroke : gs_.fill;
  const PointF endPoint = Matrix{1, 0, 0, 1, end * gs_.hscale, gs_.rise}.Then(run).Apply(0, 0);
  // A run that goes on where the previous one ended, in the same face,
  // size and colour (a font switched for a few characters), joins it.
  if (lastText_ && drawing_.Count() > 0 && drawing_.GetShape(drawing_.Count() - 1) == lastText_) {
    TextContent& prev = *lastText_->text();
    const double gap = std::hypot(origin.x - lastEnd_.x, origin.y - lastEnd_.y);
    if (prev.faceName == font.face && prev.styleBits == font.style && std::fabs(prev.size - points) < 0.01 * points &&
        int(prev.angle) == whole && lastText_->fillColor == color && gap < 0.3 * points) {
      prev.text += text;
      lastEnd_ = endPoint;
      return;
    }
  }
  auto shape = std::make_unique<Shape>(KindText);
  TextContent& t = *shape->text();
  t.text = text;
  t.faceName = font.face;
  t.styleBits = font.style;
  t.size = float(points);
  // Output space has y down: a baseline going up the page turns
  // counter-clockwise.
  t.angle = float(whole);
  // The anchor sits one ascent of our face above the baseline.
  TextContent measuredText = t;
  measuredText.size = float(points * kPointsToModel);
  const std::shared_ptr<Font> face = TextFont(measuredText);
  const double ascent = face ? face->ascent() / kPointsToModel : points;
  const double a = whole / kRadToDeg;
  t.anchor = {float(origin.x - ascent * std::sin(a)), float(origin.y - ascent * std::cos(a))};
  if (strokeOnly) Note("outlined text drawn filled");
  shape->fillColor = color;
  if (gs_.fillAlpha < 1) Note("transparency approximated over white");
  if (std::fabs(gs_.hscale - 1) > 0.01) Note("horizontally scaled text drawn at its normal width");
  lastText_ = shape.get();
  lastEnd_ = endPoint;
  AddShape(std::move(shape));
}

}  // namespace zel::pdf
