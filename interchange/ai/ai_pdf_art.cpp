// PDF-based files: the first page's content is interpreted with the subset
// of PDF operators that drawing programs write for paths, colours and
// simple text (re, m l c v y h, cm, q Q, W n, rg RG g G k K, painting,
// BT Tf Td TD Tm T* Tj ' " TJ ET), form XObjects, pictures and fill
// opacity (laid over white); the rest is reported. Clipping, dashes and
// shadings have no place in the drawing.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "interchange/ai/ai_pdf_font.h"
#include "interchange/ai/ai_pdf_image.h"
#include "interchange/ai/ai_pdf_lexer.h"
#include "interchange/ai/ai_pdf_objects.h"
#include "interchange/ai/ai_reader_p.h"
#include "model/shape.h"
#include "model/text_layout.h"

namespace zel::ai {

namespace {

struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  PointF Apply(double x, double y) const { return {float(a * x + c * y + e), float(b * x + d * y + f)}; }
  // this first, then n.
  Matrix Then(const Matrix& n) const {
    return {a * n.a + b * n.c, a * n.b + b * n.d, c * n.a + d * n.c, c * n.b + d * n.d, e * n.a + f * n.c + n.e,
            e * n.b + f * n.d + n.f};
  }
};

struct GraphicsState {
  Matrix ctm;
  ColorRef fill = 0, stroke = 0;
  double lineWidth = 1;
  std::string font;
  double fontSize = 12;
  double leading = 0;
  int render = 0;
  double fillAlpha = 1, strokeAlpha = 1;
};

// A colour seen through the given opacity over a white page.
ColorRef OverWhite(ColorRef c, double alpha) {
  if (alpha >= 1) return c;
  const auto blend = [&](int v) { return int(v * alpha + (1 - alpha) * 255); };
  return MakeColor(blend(RedOf(c)), blend(GreenOf(c)), blend(BlueOf(c)));
}

class ContentReader {
 public:
  ContentReader(const PdfObjects& objects, Drawing& drawing, ImportReport& report)
      : objects_(objects), drawing_(drawing), report_(report) {}
  void Run(std::string_view content, std::string_view resources, const Matrix& ctm, int depth);
  int made = 0;

 private:
  void Operator(const std::string& op, std::vector<Operand>& args, std::string_view resources, int depth,
                Lexer& lexer);
  void Paint(bool fill, bool stroke, bool close);
  void ClosePath();
  void Show(const std::string& bytes);
  const FontInfo& Font(std::string_view resources, const std::string& name);
  PointF Map(double x, double y) const {
    const PointF p = gs_.ctm.Apply(x, y);
    return {p.x, -p.y};
  }
  void MoveTo(PointF p);
  // A picture filling the unit square of the current matrix.
  void AddImage(std::string_view dict, std::string_view data);
  void LineTo(PointF p);

