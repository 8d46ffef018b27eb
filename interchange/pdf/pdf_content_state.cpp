// The graphics state operators and the dispatch of every operator; the
// entry point that runs a page.
#include <algorithm>
#include <cmath>

#include "interchange/pdf/pdf_content.h"
#include "interchange/pdf/pdf_content_p.h"
#include "interchange/pdf/pdf_limits.h"

namespace zel::pdf {

// The square root of the absolute determinant is the geometric mean of the two axis scales: 1 for
// any rotation, and sqrt(2*3) ≈ 2.45 for a scale of 2 by 3.
double Matrix::Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }

Interpreter::Interpreter(Document& doc, Drawing& drawing, int pageIndex)
    : doc_(doc), drawing_(drawing), pageIndex_(pageIndex) {
  gs_.fillSpace = gs_.strokeSpace = std::make_shared<Space>();
}

QPDFObjectHandle Interpreter::Resource(const char* category, const std::string& name) const {
  return Get(Get(resources_, category), ("/" + name).c_str());
}

// Runs one stream with its own matrix and resources, then puts back the outer graphics state,
// stack depth, resources and partial path, so a nested stream does not leak them into its caller.
void Interpreter::Run(const std::string& content, QPDFObjectHandle resources, const Matrix& ctm) {
  const GraphicsState outer = gs_;
  const size_t outerSaved = saved_.size();
  const QPDFObjectHandle outerResources = resources_;
  const auto outerLists = lists_;
  const auto outerPoints = points_;
  lists_.clear();
  points_.clear();
  gs_.ctm = ctm;
  resources_ = resources;
  try {
    ContentTokens tokens(content);
    Args args;
    std::string op;
    while (tokens.Next(&args, &op)) {
      // operators_ is not reset here, so the limit covers this stream together with the nested
      // Runs.
      if (++operators_ > kMaxOperators) {
        Note("content too long; the rest is left out");
        break;
      }
      Operator(op, args, tokens);
    }
  } catch (const std::exception& e) {
    // A read error ends only this stream; what was drawn before it stays.
    doc_.report().Note("content that does not read to its end", e.what());
  }
  // Graphics states that the stream pushed with q and left unpopped are discarded.
  saved_.resize(outerSaved);
  gs_ = outer;
  resources_ = outerResources;
  lists_ = outerLists;
  points_ = outerPoints;
}

void Interpreter::ExtGState(const std::string& name) {
  QPDFObjectHandle state = Resource("/ExtGState", name);
  if (!state.isDictionary()) return;
  double v = 0;
  // Each entry applies only when it is present and numeric; cap, join and the two alphas are
  // clamped to their ranges.
  if (NumberOf(state.getKey("/LW"), &v)) gs_.lineWidth = v;
  if (NumberOf(state.getKey("/LC"), &v)) gs_.cap = ClampedInt(v, 0, 2);
  if (NumberOf(state.getKey("/LJ"), &v)) gs_.join = ClampedInt(v, 0, 2);
  if (NumberOf(state.getKey("/ca"), &v)) gs_.fillAlpha = std::clamp(v, 0.0, 1.0);
  if (NumberOf(state.getKey("/CA"), &v)) gs_.strokeAlpha = std::clamp(v, 0.0, 1.0);
  QPDFObjectHandle dash = state.getKey("/D");
  // A dash entry whose array is not all numbers clears the pattern, giving a solid line; a missing
  // phase is 0.
  if (dash.isArray() && dash.getArrayNItems() > 0) {
    if (!Numbers(dash.getArrayItem(0), &gs_.dash)) gs_.dash.clear();
    gs_.dashPhase = dash.getArrayNItems() > 1 ? NumberOr(dash.getArrayItem(1), 0) : 0;
  }
  QPDFObjectHandle mask = state.getKey("/SMask");
  if (mask.isDictionary()) Note("soft mask not applied");
  QPDFObjectHandle blend = state.getKey("/BM");
  if (blend.isName() && blend.getName() != "/Normal" && blend.getName() != "/Compatible") Note("blend mode drawn as normal");
  QPDFObjectHandle font = state.getKey("/Font");
  // A font entry needs exactly a dictionary and a size; it is read afresh, without the cache that
  // SetFont uses.
  if (font.isArray() && font.getArrayNItems() == 2 && font.getArrayItem(0).isDictionary()) {
    QPDFObjectHandle dict = font.getArrayItem(0);
    gs_.font = std::make_shared<PdfFont>(ReadFont(doc_, dict));
    gs_.fontSize = std::clamp(NumberOr(font.getArrayItem(1), 0), -1e6, 1e6);
  }
}

