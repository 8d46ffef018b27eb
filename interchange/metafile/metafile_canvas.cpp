/*
 * Receives drawing calls from the metafile readers and builds model shapes from them in the target
 * drawing. Every logical point goes through dc_ into model coordinates and is clamped. Lines and
 * Beziers collect in figure_ as a flat point list that FlushFigure turns into path nodes. While a
 * path bracket is open, subpaths collect in bracket_ instead of becoming shapes, and PaintPath
 * later makes them one shape using the DC state at paint time. Text and pictures become their own
 * shapes, and Finish flushes what is pending and moves every shape by a reference point.
 */
#include "interchange/metafile/metafile_canvas.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "interchange/metafile/metafile_text.h"
#include "interchange/picture/bmp_reader.h"
#include "model/shape.h"
#include "model/text_layout.h"
#include "render/scaled_copy.h"

namespace zel::metafile {

namespace {

// Coordinates beyond this (mm/10, 10 km) come only from hostile files; they
// are clamped so that later integer conversions stay defined.
constexpr double kModelLimit = 1e8;
// Once this many states are saved, further saves are reported and dropped.
constexpr size_t kMaxSavedStates = 4096;
constexpr double kCircleHandle = 0.5522847498;  // Bezier handle length of a quarter circle, per radius
// Arcs are drawn as polylines with one point every 10 degrees.
constexpr double kArcStep = 0.17453293;          // 10 degrees
constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxTextSize = 100000.0;  // mm/10

float Clamped(double v) {
  // Non-finite values become 0 rather than being clamped.
  if (!std::isfinite(v)) return 0.0f;
  return float(std::clamp(v, -kModelLimit, kModelLimit));
}

// Wraps an angle into [0, 2π): -π/2 becomes 3π/2.
double Positive(double angle) {
  angle = std::fmod(angle, 2 * kPi);
  return angle < 0.0 ? angle + 2 * kPi : angle;
}

// A node whose handles sit on its anchor, so the segments on both sides of it are straight.
PathNode Straight(PointF p) { return PathNode{p, p, p, 0}; }

// Pictures are brought down to a few hundred pixels anyway; a header that
// asks for more than this (a few bytes of run-length data can) is refused
// before anything is allocated.
constexpr uint64_t kMaxPicturePixels = uint64_t(4096) * 4096;

// Width times height from the header of a BMP file image, 0 when unknown.
uint64_t PixelCount(std::string_view bmp) {
  auto le = [&](size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(uint8_t(bmp[at + size_t(i)])) << (8 * i);
    return v;
  };
  // The info header size at byte 14 picks the layout. A size of 12 has 16-bit width and height at
  // 18 and 20; any other size has 32-bit values at 18 and 22, and a negative height (rows stored
  // top-down) counts by its magnitude.
  if (bmp.size() < 26) return 0;
  if (le(14, 4) == 12) return le(18, 2) * le(20, 2);
  if (bmp.size() < 26 + 4) return 0;
  const int64_t w = int32_t(le(18, 4)), h = int32_t(le(22, 4));
  return uint64_t(w < 0 ? -w : w) * uint64_t(h < 0 ? -h : h);
}

}  // namespace

MetafileCanvas::MetafileCanvas(Drawing& drawing, ImportReport& report) : drawing_(drawing), report_(report) {}

PointF MetafileCanvas::Map(PointD logical) const {
  const PointD m = dc_.ToModel(logical);
  return {Clamped(m.x), Clamped(m.y)};
}

void MetafileCanvas::SaveDc() {
  if (saved_.size() >= kMaxSavedStates) {
    report_.Note("too many saved drawing states", where);
    return;
  }
  saved_.push_back(dc_);
}

void MetafileCanvas::RestoreDc(int level) {
  EndStroke();
  const int64_t n = int64_t(saved_.size());
  // A negative level counts back from the top and a positive one is 1-based from the bottom. With
  // 3 saved, -1 restores index 2 and 1 restores index 0. The restored entry and every entry above
  // it are discarded, and an out-of-range level changes nothing.
  const int64_t index = level < 0 ? n + level : int64_t(level) - 1;
  if (index < 0 || index >= n) return;
  dc_ = saved_[size_t(index)];
  saved_.resize(size_t(index));
}

// --- Figures -----------------------------------------------------------------

void MetafileCanvas::EnsureFigureStarted() {
  // A figure with no points starts at the current position, so a LineTo or BezierTo right after a
  // stroke still has a start.
  if (!figure_.points.empty()) return;
  const PointF p = Map(dc_.position);
  figure_.points = {p, p};
}

void MetafileCanvas::MoveTo(PointD p) {
  FlushFigure();
  const PointF m = Map(p);
  // The first two points are the in handle and anchor of the first node. After them the points
  // come in threes: the previous node's out handle, the next node's in handle and its anchor.
  figure_.points = {m, m};
  dc_.position = p;
}

void MetafileCanvas::LineTo(PointD p) {
  EnsureFigureStarted();
  const PointF m = Map(p);
  // The previous anchor becomes its own out handle, and the new point is both in handle and
  // anchor, which makes the segment straight.
  figure_.points.push_back(figure_.points.back());
  figure_.points.push_back(m);
  figure_.points.push_back(m);
  dc_.position = p;
}

void MetafileCanvas::BezierTo(const PointD* points, size_t count) {
  if (count < 3) return;
  EnsureFigureStarted();
  // Only complete triples are used; one or two points left at the end are ignored.
  for (size_t i = 0; i + 3 <= count; i += 3) {
    figure_.points.push_back(Map(points[i]));
    figure_.points.push_back(Map(points[i + 1]));
    figure_.points.push_back(Map(points[i + 2]));
    dc_.position = points[i + 2];
  }
}

void MetafileCanvas::CloseFigure() {
  if (figure_.points.size() < 2) return;
  // Index 1 is the first anchor, so closing adds a straight segment back to where the figure
  // began.
  const PointF first = figure_.points[1];
  figure_.points.push_back(figure_.points.back());
  figure_.points.push_back(first);
  figure_.points.push_back(first);
  FlushFigure();
}

SubPath MetafileCanvas::MakeSubPath(const std::vector<PointF>& points) const {
  SubPath nodes;
  if (points.empty()) return nodes;
  std::vector<PointF> p = points;
  while (p.size() % 3 != 0) p.push_back(p.back());
  nodes.reserve(p.size() / 3);
  for (size_t i = 0; i < p.size(); i += 3) nodes.push_back(PathNode{p[i], p[i + 1], p[i + 2], 0});
  return nodes;
}

void MetafileCanvas::FlushFigure() {
  if (figure_.points.size() >= 3) {
    SubPath nodes = MakeSubPath(figure_.points);
    if (nodes.size() >= 2) {
      std::vector<SubPath> one;
      one.push_back(std::move(nodes));
      // Loose figures are only ever stroked, never filled.
      AddSubPaths(std::move(one), false, true);
    }
  }
  figure_.points.clear();
}

int MetafileCanvas::PenWidth() const {
  const PointD s = dc_.LengthScale();
  // The width is scaled by the mean of the two length scales, then rounded and capped at 10. Width
  // 3 with scales 2 and 4 gives 9, and width 10 with scales 2 and 2 gives 10. The cap at 1e6 keeps
  // lround within range.
  const double w = dc_.pen.width * 0.5 * (s.x + s.y);
  if (!std::isfinite(w) || w <= 0.0) return 0;
  return int(std::min(std::lround(std::min(w, 1e6)), 10L));
}

void MetafileCanvas::AddSubPaths(std::vector<SubPath> paths, bool fill, bool stroke) {
  // Subpaths with fewer than two nodes cannot form a segment and are dropped, both here and inside
  // brackets.
  std::erase_if(paths, [](const SubPath& s) { return s.size() < 2; });
  if (paths.empty()) return;
  if (inBracket_) {
    for (SubPath& s : paths) bracket_.push_back(std::move(s));
    return;
  }
  auto shape = std::make_unique<Shape>(KindPath);
  PathContent* path = shape->path();
  path->subPaths = std::move(paths);
  path->penStyle = stroke ? dc_.pen.style : kPenNull;
  path->lineWidth = PenWidth();
  path->penColor = dc_.pen.color;
  path->brushStyle = fill ? dc_.brush.style : kBrushNull;
  shape->fillColor = fill ? dc_.brush.color : 0;
  // With keepInvisible_ set, a shape with neither pen nor brush gets a solid pen so that it stays
  // visible.
  if (keepInvisible_ && path->penStyle == kPenNull && path->brushStyle == kBrushNull) path->penStyle = kPenSolid;
  drawing_.Add(std::move(shape));
}

// --- Path brackets -------------------------------------------------------------

void MetafileCanvas::BeginPath() {
  FlushFigure();
  bracket_.clear();
  inBracket_ = true;
}

void MetafileCanvas::AbortPath() {
  figure_.points.clear();
  bracket_.clear();
  inBracket_ = false;
}

void MetafileCanvas::PaintPath(bool fill, bool stroke) {
  // Painting without an open bracket has no path to paint.
  if (!inBracket_) return;
  FlushFigure();
  inBracket_ = false;
  // bracket_ is moved out and cleared, so a later bracket never sees these subpaths.
  std::vector<SubPath> paths = std::move(bracket_);
  bracket_.clear();
  AddSubPaths(std::move(paths), fill, stroke);
}

// --- Shapes ------------------------------------------------------------------

void MetafileCanvas::Polygon(const std::vector<PointD>& points, bool closed) {
  PolyPolygon({points}, closed);
}

void MetafileCanvas::PolyPolygon(const std::vector<std::vector<PointD>>& rings, bool closed) {
  FlushFigure();
  std::vector<SubPath> paths;
  for (const std::vector<PointD>& ring : rings) {
    SubPath nodes;
    nodes.reserve(ring.size() + 1);
    for (const PointD& p : ring) nodes.push_back(Straight(Map(p)));
    // Closed rings get their first node appended unless they already end on it. A ring is filled
    // exactly when it is closed.
    if (closed && nodes.size() >= 2 && !PointsEqual(nodes.front().anchor, nodes.back().anchor))
      nodes.push_back(nodes.front());
    paths.push_back(std::move(nodes));
  }
  AddSubPaths(std::move(paths), closed, true);
}

void MetafileCanvas::PolyBezier(const PointD* points, size_t count) {
  FlushFigure();
  // A poly-Bezier needs a start point plus at least one triple.
  if (count < 4) return;
  MoveTo(points[0]);
  BezierTo(points + 1, count - 1);
  FlushFigure();
}

void MetafileCanvas::Rectangle(PointD a, PointD b) {
  Polygon({{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}, {a.x, a.y}}, true);
}

void MetafileCanvas::Ellipse(PointD a, PointD b) {
  FlushFigure();
  const double l = a.x, t = a.y, r = b.x, bo = b.y;
  const double cx = (l + r) / 2, cy = (t + bo) / 2;
  // Handles are a fixed share of the full width and height, so the four quarter curves meet at the
  // top, right, bottom and left centres. The fifth node repeats the first to close the outline.
  const double kx = (r - l) * kEllipseHandle, ky = (bo - t) * kEllipseHandle;
  auto node = [&](double x, double y, double ix, double iy, double ox, double oy) {
    return PathNode{Map({ix, iy}), Map({x, y}), Map({ox, oy}), 0};
  };
  SubPath nodes{node(cx, t, cx - kx, t, cx + kx, t), node(r, cy, r, cy - ky, r, cy + ky),
                node(cx, bo, cx + kx, bo, cx - kx, bo), node(l, cy, l, cy + ky, l, cy - ky),
                node(cx, t, cx - kx, t, cx + kx, t)};
  std::vector<SubPath> one;
  one.push_back(std::move(nodes));
  AddSubPaths(std::move(one), true, true);
}

void MetafileCanvas::RoundRect(PointD a, PointD b, double cornerWidth, double cornerHeight) {
  const double l = std::min(a.x, b.x), r = std::max(a.x, b.x);
  const double t = std::min(a.y, b.y), bo = std::max(a.y, b.y);
  // Each radius is half the given corner size, capped at half the box. A corner width of 40 on a
  // box 30 wide gives rx = min(20, 15) = 15. A zero radius falls back to a plain rectangle.
  const double rx = std::min(std::fabs(cornerWidth) / 2, (r - l) / 2);
  const double ry = std::min(std::fabs(cornerHeight) / 2, (bo - t) / 2);
  if (rx <= 0.0 || ry <= 0.0) {
    Rectangle({l, t}, {r, bo});
    return;
  }
  FlushFigure();
  const double kx = rx * kCircleHandle, ky = ry * kCircleHandle;
  auto node = [&](double ix, double iy, double x, double y, double ox, double oy) {
    return PathNode{Map({ix, iy}), Map({x, y}), Map({ox, oy}), 0};
  };
  // Nodes alternate between the end of a straight edge and the start of a corner; each corner uses
  // one handle of length radius × kCircleHandle on each side.
  SubPath nodes{
      node(l + rx, t, l + rx, t, l + rx, t),
      node(r - rx, t, r - rx, t, r - rx + kx, t),
      node(r, t + ry - ky, r, t + ry, r, t + ry),
      node(r, bo - ry, r, bo - ry, r, bo - ry + ky),
      node(r - rx + kx, bo, r - rx, bo, r - rx, bo),
      node(l + rx, bo, l + rx, bo, l + rx - kx, bo),
      node(l, bo - ry + ky, l, bo - ry, l, bo - ry),
      node(l, t + ry, l, t + ry, l, t + ry - ky),
      node(l + rx - kx, t, l + rx, t, l + rx, t),
  };
  std::vector<SubPath> one;
  one.push_back(std::move(nodes));
  AddSubPaths(std::move(one), true, true);
}

std::vector<PointD> MetafileCanvas::ArcPoints(PointD a, PointD b, PointD start, PointD end) const {
  const PointD c{(a.x + b.x) / 2, (a.y + b.y) / 2};
  const double ra = std::fabs(b.x - a.x) / 2, rb = std::fabs(b.y - a.y) / 2;
  const double s = Positive(std::atan2(start.y - c.y, start.x - c.x));
  const double e = Positive(std::atan2(end.y - c.y, end.x - c.x));
  // Arcs run counter-clockwise on the page unless the file says otherwise;
  // angles decrease that way on a y-down page, and a flipping mapping turns
  // the sense round.
  const PointD scale = dc_.mapping.Scale();
  bool clockwise = dc_.arcClockwise;
  if ((scale.x < 0) != (scale.y < 0)) clockwise = !clockwise;
  const double dir = clockwise ? 1.0 : -1.0;
  double sweep = Positive(clockwise ? e - s : s - e);
  // Equal start and end angles mean a full ellipse.
  if (sweep == 0.0) sweep = 2 * kPi;
  auto at = [&](double theta) {
    const double sn = std::sin(theta), cs = std::cos(theta);
    // The ellipse's radius at angle theta, ab / √((a sin θ)² + (b cos θ)²), places the point where
    // the ray from the centre through the start or end point crosses the ellipse.
    const double root = std::sqrt((ra * sn) * (ra * sn) + (rb * cs) * (rb * cs));
    if (root == 0.0) return c;
    const double r = ra * rb / root;
    return PointD{c.x + r * cs, c.y + r * sn};
  };
  std::vector<PointD> points;
  // At most 37 stepped points, then the exact end point. A 90 degree sweep gives steps 0 to 8 plus
  // the end, 10 points in all.
  for (int i = 0; i < 37 && i * kArcStep < sweep; ++i) points.push_back(at(s + dir * i * kArcStep));
  points.push_back(at(e));
  return points;
}

void MetafileCanvas::Arc(ArcKind kind, PointD a, PointD b, PointD start, PointD end) {
  std::vector<PointD> points = ArcPoints(a, b, start, end);
  if (kind == ArcKind::kPie) {
    const PointD c{(a.x + b.x) / 2, (a.y + b.y) / 2};
    // A pie starts and ends at the centre; pies and chords are closed and filled, while plain arcs
    // stay open and unfilled.
    points.insert(points.begin(), c);
  }
  Polygon(points, kind != ArcKind::kArc);
}

void MetafileCanvas::ArcTo(PointD a, PointD b, PointD start, PointD end) {
  // The arc joins the current figure with straight segments, starting with one from the current
  // position to the arc's start.
  for (const PointD& p : ArcPoints(a, b, start, end)) LineTo(p);
}

void MetafileCanvas::PatternFill(PointD a, PointD b, uint32_t rasterOp) {
  FlushFigure();
  ColorRef color = dc_.brush.color;
  if (rasterOp == 0xFF0062) {
    color = 0xFFFFFF;  // whiteness
  } else if (rasterOp == 0x000042) {
    color = 0;  // blackness
  } else if (rasterOp != 0xF00021 || dc_.brush.style == kBrushNull) {
    report_.Note("pattern fill with a raster operation skipped", where);
    return;
  }
  // The DC is swapped for a null pen and solid brush only while the rectangle is drawn, and
  // keepInvisible_ is turned off so it gets no pen.
  const DcState keep = dc_;
  dc_.pen.style = kPenNull;
  dc_.brush = {kBrushSolid, color};
  const bool keepInvisible = keepInvisible_;
  keepInvisible_ = false;
  Rectangle(a, b);
  keepInvisible_ = keepInvisible;
  dc_ = keep;
}

// --- Text and pictures -------------------------------------------------------------

void MetafileCanvas::Text(PointD reference, std::u16string text) {
  FlushFigure();
  // Text stops at the first NUL character.
  if (const size_t nul = text.find(u'\0'); nul != std::u16string::npos) text.resize(nul);
  if (text.empty()) return;
  auto shape = std::make_unique<Shape>(KindText);
  TextContent* t = shape->text();
  const FontState& font = dc_.font;
  // Symbol characters were turned into Unicode by the readers; they are
  // drawn in the default face, which has them there.
  t->faceName = faces_.Resolve(IsSymbolFont(font) ? std::u16string() : font.face);
  // A zero height defaults to 16 logical units. A positive height gives the cell, which is reduced
  // to the em share of the resolved face; a negative height is already the character height.
  double height = font.height == 0.0 ? 16.0 : font.height;
  height = std::fabs(height) * dc_.LengthScale().y;
  if (font.height > 0.0) height *= EmShareOfCell(t->faceName, font);
  // Ten metres high is more than any page holds; larger sizes come from
  // damaged files.
  t->size = float(height >= 1.0 ? std::min(height, kMaxTextSize) : 1.0);
  t->styleBits = (font.weight >= 700 ? kTextBold : 0) | (font.italic || NamesItalic(font.face) ? kTextItalic : 0) |
                 (font.underline ? kTextUnderline : 0);
  t->text = std::move(text);
  shape->fillColor = dc_.textColor;

  // The direction of the baseline on the page: the escapement turned by
  // the world transform and the page mapping.
  const PointF r = Map(reference);
  const PointF along = Map({reference.x + 1000.0, reference.y});
  // The baseline's page angle comes from mapping a point 1000 units along logical x; y is negated
  // because the page is y-down. With an identity mapping and escapement 900 the text gets 90
  // degrees.
  const double pageAngle = std::atan2(-(double(along.y) - r.y), double(along.x) - r.x);
  double degrees = font.escapement * 0.1 + pageAngle / kDegToRad;
  degrees = std::fmod(degrees, 360.0);
  if (degrees < 0) degrees += 360.0;
  t->angle = float(degrees);

  // The file gives the reference point of the alignment; our anchor is the
  // top left of the first line.
  double dx = 0.0, dy = 0.0;
  if (std::shared_ptr<Font> f = TextFont(*t)) {
    const double w = f->Measure(t->text).cx;
    switch (dc_.textAlign & kAlignFlagCenter) {
      case kAlignFlagCenter: dx = -w / 2; break;
      case kAlignFlagRight: dx = -w; break;
      default: break;
    }
    switch (dc_.textAlign & kAlignFlagBaseline) {
      case kAlignFlagBaseline: dy = -f->ascent(); break;
      case kAlignFlagBottom: dy = -f->height(); break;
      default: break;
    }
  }
  const double a = t->angle * kDegToRad;
  // The alignment offset is turned by the text angle before being added, so it follows a rotated
  // baseline.
  t->anchor = {Clamped(r.x + dx * std::cos(a) + dy * std::sin(a)),
               Clamped(r.y - dx * std::sin(a) + dy * std::cos(a))};
  drawing_.Add(std::move(shape));
}

void MetafileCanvas::Picture(const std::string& bmpFile, PointD a, PointD b, uint32_t rasterOp,
                             const char* what) {
  FlushFigure();
  // The size check reads only the header, so oversized pictures are refused before decoding
  // allocates anything.
  if (PixelCount(bmpFile) > kMaxPicturePixels) {
    report_.Note(std::string(what) + " picture too large to load", where);
    return;
  }
  DibImage dib;
  PictureError error;
  const auto* data = reinterpret_cast<const uint8_t*>(bmpFile.data());
  if (!DecodeBmp({data, bmpFile.size()}, &dib, &error)) {
    report_.Note(std::string(what) + " picture could not be read: " + error.detail, where);
    return;
  }
  const int w = dib.header.width, h = std::abs(dib.header.height);
  // Pictures over pictureLimit_ on either side are resampled to fit within it, keeping their
  // aspect ratio and at least one pixel each way.
  if (w > pictureLimit_ || h > pictureLimit_) {
    const IntRect fit = FitKeepingAspect(w, h, pictureLimit_, pictureLimit_);
    const int fw = std::max(1, fit.right - fit.left), fh = std::max(1, fit.bottom - fit.top);
    std::unique_ptr<DibImage> small = ScaledCopy(&dib, fw, fh, false);
    if (!small) {
      report_.Note(std::string(what) + " picture could not be resampled", where);
      return;
    }
    dib = std::move(*small);
  }
  auto shape = std::make_unique<Shape>(KindImage);
  ImageContent* image = shape->image();
  image->dib = std::move(dib);
  const PointF p0 = Map(a), p1 = Map(b);
  image->placement = RectF{p0.x, p1.x, p0.y, p1.y};
  image->rasterOp = rasterOp;
  drawing_.Add(std::move(shape));
}

void MetafileCanvas::Finish(const PointF* reference) {
  // An unpainted bracket is reported and its subpaths discarded, so they never become shapes.
  if (inBracket_) {
    report_.Note("path bracket never painted", where);
    AbortPath();
  }
  FlushFigure();
  for (int i = 0; i < drawing_.Count(); ++i) drawing_.GetShape(i)->UpdateBounds();
  // Bounds are brought up to date before they are measured; an empty drawing is left as it is.
  if (drawing_.Count() == 0) return;
  PointF centre;
  if (reference) {
    centre = *reference;
  } else {
    const RectF b = drawing_.Bounds(false);
    centre = {(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2};
  }
  Transform move;
  move.Translate(centre.x, centre.y);
  // Every shape moves by the same translation, so the shapes keep their positions relative to each
  // other.
  for (int i = 0; i < drawing_.Count(); ++i) drawing_.GetShape(i)->Transform(move);
}

}  // namespace zel::metafile