  const PdfObjects& objects_;
  Drawing& drawing_;
  ImportReport& report_;
  GraphicsState gs_;
  std::vector<GraphicsState> saved_;
  std::vector<PointF> points_;
  std::vector<std::vector<PointF>> lists_;
  PointF start_;
  Matrix tm_, tlm_;
  std::map<std::string, FontInfo> fonts_;
  std::string_view fontResources_;
  uint64_t operators_ = 0;
};

void ContentReader::MoveTo(PointF p) {
  if (points_.size() >= 2) lists_.push_back(points_);
  points_.assign(2, p);
  start_ = p;
}

void ContentReader::AddImage(std::string_view dict, std::string_view data) {
  auto shape = std::make_unique<Shape>(KindImage);
  std::string why;
  if (!DecodePdfImage(dict, data, &shape->image()->dib, &why)) {
    report_.Note(why);
    return;
  }
  const PointF topLeft = Map(0, 1), bottomRight = Map(1, 0);
  shape->image()->placement = RectF{topLeft.x, bottomRight.x, topLeft.y, bottomRight.y};
  drawing_.Add(std::move(shape));
  ++made;
}

void ContentReader::LineTo(PointF p) {
  if (points_.empty()) {
    MoveTo(p);
    return;
  }
  PadPoints(points_);
  points_.push_back(points_.back());
  points_.push_back(p);
  points_.push_back(p);
}

void ContentReader::ClosePath() {
  if (points_.size() >= 2 && !PointsEqual(points_.back(), start_)) LineTo(start_);
}

void ContentReader::Paint(bool fill, bool stroke, bool close) {
  if (close) ClosePath();
  if (points_.size() >= 2) lists_.push_back(points_);
  points_.clear();
  if (!lists_.empty() && (fill || stroke)) {
    const double scale = std::sqrt(std::fabs(gs_.ctm.a * gs_.ctm.d - gs_.ctm.b * gs_.ctm.c));
    const double width = std::round(gs_.lineWidth * scale * 3.52777);
    if ((fill && gs_.fillAlpha < 1) || (stroke && gs_.strokeAlpha < 1)) {
      report_.Note("transparency approximated over white");
    }
    ai::Paint paint{fill, stroke, OverWhite(gs_.fill, gs_.fillAlpha), OverWhite(gs_.stroke, gs_.strokeAlpha),
                    width < 0 ? 0 : width > 10 ? 10 : int(width)};
    drawing_.Add(MakePathShape(lists_, paint));
    ++made;
  }
  lists_.clear();
}

const FontInfo& ContentReader::Font(std::string_view resources, const std::string& name) {
  const auto found = fonts_.find(name);
  if (found != fonts_.end()) return found->second;
  return fonts_[name] = ReadPdfFont(objects_, resources, name);
}

void ContentReader::Show(const std::string& bytes) {
  if (gs_.render == 3 || bytes.empty()) return;
  const FontInfo& font = Font(fontResources_, gs_.font);
  std::u16string text;
  const size_t step = font.twoByte ? 2 : 1;
  for (size_t k = 0; k + step <= bytes.size(); k += step) {
    const uint32_t code = step == 2 ? (uint32_t(uint8_t(bytes[k])) << 8) | uint8_t(bytes[k + 1]) : uint8_t(bytes[k]);
    const auto it = font.toUnicode.find(code);
    if (it != font.toUnicode.end()) {
      text += it->second;
    } else if (step == 1) {
      text += char16_t(code);
    } else {
      report_.Note("text of a composite font without a character map");
    }
  }
  if (text.empty()) return;
  const Matrix m = tm_.Then(gs_.ctm);
  double size = std::fabs(gs_.fontSize) * std::sqrt(m.c * m.c + m.d * m.d);
  if (!(size <= kMaxTextPoints)) {
    report_.Note("text size out of range, limited");
    size = kMaxTextPoints;
  }
  const double degrees = std::atan2(m.b, m.a) * 57.29578;
  auto shape = std::make_unique<Shape>(KindText);
  TextContent& t = *shape->text();
  t.text = text;
  t.faceName = font.face;
  t.styleBits = font.style;
  t.size = float(size);
  const int whole = NormalizeTextAngle(degrees);
  t.angle = float(whole);
  // The baseline goes where the file drew it: one ascent of the font below
  // the anchor, as the text is drawn here.
  TextContent measured = t;
  measured.size = float(size * 3.52777);
  const std::shared_ptr<zel::Font> face = TextFont(measured);
  const double ascent = face ? face->ascent() / 3.52777 : size;
  t.anchor = AnchorFromBaseline({float(m.e), float(-m.f)}, ascent, whole, kAlignLeft, 0);
  shape->fillColor = gs_.fill;
  drawing_.Add(std::move(shape));
  ++made;
  // Later runs of the same line start where this one ended.
  const double advance =
      WidestLine(text, font.face, std::min(std::fabs(gs_.fontSize), kMaxTextPoints), font.style) / 3.52777;
  tm_ = Matrix{1, 0, 0, 1, advance, 0}.Then(tm_);
}

void ContentReader::Run(std::string_view content, std::string_view resources, const Matrix& ctm, int depth) {
  const GraphicsState outer = gs_;
  const size_t outerSaved = saved_.size();
  gs_.ctm = ctm;
  Lexer lexer(content);
  std::vector<Operand> args;
  Operand o;
  std::string op;
  while (!lexer.AtEnd()) {
    if (lexer.Next(&o, &op)) {
      if (args.size() < 64) args.push_back(std::move(o));
      continue;
    }
    if (op.empty()) break;
    if (++operators_ > 20'000'000) {
      report_.Note("content too long; the rest is left out");
      break;
    }
    Operator(op, args, resources, depth, lexer);
    args.clear();
  }
  saved_.resize(outerSaved);
  gs_ = outer;
}

void ContentReader::Operator(const std::string& op, std::vector<Operand>& args, std::string_view resources, int depth,
                             Lexer& lexer) {
  const auto num = [&](size_t k) { return k < args.size() && args[k].kind == Operand::kNumber ? args[k].number : 0.0; };
  const auto numbers = [&](size_t n) {
    if (args.size() < n) return false;
    for (size_t k = args.size() - n; k < args.size(); ++k) {
      if (args[k].kind != Operand::kNumber) return false;
    }
    return true;
  };
  const auto colour = [&]() -> ColorRef {
    const size_t n = args.size();
    if (n == 1) return MakeColor(int(std::clamp(num(0), 0.0, 1.0) * 255), int(std::clamp(num(0), 0.0, 1.0) * 255),
                                 int(std::clamp(num(0), 0.0, 1.0) * 255));
    if (n == 3) {
      return MakeColor(int(std::clamp(num(0), 0.0, 1.0) * 255), int(std::clamp(num(1), 0.0, 1.0) * 255),
                       int(std::clamp(num(2), 0.0, 1.0) * 255));
    }
    if (n >= 4) return CmykToColor(num(0), num(1), num(2), num(3));
    return 0;
  };
  const size_t n = args.size();
  if (op == "m" && numbers(2)) {
    MoveTo(Map(num(n - 2), num(n - 1)));
  } else if (op == "l" && numbers(2)) {
    LineTo(Map(num(n - 2), num(n - 1)));
  } else if ((op == "c" && numbers(6)) || ((op == "v" || op == "y") && numbers(4))) {
    if (points_.empty()) return;
    PadPoints(points_);
    const PointF last = points_.back();
    if (op == "c") {
      points_.insert(points_.end(), {Map(num(0), num(1)), Map(num(2), num(3)), Map(num(4), num(5))});
    } else if (op == "v") {
      points_.insert(points_.end(), {last, Map(num(0), num(1)), Map(num(2), num(3))});
    } else {
      const PointF end = Map(num(2), num(3));
      points_.insert(points_.end(), {Map(num(0), num(1)), end, end});
    }
  } else if (op == "h") {
    ClosePath();
  } else if (op == "re" && numbers(4)) {
    const double x = num(0), y = num(1), w = num(2), h = num(3);
    MoveTo(Map(x, y));
    LineTo(Map(x + w, y));
    LineTo(Map(x + w, y + h));
    LineTo(Map(x, y + h));
    ClosePath();
  } else if (op == "f" || op == "F" || op == "f*") {
    Paint(true, false, true);
  } else if (op == "S") {
    Paint(false, true, false);
  } else if (op == "s") {
    Paint(false, true, true);
  } else if (op == "B" || op == "B*") {
    Paint(true, true, false);
  } else if (op == "b" || op == "b*") {
    Paint(true, true, true);
  } else if (op == "n") {
    Paint(false, false, false);
  } else if (op == "q") {
    if (saved_.size() < 256) saved_.push_back(gs_);
  } else if (op == "Q") {
    if (!saved_.empty()) {
      gs_ = saved_.back();
      saved_.pop_back();
    }
  } else if (op == "cm" && numbers(6)) {
    gs_.ctm = Matrix{num(0), num(1), num(2), num(3), num(4), num(5)}.Then(gs_.ctm);
  } else if (op == "w" && numbers(1)) {
    gs_.lineWidth = num(0);
  } else if (op == "rg" || op == "g" || op == "k" || op == "sc" || op == "scn") {
    if (numbers(n) && n > 0) gs_.fill = colour();
  } else if (op == "RG" || op == "G" || op == "K" || op == "SC" || op == "SCN") {
    if (numbers(n) && n > 0) gs_.stroke = colour();
  } else if (op == "BT") {
    tm_ = tlm_ = Matrix{};
  } else if (op == "Tf" && n >= 2 && args[0].kind == Operand::kName) {
    gs_.font = args[0].text;
    gs_.fontSize = num(1);
    fontResources_ = resources;
  } else if ((op == "Td" || op == "TD") && numbers(2)) {
    tlm_ = Matrix{1, 0, 0, 1, num(0), num(1)}.Then(tlm_);
    tm_ = tlm_;
    if (op == "TD") gs_.leading = -num(1);
  } else if (op == "Tm" && numbers(6)) {
    tlm_ = tm_ = Matrix{num(0), num(1), num(2), num(3), num(4), num(5)};
  } else if (op == "TL" && numbers(1)) {
    gs_.leading = num(0);
  } else if (op == "Tr" && numbers(1)) {
    gs_.render = num(0) == 3 ? 3 : 0;  // only invisible text matters here
  } else if (op == "T*" || op == "'" || op == "\"") {
    tlm_ = Matrix{1, 0, 0, 1, 0, -gs_.leading}.Then(tlm_);
    tm_ = tlm_;
    if (op != "T*" && n >= 1 && args.back().kind == Operand::kString) Show(args.back().text);
  } else if (op == "Tj" && n >= 1 && args.back().kind == Operand::kString) {
    Show(args.back().text);
  } else if (op == "TJ" && n >= 1 && args.back().kind == Operand::kArray) {
    std::string joined;
    for (const Operand& item : args.back().items) {
      if (item.kind == Operand::kString) joined += item.text;
      // A wide gap between two runs stands for a space.
      else if (item.number < -250 && !Font(resources, gs_.font).twoByte) joined += ' ';
    }
    Show(joined);
  } else if (op == "Do" && n >= 1 && args.back().kind == Operand::kName) {
    const std::string_view xobjects = objects_.Resolve(PdfObjects::Value(resources, "XObject"));
    const int ref = PdfObjects::Reference(PdfObjects::Value(xobjects, args.back().text));
    const std::string_view body = objects_.Body(ref);
    std::string content;
    if (PdfObjects::Value(body, "Subtype") == "/Image") {
      if (objects_.Stream(ref, &content, false)) AddImage(body, content);
    } else if (PdfObjects::Value(body, "Subtype") != "/Form") {
      report_.Note("PDF object drawn with Do not imported");
    } else if (depth < 8 && objects_.Stream(ref, &content)) {
      const std::vector<double> m = LineNumbers(PdfObjects::Value(body, "Matrix"));
      const Matrix form = m.size() == 6 ? Matrix{m[0], m[1], m[2], m[3], m[4], m[5]} : Matrix{};
      std::string_view inner = objects_.Resolve(PdfObjects::Value(body, "Resources"));
      if (inner.empty()) inner = resources;
      const auto points = points_;
      Run(content, inner, form.Then(gs_.ctm), depth + 1);
      points_ = points;
    }
  } else if (op == "BI") {
    // An inline picture: its data runs to "EI".
    const std::string_view rest = lexer.text().substr(lexer.pos());
    const size_t id = rest.find("ID");
    size_t ei = id == std::string_view::npos ? std::string_view::npos : rest.find("EI", id + 2);
    while (ei != std::string_view::npos && ei > 0 && !IsWhite(rest[ei - 1])) ei = rest.find("EI", ei + 2);
    if (id != std::string_view::npos && ei != std::string_view::npos) {
      size_t start = id + 2;
      if (start < rest.size() && IsWhite(rest[start])) ++start;
      size_t end = ei - 1;  // the white space before "EI"
      if (end > start && rest[end - 1] == '\r') --end;
      AddImage("<<" + std::string(rest.substr(0, id)) + ">>", rest.substr(start, end > start ? end - start : 0));
    } else {
      report_.Note("inline picture without its data");
    }
    lexer.Skip(ei == std::string_view::npos ? lexer.text().size() : lexer.pos() + ei + 2);
  } else if (op == "W" || op == "W*" || op == "ET" || op == "d" || op == "j" || op == "J" || op == "M" ||
             op == "i" || op == "ri" || op == "cs" || op == "CS" || op == "Tc" || op == "Tw" ||
             op == "Tz" || op == "Ts" || op == "BDC" || op == "BMC" || op == "EMC" || op == "MP" || op == "DP" ||
             op == "BX" || op == "EX" || op == "d0" || op == "d1") {
    // State that the drawing has no place for.
  } else if (op == "gs" && n >= 1 && args.back().kind == Operand::kName) {
    const std::string_view states = objects_.Resolve(PdfObjects::Value(resources, "ExtGState"));
    const std::string_view state = objects_.Resolve(PdfObjects::Value(states, args.back().text));
    double alpha = 1;
    if (LeadingNumber(PdfObjects::Value(state, "ca"), &alpha)) gs_.fillAlpha = std::clamp(alpha, 0.0, 1.0);
    if (LeadingNumber(PdfObjects::Value(state, "CA"), &alpha)) gs_.strokeAlpha = std::clamp(alpha, 0.0, 1.0);
  } else if (op == "sh") {
    report_.Note("PDF shading not imported");
  } else {
    report_.Note("PDF operator '" + op.substr(0, 16) + "' not interpreted");
  }
}

}  // namespace

