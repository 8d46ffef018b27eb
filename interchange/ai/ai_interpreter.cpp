// The line interpreter: every line is classified by its last characters (its
// operator) and its numbers are read; PostScript is never executed.
#include <cmath>

#include "interchange/ai/ai_reader_p.h"
#include "model/shape.h"

namespace zel::ai {

namespace {

// The same mm/10-per-point factor as kAiUnitsPerPoint, in double.
constexpr double kWidthScale = 3.52777;

// Width in mm/10, rounded and held to 0..10: 1 point gives round(3.53) = 4, while 3 points give
// 10.58, which rounds to 11 and is capped at 10.
int WidthFromPoints(double points) {
  const double v = std::round(points * kWidthScale);
  return v < 0 ? 0 : v > 10 ? 10 : int(v);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The numbers before the operator token, when the line holds only those.
bool OperandNumbers(std::string_view line, size_t count, double* out) {
  // The last blank separates the operator; a line without one has no operands. LineNumbers skips
  // tokens that are not numbers, so only the count is checked, and out is left untouched when the
  // count is wrong.
  const size_t cut = line.find_last_of(" \t");
  if (cut == std::string_view::npos) return false;
  const std::vector<double> n = LineNumbers(line.substr(0, cut));
  if (n.size() != count) return false;
  for (size_t i = 0; i < count; ++i) out[i] = n[i];
  return true;
}

}  // namespace

bool InCoordinateRange(Shape& shape) {
  // Also refreshes the shape's bounds. The negated test below rejects NaN as well as values past
  // kMaxCoordinatePoints.
  if (!shape.IsFinite()) return false;
  shape.UpdateBounds();
  // A path left without a contour has empty bounds and no place at all.
  const RectF& b = shape.bounds;
  if (b.xmin > b.xmax) return true;
  for (float v : {b.xmin, b.xmax, b.ymin, b.ymax}) {
    if (!(std::fabs(v) <= kMaxCoordinatePoints)) return false;
  }
  return true;
}

void Interpreter::AddShape(std::unique_ptr<Shape> shape) {
  if (!InCoordinateRange(*shape)) {
    Note("shape beyond the coordinate range dropped", line_);
    return;
  }
  drawing_.Add(std::move(shape));
  ++shapesMade_;
}

void Interpreter::ColorLine(std::string_view line, bool fill) {
  // The colour set last before painting is the one painted with.
  (fill ? fill_ : stroke_) = LineColor(line);
  (fill ? fillSet_ : strokeSet_) = true;
}

// Nothing happens outside an open path. A single-letter paint operator picks fill and stroke; any
// other line decides them by whether a fill or stroke colour was set since the last paint.
void Interpreter::Paint(std::string_view line) {
  if (!inPath_) return;
  bool fill = fillSet_, stroke = strokeSet_;
  if (line.size() == 1) {
    switch (line[0]) {
      case 'f': case 'F': fill = true; stroke = false; break;
      case 's': case 'S': fill = false; stroke = true; break;
      case 'b': case 'B': fill = true; stroke = true; break;
      case 'n': case 'N': fill = false; stroke = false; break;
      default: break;
    }
  }
  // Parts of a compound path pile up in collected_ until "*U", which then makes one shape of all
  // of them.
  if (!points_.empty()) collected_.push_back(points_);
  if (!compound_) {
    ai::Paint paint{fill, stroke, fill_, stroke_, lineWidth_};
    AddShape(MakePathShape(collected_, paint));
    fillSet_ = strokeSet_ = false;
    collected_.clear();
  } else {
    // A compound path is painted once at its end, as its last part says.
    compoundFill_ = fill;
    compoundStroke_ = stroke;
  }
  points_.clear();
  inPath_ = false;
}

// c is the line's last character and p the one before it. Every y is negated on reading, so stored
// points have y pointing down.
void Interpreter::PathLine(const Lines& lines, size_t i, char c, char p) {
  const std::string_view line = lines[i];
  double v[6];
  switch (c) {
    case 'm':
      // Needs at least "x y m", five characters, with a blank before the operator. The start point
      // is stored twice.
      if (line.size() >= 5 && IsBlank(p) && OperandNumbers(line, 2, v)) {
        // A second moveto inside one path starts another sub-path.
        if (points_.size() >= 2) collected_.push_back(points_);
        points_.clear();
        inPath_ = true;
        points_.push_back({float(v[0]), float(-v[1])});
        points_.push_back(points_.back());
      } else {
        fillSet_ = strokeSet_ = false;
        Note("unreadable moveto", i);
      }
      return;
    case 'l':
    case 'L':
      if (!OperandNumbers(line, 2, v) || points_.empty()) {
        Note("unreadable lineto", i);
        return;
      }
      PadPoints(points_);
      points_.push_back(points_.back());
      points_.push_back({float(v[0]), float(-v[1])});
      points_.push_back(points_.back());
      return;
    default:
      break;
  }
  // Curves.
  const char op = char(c | 0x20);
  // Setting the 0x20 bit lets "C", "V" and "Y" share the lowercase cases; "c" carries both
  // controls and the end point, "v" and "y" only four numbers.
  const size_t count = op == 'c' ? 6 : 4;
  if (!OperandNumbers(line, count, v) || points_.empty()) {
    Note("unreadable curveto", i);
    return;
  }
  PadPoints(points_);
  if (op == 'c') {
    points_.insert(points_.end(), {{float(v[0]), float(-v[1])}, {float(v[2]), float(-v[3])}, {float(v[4]), float(-v[5])}});
  } else if (op == 'v') {
    // For "v" the first control is the current point; for "y" the second control is the end point.
    const PointF last = points_.back();
    points_.insert(points_.end(), {last, {float(v[0]), float(-v[1])}, {float(v[2]), float(-v[3])}});
  } else {
    const PointF end{float(v[2]), float(-v[3])};
    points_.insert(points_.end(), {{float(v[0]), float(-v[1])}, end, end});
  }
}

// Walks the lines once; the raster, text and group handlers read several lines each and return the
// index to go on from.
void Interpreter::Run(const Lines& lines) {
  size_t i = 0;
  while (i < lines.size()) {
    const std::string_view line = lines[i];
    line_ = i;
    if (underlineSkip_) {
      underlineSkip_ = false;
      const size_t next = SkipUnderlineBands(lines, i);
      if (next != i) {
        i = next;
        continue;
      }
    }
    if (line.front() == '%') {
      if (line.find("%AI5_BeginRaster") != std::string_view::npos) {
        i = RasterObject(lines, i);
        continue;
      }
      if (line.find("%!!OV Begin Groups") != std::string_view::npos) {
        i = GroupRecord(lines, i);
        continue;
      }
      ++i;
      continue;
    }
    // Operators are one or two characters; longer words ("exec",
    // "showpage") are PostScript this reader does not run.
    const size_t blank = line.find_last_of(" \t");
    const std::string_view word = blank == std::string_view::npos ? line : line.substr(blank + 1);
    // Words of three characters or fewer, and any with a parenthesis, go on to the operator checks
    // below.
    if (word.size() > 3 && word.find_first_of("()") == std::string_view::npos) {
      Note("unknown operator '" + std::string(word.substr(0, 24)) + "'", i);
      ++i;
      continue;
    }
    const char c = line.back();
    const char p = line.size() > 1 ? line[line.size() - 2] : ' ';
    const bool customForm = p == 'x' || p == 'X' || IsBlank(p);
    if (c == 'o') {
      if (p == 'T') {
        i = TextObject(lines, i);
        continue;
      }
    } else if (c == 'k') {
      ColorLine(line, true);
    } else if (c == 'K') {
      ColorLine(line, false);
    } else if ((c == 'x' && customForm) || (c == 'a' && (p == 'x' || p == 'X'))) {
      ColorLine(line, true);
    } else if ((c == 'X' && customForm) || (c == 'A' && (p == 'x' || p == 'X'))) {
      ColorLine(line, false);
    } else if (c == 'W' && (p == ' ' || p == 'h')) {
      // A clip ("W", "h W") sets no paint; the "n" after it ends the path.
    } else if (c == 'R') {
      // Overprint and fill rule: every fill is even-odd here.
    } else if (c == 'w') {
      double w = 0;
      // A width line with no readable number resets the width to 1.
      lineWidth_ = LeadingNumber(line, &w) ? WidthFromPoints(w) : 1;
    } else if (c == 'd') {
      // A width written on the same line before a dash pattern, as in "0.5 w [] 0 d", is taken
      // from the last number before the "w".
      const size_t at = line.find('w');
      if (at != std::string_view::npos) {
        const std::vector<double> n = LineNumbers(line.substr(0, at));
        if (!n.empty()) lineWidth_ = WidthFromPoints(n.back());
      }
    } else if (c == 'u' && p == '*') {
      compound_ = true;
      compoundFill_ = fillSet_;
      compoundStroke_ = strokeSet_;
    } else if (c == 'U' && p == '*') {
      compound_ = false;
      // inPath_ is forced so that Paint does not return early; "*U" is two characters long, so the
      // restored flags decide fill and stroke.
      inPath_ = true;
      // The compound's parts were painted alike; its last paint holds.
      fillSet_ = compoundFill_;
      strokeSet_ = compoundStroke_;
      Paint(line);
    } else if (c == '*') {
      // A line ending in "*" drops the points being built without painting them.
      points_.clear();
      inPath_ = false;
    } else if (c == 'm' || c == 'l' || c == 'L' || c == 'c' || c == 'C' || c == 'v' || c == 'V' || c == 'y' ||
               c == 'Y') {
      PathLine(lines, i, c, p);
    } else {
      Paint(line);
    }
    ++i;
  }
}

// Reads the "%!!OV" lines after i, stopping at the first other line, which is left for Run, or
// just past the end line, and returns where Run goes on.
size_t Interpreter::GroupRecord(const Lines& lines, size_t i) {
  std::vector<int32_t> list;
  size_t j = i + 1;
  for (; j < lines.size(); ++j) {
    const std::string_view line = lines[j];
    if (line.substr(0, 5) != "%!!OV") break;
    if (line.substr(0, 16) == "%!!OV End Groups") {
      ++j;
      break;
    }
    double v = 0;
    // The number after the five-character prefix, cut to int32; an unreadable value, or one of
    // size 2e9 or more, becomes 0, which keeps the cast in range.
    list.push_back(LeadingNumber(line.substr(5), &v) && std::fabs(v) < 2e9 ? int32_t(v) : 0);
  }
  // A list that does not fit is only noted, and reading goes on.
  if (!drawing_.ApplyGroupList(list)) Note("group record does not fit the shapes", i);
  return j;
}

}  // namespace zel::ai
