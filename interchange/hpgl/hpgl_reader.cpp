// The instruction scan: two-letter mnemonics with their parameters, label
// text, escapes and the PJL lines of printer files.
#include "interchange/hpgl/hpgl_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "interchange/hpgl/hpgl_reader_p.h"

namespace zel {

namespace {

// Packs a two-letter mnemonic into one int, first letter times 256 plus the second, so the case
// labels match the value Instruction computes from a*256+b; "PA" gives 80*256+65 = 20545.
constexpr int Key(const char (&m)[3]) { return m[0] * 256 + m[1]; }

// Instructions that change nothing the drawing keeps: label lettering,
// output, configuration and media handling.
constexpr const char* kIgnored[] = {
    "AC", "AD", "AP", "AS", "BF", "BP", "CO", "CA", "CC", "CF", "CM", "CP", "CS", "CT", "CV", "DC",
    "DI", "DL", "DP", "DR", "DS", "DV", "EC", "ES", "FI", "FN", "FR", "FS", "GC", "GM", "GP", "IM",
    "IV", "IW", "KY", "LA", "LM", "LO", "LT", "MC", "MG", "MT", "NP", "NR", "OA", "OC", "OD", "OE",
    "OF", "OG", "OH", "OI", "OK", "OL", "OO", "OP", "OS", "OT", "OW", "PB", "PP", "PS", "QL", "RF",
    "RP", "SA", "SD", "SG", "SI", "SL", "SR", "SS", "ST", "SV", "TD", "TR", "UL", "VS", "WU",
};

// A linear scan that expects upper-case letters, which Run supplies. Instruction calls it only
// from its default branch, so a mnemonic that is both listed here and has its own case (WU) is
// handled by that case.
bool IsIgnored(int a, int b) {
  for (const char* m : kIgnored) {
    if (m[0] == a && m[1] == b) return true;
  }
  return false;
}

// Feeds the bytes of the cursor to the plotter. Between instructions it keeps the parsing state
// the plotter does not hold: the byte mode, absolute or relative moves, the label terminator and a
// scratch array for parameters.
class HpglInterpreter {
 public:
  HpglInterpreter(std::string_view data, Drawing& drawing, ImportReport& report)
      : cursor_(data), plotter_(drawing, report), drawing_(drawing) {}

  void Run();

 private:
  void Instruction(int a, int b);
  // Reads up to values_.size() numbers (more are read and dropped) and
  // returns how many were kept.
  size_t ReadNumbers(size_t max);
  // Reads x,y pairs until the next token is not a number. The pen state is set by the caller
  // before the moves are made.
  void Moves();
  void Curves(bool relative);
  void Label();
  void PjlLine();