bool ReadPdfArt(std::string_view file, Drawing& drawing, ImportReport& report, double* pageWidth,
                double* pageHeight) {
  const PdfObjects objects(file, report);
  const int page = objects.FirstPage();
  if (page == 0) return false;
  std::string_view body = objects.Body(page);
  // The media box and resources may be inherited from the page tree.
  std::string_view mediaBox = PdfObjects::Value(body, "MediaBox");
  std::string_view resources = objects.Resolve(PdfObjects::Value(body, "Resources"));
  std::string_view node = body;
  for (int up = 0; up < 16 && (mediaBox.empty() || resources.empty()); ++up) {
    node = objects.Resolve(PdfObjects::Value(node, "Parent"));
    if (node.empty()) break;
    if (mediaBox.empty()) mediaBox = PdfObjects::Value(node, "MediaBox");
    if (resources.empty()) resources = objects.Resolve(PdfObjects::Value(node, "Resources"));
  }
  std::vector<double> box = LineNumbers(objects.Resolve(mediaBox));
  if (box.size() != 4) box = {0, 0, 612, 792};
  *pageWidth = std::fabs(box[2] - box[0]);
  *pageHeight = std::fabs(box[3] - box[1]);
  if (*pageWidth < 1 || *pageHeight < 1 || *pageWidth > 1e5 || *pageHeight > 1e5) return false;

  // Page space with its origin at the box's lower-left corner, y up; the
  // shapes are then stored with y down from the top edge.
  ContentReader reader(objects, drawing, report);
  const Matrix start{1, 0, 0, 1, -std::min(box[0], box[2]), -std::min(box[1], box[3])};
  std::string contents(PdfObjects::Value(body, "Contents"));
  if (contents.empty()) return false;
  std::vector<int> streams;
  if (contents[0] == '[') {
    // "N G R" triples inside the array.
    const std::vector<double> n = LineNumbers(std::string_view(contents).substr(1));
    for (size_t k = 0; k + 1 < n.size(); k += 2) {
      if (n[k] >= 1 && n[k] < 1e9) streams.push_back(int(n[k]));
    }
  } else {
    streams.push_back(PdfObjects::Reference(contents));
  }
  std::string content;
  for (int ref : streams) {
    std::string part;
    if (objects.Stream(ref, &part)) content += part + "\n";
  }
  reader.Run(content, resources, start, 0);
  return reader.made > 0;
}

}  // namespace zel::ai