void Interpreter::Operator(const std::string& op, Args& args, ContentTokens& tokens) {
  const size_t n = args.size();
  // num reads operand k by position and yields 0 when it is missing or not a number.
  const auto num = [&](size_t k) { return k < args.size() && args[k].IsNumber() ? args[k].number : 0.0; };
  // Operators take their operands from the end of the list.
  const auto numbers = [&](size_t want) {
    // Extra leading operands are erased so that num(0) is the first wanted operand: for 1 2 3 4 5
    // m only 4 5 remain. n keeps the count from before the erase.
    if (n < want) return false;
    for (size_t k = n - want; k < n; ++k)
      if (!args[k].IsNumber()) return false;
    if (n > want) args.erase(args.begin(), args.begin() + long(n - want));
    return true;
  };
  const auto lastName = [&]() -> const std::string* { return n > 0 && args.back().kind == Operand::kName ? &args.back().text : nullptr; };
  const auto map = [&](double x, double y) { return gs_.ctm.Apply(x, y); };
  const char c0 = op.empty() ? 0 : op[0];
  switch (op.size()) {
    case 1:
      switch (c0) {
        case 'm': if (numbers(2)) MoveTo(map(num(0), num(1))); return;
        case 'l': if (numbers(2)) LineTo(map(num(0), num(1))); return;
        case 'c': if (numbers(6)) CurveTo(map(num(0), num(1)), map(num(2), num(3)), map(num(4), num(5))); return;
        case 'v':
          // v takes the current point as its first control; points_ already holds output
          // coordinates, so that point is not mapped again.
          if (numbers(4) && !points_.empty()) CurveTo(points_.back(), map(num(0), num(1)), map(num(2), num(3)));
          return;
        case 'y':
          if (numbers(4)) CurveTo(map(num(0), num(1)), map(num(2), num(3)), map(num(2), num(3)));
          return;
        case 'h': ClosePath(); return;
        // Fills close open contours; a final argument of false means the non-zero rule, and true
        // the even-odd rule.
        case 'f': case 'F': Paint(true, false, true, false); return;
        case 'S': Paint(false, true, false, false); return;
        case 's': Paint(false, true, true, false); return;
        case 'B': Paint(true, true, false, false); return;
        case 'b': Paint(true, true, true, false); return;
        case 'n': EndPath(); return;
        // The clip is only recorded here; EndPath applies it when the next painting or n operator
        // ends the path.
        case 'W': pendingClip_ = 1; return;
        case 'q':
          // Beyond kMaxGraphicsStack the state is not saved, so the matching Q restores an older
          // one.
          if (saved_.size() < kMaxGraphicsStack) saved_.push_back(gs_);
          else Note("graphics states nested too deep");
          return;
        case 'Q':
          if (!saved_.empty()) {
            gs_ = std::move(saved_.back());
            saved_.pop_back();
          }
          return;
        case 'w': if (numbers(1)) gs_.lineWidth = std::fabs(num(0)); return;
        case 'J': if (numbers(1)) gs_.cap = ClampedInt(num(0), 0, 2); return;
        case 'j': if (numbers(1)) gs_.join = ClampedInt(num(0), 0, 2); return;
        // Accepted with no effect and no note.
        case 'M': case 'i': return;
        case 'd':
          gs_.dash.clear();
          // d reads its array and phase by position and keeps at most 64 numeric entries; anything
          // else leaves a solid line.
          gs_.dashPhase = n >= 2 && args[1].IsNumber() ? args[1].number : 0;
          if (n >= 1 && args[0].kind == Operand::kArray)
            for (const Operand& o : args[0].items)
              if (o.IsNumber() && gs_.dash.size() < 64) gs_.dash.push_back(o.number);
          return;
        case 'g': case 'G':
          if (numbers(1)) {
            // One gray space is shared by every interpreter for the life of the program.
            static const SpaceRef gray = std::make_shared<Space>();
            (c0 == 'g' ? gs_.fillSpace : gs_.strokeSpace) = gray;
            SetColor(c0 == 'g', args);
          }
          return;
        case 'k': case 'K':
          if (numbers(4)) {
            (c0 == 'k' ? gs_.fillSpace : gs_.strokeSpace) = SpaceNamed("DeviceCMYK");
            SetColor(c0 == 'k', args);
          }
          return;
        case '\'': case '"':
          // The " operator also sets word and character spacing from its first two operands; both
          // operators then move down one line by the leading before showing.
          if (c0 == '"' && n >= 3) {
            gs_.wordSpace = num(0);
            gs_.charSpace = num(1);
          }
          tlm_ = Matrix{1, 0, 0, 1, 0, -gs_.leading}.Then(tlm_);
          tm_ = tlm_;
          if (n >= 1 && args.back().kind == Operand::kString) Show(args.back().text, {});
          return;
        default: break;
      }
      break;
    case 2:
      if (op == "re") {
        if (!numbers(4)) return;
        const double x = num(0), y = num(1), w = num(2), h = num(3);
        // Each corner is mapped on its own, so under a rotating matrix the rectangle becomes a
        // general quadrilateral; ClosePath adds the fourth side.
        MoveTo(map(x, y));
        LineTo(map(x + w, y));
        LineTo(map(x + w, y + h));
        LineTo(map(x, y + h));
        ClosePath();
      } else if (op == "f*") {
        Paint(true, false, true, true);
      } else if (op == "B*") {
        Paint(true, true, false, true);
      } else if (op == "b*") {
        Paint(true, true, true, true);
      } else if (op == "W*") {
        pendingClip_ = 2;
      } else if (op == "cm") {
        // The new matrix is applied before the current one.
        if (numbers(6)) gs_.ctm = Matrix{num(0), num(1), num(2), num(3), num(4), num(5)}.Then(gs_.ctm);
      } else if (op == "rg" || op == "RG") {
        if (!numbers(3)) return;
        (op == "rg" ? gs_.fillSpace : gs_.strokeSpace) = SpaceNamed("DeviceRGB");
        SetColor(op == "rg", args);
      } else if (op == "cs" || op == "CS") {
        if (const std::string* name = lastName()) {
          SpaceRef s = SpaceNamed(*name);
          (op == "cs" ? gs_.fillSpace : gs_.strokeSpace) = s;
          Args initial;
          // Selecting a space resets the colour to that space's initial components.
          for (double v : s->Initial()) initial.push_back(Operand{Operand::kNumber, v, {}, {}});
          SetColor(op == "cs", initial);
        }
      } else if (op == "sc" || op == "SC") {
        SetColor(op == "sc", args);
      } else if (op == "gs") {
        if (const std::string* name = lastName()) ExtGState(*name);
      } else if (op == "Do") {
        if (const std::string* name = lastName()) Do(*name);
      } else if (op == "sh") {
        if (const std::string* name = lastName()) Shade(*name);
      } else if (op == "BT") {
        // BT resets both text matrices to identity; the text state in gs_ is kept.
        tm_ = tlm_ = Matrix{};
      } else if (op == "ET") {
      } else if (op == "Tf") {
        if (n >= 2 && args[n - 2].kind == Operand::kName) SetFont(args[n - 2].text, num(n - 1));
      } else if (op == "Td" || op == "TD") {
        if (!numbers(2)) return;
        tlm_ = Matrix{1, 0, 0, 1, num(0), num(1)}.Then(tlm_);
        tm_ = tlm_;
        // TD also sets the leading to minus its vertical offset, so 0 -14 TD gives a leading of 14
        // for later T* moves.
        if (op == "TD") gs_.leading = -num(1);
      } else if (op == "Tm") {
        if (numbers(6)) tlm_ = tm_ = Matrix{num(0), num(1), num(2), num(3), num(4), num(5)};
      } else if (op == "T*") {
        tlm_ = Matrix{1, 0, 0, 1, 0, -gs_.leading}.Then(tlm_);
        tm_ = tlm_;
      } else if (op == "TL") {
        if (numbers(1)) gs_.leading = num(0);
      } else if (op == "Tc") {
        if (numbers(1)) gs_.charSpace = num(0);
      } else if (op == "Tw") {
        if (numbers(1)) gs_.wordSpace = num(0);
      } else if (op == "Tz") {
        if (numbers(1)) gs_.hscale = num(0) / 100.0;
      } else if (op == "Ts") {
        if (numbers(1)) gs_.rise = num(0);
      } else if (op == "Tr") {
        if (numbers(1)) gs_.render = ClampedInt(num(0), 0, 7);
      } else if (op == "Tj") {
        if (n >= 1 && args.back().kind == Operand::kString) Show(args.back().text, {});
      } else if (op == "TJ") {
        if (n >= 1 && args.back().kind == Operand::kArray) ShowArray(args.back());
      } else if (op == "BI") {
      } else if (op == "ID") {
        InlineImage(args, tokens);
      } else if (op == "EI" || op == "MP" || op == "DP" || op == "BX" || op == "EX" || op == "ri" || op == "d0" ||
                 op == "d1") {
      } else {
        break;
      }
      return;
    case 3:
      if (op == "scn" || op == "SCN") {
        const bool fill = op == "scn";
        const SpaceRef& space = fill ? gs_.fillSpace : gs_.strokeSpace;
        // In a pattern space the operand is a pattern name, not colour components.
        if (space->family == Space::kPattern) {
          if (const std::string* name = lastName()) (fill ? gs_.fill : gs_.stroke) = PatternColor(*name);
        } else {
          SetColor(fill, args);
        }
      } else if (op == "BDC" || op == "BMC" || op == "EMC") {
      } else {
        break;
      }
      return;
    default:
      break;
  }
  // Unknown operators are reported, with the name cut to 16 characters.
  Note("operator '" + op.substr(0, 16) + "' not interpreted");
}