  HpglCursor cursor_;
  HpglPlotter plotter_;
  Drawing& drawing_;
  // Changed by SkipEscape and PjlLine. In kPclText, Run passes over every byte except an escape.
  HpglMode mode_ = HpglMode::kGraphics;
  // Set by PA and PR and cleared by IN and DF. Only Moves reads it; arcs, rectangles and curves
  // take relativity from their own mnemonic.
  bool relative_ = false;
  // The byte that ends label text. DT changes it; IN, DF and "DT;" restore kEtx.
  int terminator_ = kEtx;
  // Scratch space for ReadNumbers. Eight slots cover the largest request, which is seven numbers
  // for SC.
  std::array<double, 8> values_{};
  // Shapes present when the last PG ended a page (-1 before any PG).
  int shapesAtPageEnd_ = -1;
};

// The escape test comes first, so an escape is still seen in PCL text mode. That is how PCL
// switches back to graphics. The offset of the byte about to be handled is passed to the plotter
// on every pass.
void HpglInterpreter::Run() {
  while (!cursor_.AtEnd()) {
    const int c = cursor_.Peek();
    plotter_.SetOffset(cursor_.offset());
    if (c == kEsc) {
      SkipEscape(cursor_, plotter_, &mode_);
    } else if (mode_ == HpglMode::kPclText) {
      cursor_.Skip();
    } else if (c == '@' && cursor_.StartsWith("@PJL")) {
      PjlLine();
    } else if (IsAsciiLetter(c) && IsAsciiLetter(cursor_.Peek(1))) {
      const int b = cursor_.Peek(1);
      cursor_.Skip(2);
      Instruction(UpperAscii(c), UpperAscii(b));
    } else {
      cursor_.Skip();
    }
  }
  plotter_.EndLine();
  // A PG, AF or AH recorded a count. If shapes were added after it, later pages were drawn onto
  // the same drawing. For example, a PG at 5 shapes and an end with 8 gives the note.
  if (shapesAtPageEnd_ >= 0 && drawing_.Count() > shapesAtPageEnd_)
    plotter_.Note("several plot pages drawn over each other");
  plotter_.Finish();
}

// Keeps reading numbers past the limit, so surplus parameters are consumed and never mistaken for
// instruction letters. It keeps at most min(max, 8) of them. "IP1,2,3,4,5" with max 4 stores four
// values, drops the 5 and returns 4.
size_t HpglInterpreter::ReadNumbers(size_t max) {
  size_t n = 0;
  double v;
  while (cursor_.ReadNumber(&v)) {
    if (n < max && n < values_.size()) values_[n++] = v;
  }
  return n;
}

// A lone final number ends the list with a note. "PU;" reads no pairs and only changes the pen.
void HpglInterpreter::Moves() {
  double x, y;
  while (cursor_.ReadNumber(&x)) {
    if (!cursor_.ReadNumber(&y)) {
      plotter_.Note("unpaired coordinate ignored");
      return;
    }
    plotter_.MoveTo(plotter_.UserPoint(x, y, relative_));
  }
}

// BZ and BR: sets of two control points and an end point; relative ones
// count from the start of their own curve.
void HpglInterpreter::Curves(bool relative) {
  // Takes six numbers per curve. A trailing group with fewer than six is dropped without a note.
  double c[6];
  for (;;) {
    for (double& value : c) {
      if (!cursor_.ReadNumber(&value)) return;
    }
    plotter_.CurveTo(plotter_.UserPoint(c[0], c[1], relative), plotter_.UserPoint(c[2], c[3], relative),
                     plotter_.UserPoint(c[4], c[5], relative));
  }
}

// The current line is ended first. Every skipped label adds to one report entry of its kind, not
// to a new line.
void HpglInterpreter::Label() {
  plotter_.EndLine();
  if (cursor_.SkipLabel(terminator_)) {
    plotter_.Note("label text skipped");
  } else {
    plotter_.Note("label without terminator skipped to the end");
  }
}

// "@PJL ENTER LANGUAGE = PCL" makes what follows printed text until PCL
// switches to HP-GL/2; any other language is taken as plotter data.
void HpglInterpreter::PjlLine() {
  // Tested before SkipLine, because StartsWith looks at the cursor's current position.
  const bool enter = cursor_.StartsWith("@PJL ENTER LANGUAGE");
  const size_t start = cursor_.offset();
  cursor_.SkipLine();
  // PJL lines other than ENTER LANGUAGE leave the mode as it was.
  if (!enter) return;
  std::string line(cursor_.Span(start, cursor_.offset()));
  // Upper-cased so that the language names match in any case.
  for (char& ch : line) ch = static_cast<char>(UpperAscii(static_cast<unsigned char>(ch)));
  const size_t pcl = line.find("PCL");
  // "= PCL" gives kPclText and "= HPGL2" gives kGraphics. A line naming both PCL and HPGL also
  // gives kGraphics, because HPGL contains no "PCL".
  mode_ = pcl != std::string::npos && line.find("HPGL") == std::string::npos ? HpglMode::kPclText : HpglMode::kGraphics;
}

void HpglInterpreter::Instruction(int a, int b) {
  // v points into values_. Each ReadNumbers call in a plotter call's arguments fills the array
  // before that call runs.
  const double* v = values_.data();
  switch (a * 256 + b) {
    case Key("PA"):
    case Key("PR"):
      // Stays in force for the moves of later PU and PD instructions.
      relative_ = b == 'R';
      Moves();
      break;
    case Key("PU"):
    case Key("PD"):
      plotter_.SetPenDown(b == 'D');
      Moves();
      break;
    case Key("PE"):
      ReadEncodedPolyline(cursor_, plotter_);
      break;
    case Key("IN"):
    case Key("DF"):
      if (a == 'I') {
        plotter_.Initialize();
      } else {
        plotter_.SetDefaults();
      }
      // IN and DF both return to absolute moves and the default label terminator.
      relative_ = false;
      terminator_ = kEtx;
      break;
    case Key("IP"):
      plotter_.SetScalingPoints(v, ReadNumbers(4));
      break;
    case Key("IR"):
      plotter_.SetScalingPointsRelative(v, ReadNumbers(4));
      break;
    case Key("SC"):
      plotter_.SetScaling(v, ReadNumbers(7));
      break;
    case Key("RO"):
      plotter_.SetRotation(ReadNumbers(1) ? v[0] : 0.0);
      break;
    case Key("SP"):
      // Clamped to 0..1e6 before the int conversion, so a huge or negative number cannot overflow
      // the cast. An empty SP selects pen 0.
      plotter_.SelectPen(ReadNumbers(1) ? static_cast<int>(std::min(std::max(v[0], 0.0), 1e6)) : 0);
      break;
    case Key("PW"): {
      const size_t n = ReadNumbers(2);
      // With no parameters the width is 0.35 and the pen index is -1, meaning no pen was named.
      plotter_.SetPenWidth(n ? v[0] : 0.35, n > 1 ? static_cast<int>(std::min(std::max(v[1], 0.0), 1e6)) : -1);
      break;
    }
    case Key("WU"):
      plotter_.SetRelativeWidths(ReadNumbers(1) && v[0] != 0.0);
      break;
    case Key("PC"):
      plotter_.SetPenColor(v, ReadNumbers(4));
      break;
    case Key("CR"):
      plotter_.SetColorRange(v, ReadNumbers(6));
      break;
    case Key("FT"): {
      const size_t n = ReadNumbers(2);
      // The fill type is clamped to 0..100 and defaults to 1. The spacing defaults to 100.
      plotter_.SetFillType(n ? static_cast<int>(std::min(std::max(v[0], 0.0), 100.0)) : 1, n > 1 ? v[1] : 100.0);
      break;
    }
    case Key("PM"):
      // Only exactly 1 or 2 are kept; PM1.5, PM3 or an empty PM all give 0.
      plotter_.PolygonMode(ReadNumbers(1) ? static_cast<int>(v[0] == 1.0 ? 1 : v[0] == 2.0 ? 2 : 0) : 0);
      break;
    case Key("EP"):
      plotter_.EdgePolygon();
      break;
    case Key("FP"):
      plotter_.FillPolygon(ReadNumbers(1) && v[0] == 1.0);
      break;
    case Key("CI"): {
      const size_t n = ReadNumbers(2);
      if (n) plotter_.Circle(v[0], n > 1 ? v[1] : 0.0);
      break;
    }
    case Key("AA"):
    case Key("AR"): {
      const size_t n = ReadNumbers(4);
      // Needs the centre and the sweep angle. The second letter R makes the centre relative, and
      // the chord angle is optional.
      if (n < 3) break;
      plotter_.ArcTo(plotter_.UserPoint(v[0], v[1], b == 'R'), v[2], n > 3 ? v[3] : 0.0);
      break;
    }
    case Key("AT"):
    case Key("RT"): {
      const size_t n = ReadNumbers(5);
      // Here the relative form is RT, so the first letter decides relativity. Four coordinates are
      // needed; the fifth number is optional.
      if (n < 4) break;
      plotter_.ArcThrough(plotter_.UserPoint(v[0], v[1], a == 'R'), plotter_.UserPoint(v[2], v[3], a == 'R'),
                          n > 4 ? v[4] : 0.0);
      break;
    }
    case Key("BZ"):
    case Key("BR"):
      Curves(b == 'R');
      break;
    case Key("EA"):
    case Key("ER"):
    case Key("RA"):
    case Key("RR"): {
      if (ReadNumbers(2) < 2) break;
      // The second letter chooses a relative corner and the first letter chooses the RA/RR form.
      // At least two numbers are needed.
      plotter_.Rectangle(plotter_.UserPoint(v[0], v[1], b == 'R'), a == 'R');
      break;
    }
    case Key("EW"):
    case Key("WG"): {
      const size_t n = ReadNumbers(4);
      // Needs three numbers; the fourth is optional. The flag is true for WG.
      if (n >= 3) plotter_.Wedge(v[0], v[1], v[2], n > 3 ? v[3] : 0.0, a == 'W');
      break;
    }
    case Key("LB"):
    case Key("BL"):
    case Key("WD"):
      Label();
      break;
    case Key("DT"): {
      // The byte right after DT is the new label terminator; "DT;" restores
      // the default.
      const int t = cursor_.Peek();
      if (t == ';') {
        terminator_ = kEtx;
      } else if (t > 0 && t != '\n' && t != kEsc) {
        terminator_ = t;
        cursor_.Skip();
      }
      cursor_.SkipParameters();
      break;
    }
    case Key("SM"): {
      // The symbol character may be any byte, a letter too.
      const int t = cursor_.Peek();
      // The symbol byte is consumed even when it is a letter, so it cannot start a false
      // instruction.
      if (t >= 0 && t != ';' && t != kEsc) cursor_.Skip();
      cursor_.SkipParameters();
      break;
    }
    case Key("PG"):
    case Key("AF"):
    case Key("AH"):
      plotter_.EndLine();
      // Recorded after the line ends, for the overlap check at the end of Run.
      shapesAtPageEnd_ = drawing_.Count();
      cursor_.SkipParameters();
      break;
    default:
      // Listed instructions are skipped silently and others are noted. Both kinds have their
      // parameters passed over.
      if (!IsIgnored(a, b)) plotter_.Note(std::string("unknown instruction '") + char(a) + char(b) + "'");
      cursor_.SkipParameters();
      break;
  }
}

}  // namespace

// Empty data returns false without touching the drawing; any other input returns true.
bool ReadHpgl(std::string_view data, Drawing& drawing, ImportReport& report) {
  if (data.empty()) return false;
  HpglInterpreter(data, drawing, report).Run();
  return true;
}

}  // namespace zel
