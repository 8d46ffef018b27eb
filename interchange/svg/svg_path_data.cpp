/*
 * Turns SVG path data into contours of cubic nodes. ParsePathData scans command letters and their
 * numbers, resolves relative coordinates, implicit repetition and the reflected controls of S and
 * T, and feeds absolute points to a ContourBuilder. Lines, quadratics and arcs all become nodes
 * with in and out handles. The builder keeps the open contour at the back of contours_ together
 * with the current and start points, and Take passes every node through the matrix into float
 * model points and empties the builder. Parsing stops at the first error, but the contours built
 * until then are still handed out.
 */
#include "interchange/svg/svg_path_data.h"

#include <algorithm>
#include <cmath>

#include "interchange/svg/svg_grammar.h"

namespace zel::svg {

namespace {

constexpr double kPi = 3.14159265358979323846;

// t = 0 gives a and t = 1 gives b.
PointD Lerp(PointD a, PointD b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Exact comparison with no tolerance.
bool Same(PointD a, PointD b) { return a.x == b.x && a.y == b.y; }

// The matrix is applied in double precision and the result is narrowed to float only afterwards.
PointF ToModel(const Affine& m, PointD p) {
  const PointD q = m.Apply(p);
  return {float(q.x), float(q.y)};
}

// Arguments of one path command.
int ArgumentCount(char command) {
  // -1 marks a character that is not a command, which is how the parser tells letters from
  // numbers.
  switch (command) {
    case 'M': case 'm': case 'L': case 'l': case 'T': case 't': return 2;
    case 'H': case 'h': case 'V': case 'v': return 1;
    case 'C': case 'c': return 6;
    case 'S': case 's': case 'Q': case 'q': return 4;
    case 'A': case 'a': return 7;
    case 'Z': case 'z': return 0;
    default: return -1;
  }
}

}  // namespace

void ContourBuilder::EnsureContour() {
  if (open_) return;
  // Drawing on after "Z" starts a new contour at the closed one's start.
  contours_.push_back({Node{current_, current_, current_}});
  start_ = current_;
  open_ = true;
}

void ContourBuilder::MoveTo(PointD p) {
  // A move straight after a move drops the earlier contour that holds only its start, so "M1 1 M5
  // 5" leaves a single contour.
  if (open_ && contours_.back().size() == 1) contours_.pop_back();
  current_ = start_ = p;
  contours_.push_back({Node{p, p, p}});
  open_ = true;
}

void ContourBuilder::LineTo(PointD p) {
  EnsureContour();
  // Handles on the anchor make the segment straight.
  contours_.back().push_back(Node{p, p, p});
  current_ = p;
}

void ContourBuilder::CurveTo(PointD c1, PointD c2, PointD p) {
  EnsureContour();
  // c1 becomes the outgoing handle of the node already there, and c2 the incoming handle of the
  // new node.
  contours_.back().back().out = c1;
  contours_.back().push_back(Node{c2, p, p});
  current_ = p;
}

void ContourBuilder::ArcTo(double rx, double ry, double xAxisDegrees, bool largeArc, bool sweep, PointD p) {
  const PointD p0 = current_;
  // Equal end points draw nothing, whatever the radii.
  if (Same(p0, p)) return;  // no arc at all
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  // A zero radius makes a straight line.
  if (rx == 0.0 || ry == 0.0) {
    LineTo(p);
    return;
  }
  const double phi = xAxisDegrees * kPi / 180.0;
  const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
  // Centre parameterisation.
  const double dx = (p0.x - p.x) / 2, dy = (p0.y - p.y) / 2;
  const double x1 = cosPhi * dx + sinPhi * dy, y1 = -sinPhi * dx + cosPhi * dy;
  const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  // lambda above 1 means the radii cannot reach p, so both grow by sqrt(lambda). From (0,0) to
  // (10,0) with rx = ry = 1, x1 = -5 and lambda = 25, so the radii become 5, num is 0, k is 0 and
  // the centre lands on the midpoint (5,0).
  if (lambda > 1.0) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  // A slightly negative num/den from rounding is taken as 0 rather than giving NaN.
  double k = den > 0.0 ? std::sqrt(std::max(0.0, num / den)) : 0.0;
  // The sign of k picks which of the two possible centres is used.
  if (largeArc == sweep) k = -k;
  const double cx1 = k * rx * y1 / ry, cy1 = -k * ry * x1 / rx;
  const double cx = cosPhi * cx1 - sinPhi * cy1 + (p0.x + p.x) / 2;
  const double cy = sinPhi * cx1 + cosPhi * cy1 + (p0.y + p.y) / 2;
  const double theta1 = std::atan2((y1 - cy1) / ry, (x1 - cx1) / rx);
  double dtheta = std::atan2((-y1 - cy1) / ry, (-x1 - cx1) / rx) - theta1;
  // dtheta is turned so it runs in the sweep direction: positive with sweep, negative without.
  if (sweep && dtheta < 0) dtheta += 2 * kPi;
  if (!sweep && dtheta > 0) dtheta -= 2 * kPi;
  // Degenerate numbers fall back to a straight line.
  if (!std::isfinite(dtheta) || !std::isfinite(cx) || !std::isfinite(cy)) {
    LineTo(p);
    return;
  }
  // Quarter turns at most per cubic segment.
  const int segments = std::max(1, int(std::ceil(std::fabs(dtheta) / (kPi / 2) - 1e-9)));
  const double step = dtheta / segments;
  // Handle length per unit of tangent for one cubic spanning step radians of the ellipse.
  const double t = 4.0 / 3.0 * std::tan(step / 4);
  auto onEllipse = [&](double a) {
    const double ex = rx * std::cos(a), ey = ry * std::sin(a);
    return PointD{cx + cosPhi * ex - sinPhi * ey, cy + sinPhi * ex + cosPhi * ey};
  };
  auto derivative = [&](double a) {
    const double ex = -rx * std::sin(a), ey = ry * std::cos(a);
    return PointD{cosPhi * ex - sinPhi * ey, sinPhi * ex + cosPhi * ey};
  };
  double a = theta1;
  for (int i = 0; i < segments; ++i) {
    const double b = a + step;
    // The first segment starts exactly at p0 and the last ends exactly at p, so rounding in
    // onEllipse leaves no gap at either end.
    const PointD s = i == 0 ? p0 : onEllipse(a), e = i + 1 == segments ? p : onEllipse(b);
    const PointD da = derivative(a), db = derivative(b);
    CurveTo({s.x + t * da.x, s.y + t * da.y}, {e.x - t * db.x, e.y - t * db.y}, e);
    a = b;
  }
}

void ContourBuilder::Close() {
  if (!open_) return;
  std::vector<Node>& c = contours_.back();
  // A closing node is added only when the last anchor is not already on the first.
  if (!Same(c.back().anchor, c.front().anchor)) c.push_back(Node{c.front().anchor, c.front().anchor, c.front().anchor});
  // The closing node is a copy of the first: both carry the handles of the
  // joint, the one coming in and the one going out.
  c.back().out = c.front().out;
  c.front().in = c.back().in;
  // After "Z" the current point is the contour's start, so the next segment begins there.
  current_ = start_;
  open_ = false;
}

std::vector<SubPath> ContourBuilder::Take(const Affine& m) {
  std::vector<SubPath> out;
  for (const std::vector<Node>& c : contours_) {
    // Contours of one node, left by a lone move, are dropped.
    if (c.size() < 2) continue;
    SubPath sub;
    sub.reserve(c.size());
    for (const Node& n : c) sub.push_back(PathNode{ToModel(m, n.in), ToModel(m, n.anchor), ToModel(m, n.out), 0});
    out.push_back(std::move(sub));
  }
  // The builder is emptied, so a second Take returns nothing.
  contours_.clear();
  open_ = false;
  return out;
}

bool ParsePathData(std::string_view d, const Affine& m, std::vector<SubPath>* out, size_t* errorAt) {
  ContourBuilder b;
  const std::string_view all = d;
  char command = 0;
  char previous = 0;
  PointD lastControl;  // the second control point of the last C/S or the control of Q/T
  bool ok = true;
  SkipSpaces(d);
  while (!d.empty()) {
    const std::string_view before = d;
    // A letter is recognised only when ArgumentCount knows it; any other character is read as the
    // start of a number.
    const bool letter = ArgumentCount(d[0]) >= 0;
    if (letter) {
      command = d[0];
      d.remove_prefix(1);
      SkipSpaces(d);
    } else if (command == 0 || command == 'Z' || command == 'z') {
      ok = false;  // numbers without a command
      d = before;
      break;
    }
    // The first command must be a move.
    if (!b.HasCurrent() && command != 'M' && command != 'm') {
      ok = false;
      d = before;
      break;
    }
    const int n = ArgumentCount(command);
    double v[7];
    bool read = true;
    for (int i = 0; i < n && read; ++i) {
      if (command == 'A' || command == 'a') {
        // Arguments 3 and 4 of an arc are flags read one character each, so "a1 1 0 01 5 5" reads.
        if (i == 3 || i == 4) {
          bool flag = false;
          read = ParseFlag(d, flag);
          v[i] = flag ? 1.0 : 0.0;
        } else {
          read = ParseNumber(d, v[i]);
        }
      } else {
        read = ParseNumber(d, v[i]);
      }
      SkipCommaSpaces(d);
    }
    if (!read) {
      ok = false;
      // d goes back to before, so *errorAt points at the start of the segment that failed, letter
      // or first number.
      d = before;
      break;
    }
    const bool rel = command >= 'a' && command <= 'z';
    // All pairs of one segment are relative to the same point, the current point before it, so the
    // controls of "c" are offsets from the start too.
    const PointD cur = b.HasCurrent() ? b.Current() : PointD{};
    auto at = [&](double x, double y) { return rel ? PointD{cur.x + x, cur.y + y} : PointD{x, y}; };
    const char upper = rel ? char(command - 'a' + 'A') : command;
    switch (upper) {
      case 'M':
        b.MoveTo(at(v[0], v[1]));
        // Pairs after a move are lines.
        command = rel ? 'l' : 'L';
        break;
      case 'L':
        b.LineTo(at(v[0], v[1]));
        break;
      case 'H':
        b.LineTo({rel ? cur.x + v[0] : v[0], cur.y});
        break;
      case 'V':
        b.LineTo({cur.x, rel ? cur.y + v[0] : v[0]});
        break;
      case 'C': {
        const PointD c2 = at(v[2], v[3]);
        b.CurveTo(at(v[0], v[1]), c2, at(v[4], v[5]));
        lastControl = c2;
        break;
      }
      case 'S': {
        // Clearing bit 0x20 uppercases the previous command; the first control is reflected only
        // after C or S, otherwise it is the current point.
        const char p = char(previous & ~0x20);
        const PointD c1 = (p == 'C' || p == 'S') ? PointD{2 * cur.x - lastControl.x, 2 * cur.y - lastControl.y} : cur;
        const PointD c2 = at(v[0], v[1]);
        b.CurveTo(c1, c2, at(v[2], v[3]));
        lastControl = c2;
        break;
      }
      case 'Q':
      case 'T': {
        const char p = char(previous & ~0x20);
        PointD q, end;
        if (upper == 'Q') {
          q = at(v[0], v[1]);
          end = at(v[2], v[3]);
        } else {
          // T reflects the last quadratic control only after Q or T, otherwise the control is the
          // current point.
          q = (p == 'Q' || p == 'T') ? PointD{2 * cur.x - lastControl.x, 2 * cur.y - lastControl.y} : cur;
          end = at(v[0], v[1]);
        }
        // The cubic with the same curve as the quadratic.
        b.CurveTo(Lerp(cur, q, 2.0 / 3.0), Lerp(end, q, 2.0 / 3.0), end);
        lastControl = q;
        break;
      }
      case 'A':
        b.ArcTo(v[0], v[1], v[2], v[3] != 0.0, v[4] != 0.0, at(v[5], v[6]));
        break;
      case 'Z':
        b.Close();
        break;
    }
    // Records the command just drawn for the next S or T test; a move counts as M even though
    // command now holds L.
    previous = upper == 'M' ? 'M' : command;
    if (upper == 'Z') previous = 'Z';
  }
  // The offset is counted from the start of the whole data.
  if (!ok && errorAt) *errorAt = size_t(d.data() - all.data());
  *out = b.Take(m);
  return ok;
}

}  // namespace zel::svg