// Maps default user space to output space, clips to the shown page and runs its content; returns
// the number of shapes made, or 0 when the page has no content.
int InterpretPage(Document& doc, int index, Drawing& drawing, int pageIndex) {
  const PageBox box = doc.Box(index);
  std::string content;
  if (!doc.PageContent(index, &content)) return 0;
  // From default user space to the shown page, y down from its top-left.
  const double w = box.x1 - box.x0, h = box.y1 - box.y0, u = box.userUnit;
  // The box's lower-left corner becomes the origin.
  Matrix start{1, 0, 0, 1, -box.x0, -box.y0};
  switch (box.rotate) {
    case 90: start = start.Then(Matrix{0, -1, 1, 0, 0, w}); break;    // x' = y, y' = w - x
    case 180: start = start.Then(Matrix{-1, 0, 0, -1, w, h}); break;
    case 270: start = start.Then(Matrix{0, 1, -1, 0, h, 0}); break;   // x' = h - y, y' = x
    default: break;
  }
  // A quarter turn swaps the sides, so the shown height is then the box width.
  const double shownHeight = box.rotate % 180 ? w : h;
  // Flips y and applies the user unit: with u = 1 and a 612 by 792 box, (0, 792) goes to (0, 0)
  // and (0, 0) goes to (0, 792).
  start = start.Then(Matrix{u, 0, 0, -u, 0, shownHeight * u});
  Interpreter interpreter(doc, drawing, pageIndex);
  interpreter.ClipTo(Rect{0, 0, box.ShownWidth(), box.ShownHeight()});
  interpreter.Run(content, doc.Resources(index), start);
  return interpreter.made();
}

}  // namespace zel::pdf
