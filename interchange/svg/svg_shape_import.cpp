// The drawn elements of SVG as paths and pictures: rect, circle, ellipse,
// line, polyline, polygon, path and image.
#include <algorithm>
#include <cmath>

#include "interchange/svg/svg_grammar.h"
#include "interchange/svg/svg_path_data.h"
#include "interchange/svg/svg_picture.h"
#include "interchange/svg/svg_reader_p.h"

namespace zel::svg {

namespace {

// Multiplied by a radius, this gives the distance of each cubic handle from the end of a quarter
// arc: for rx = 10 the handles sit 5.52 from the axis points.
constexpr double kKappa = 0.5522847498;  // handle length of a quarter circle
// Converts a stroke width given in pixels into line-width units. A 3-pixel non-scaling stroke
// gives lround(3 × 254 / 96) = lround(7.94) = 8.
constexpr double kPixelToModel = 254.0 / 96.0;
// Upper bound of the clamp in AddPath, so that lround and the int cast always get a representable
// value.
constexpr int kMaxLineWidth = 100000;

// A closed ellipse of four quarter arcs, or a rectangle with rounded
// corners, in user units.
void AddEllipse(ContourBuilder& b, double cx, double cy, double rx, double ry) {
  // The contour starts at the rightmost point and runs through four quarter curves, in user units.
  // The caller maps it later through Take(m).
  const double kx = rx * kKappa, ky = ry * kKappa;
  b.MoveTo({cx + rx, cy});
  b.CurveTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
  b.CurveTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
  b.CurveTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
  b.CurveTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
  b.Close();
}

// kx is the distance from the corner to the handle, so each handle lies kKappa × rx from its arc's
// end. The caller clamps rx to at most w/2 and ry to at most h/2, which keeps the straight edges
// from running backwards.
void AddRoundedRect(ContourBuilder& b, double x, double y, double w, double h, double rx, double ry) {
  const double kx = rx * (1 - kKappa), ky = ry * (1 - kKappa);
  b.MoveTo({x + rx, y});
  b.LineTo({x + w - rx, y});
  b.CurveTo({x + w - kx, y}, {x + w, y + ky}, {x + w, y + ry});
  b.LineTo({x + w, y + h - ry});
  b.CurveTo({x + w, y + h - ky}, {x + w - kx, y + h}, {x + w - rx, y + h});
  b.LineTo({x + rx, y + h});
  b.CurveTo({x + kx, y + h}, {x, y + h - ky}, {x, y + h - ry});
  b.LineTo({x, y + ry});
  b.CurveTo({x, y + ky}, {x + kx, y}, {x + rx, y});
  b.Close();
}

// Every node's two handles and its anchor are tested. The negated comparison makes NaN fail as
// well as values beyond kMaxCoordinate. The contours are already mapped through the element's
// matrix.
bool InRange(const std::vector<SubPath>& contours) {
  for (const SubPath& s : contours) {
    for (const PathNode& n : s) {
      for (PointF p : {n.in, n.anchor, n.out}) {
        if (!(std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate)) return false;
      }
    }
  }
  return true;
}

}  // namespace

// A missing attribute or text that ParseLength rejects gives the fallback. Callers pass -1 as the
// fallback where they must tell an absent radius from a zero one.
double Reader::Length(const XmlElement& e, std::string_view name, double fallback, double percentBase) const {
  const std::string* a = e.Attribute(name);
  if (!a) return fallback;
  LengthContext context;
  context.percentBase = percentBase;
  double v;
  return ParseLength(*a, v, context) ? v : fallback;
}

// Once kMaxShapes is reached, each further shape is dropped. The note is written only once because
// truncated_ guards it. Bounds are updated before the shape goes into the drawing.
bool Reader::Accept(std::unique_ptr<Shape> shape, const XmlElement& e) {
  if (shapes_ >= kMaxShapes) {
    if (!truncated_) Note("drawing too large; the rest left out", e);
    truncated_ = true;
    return false;
  }
  shape->pageIndex = 0;
  shape->UpdateBounds();
  drawing_.Add(std::move(shape));
  ++shapes_;
  return true;
}

// The basic shapes are built in user units and mapped by b.Take(m) at the end. Path data is mapped
// while it is parsed, so that branch hands its contours over itself and returns early.
void Reader::AddBasicShape(const XmlElement& e, const Affine& m, const Style& style, int group) {
  ContourBuilder b;
  const std::string& name = e.name;
  const double vw = viewport_.w, vh = viewport_.h;
  if (name == "rect") {
    const double x = Length(e, "x", 0, vw), y = Length(e, "y", 0, vh);
    const double w = Length(e, "width", 0, vw), h = Length(e, "height", 0, vh);
    // The negated tests also skip a NaN width, and a missing one through its fallback of 0.
    if (!(w > 0) || !(h > 0)) return;  // not drawn
    // -1 marks a radius as absent, and one given radius serves for both: rx="5" alone gives ry =
    // 5. rx="30" on a width of 40 is clamped to 20.
    double rx = Length(e, "rx", -1, vw), ry = Length(e, "ry", -1, vh);
    if (rx < 0) rx = ry;
    if (ry < 0) ry = rx;
    rx = std::clamp(rx, 0.0, w / 2);
    ry = std::clamp(ry, 0.0, h / 2);
    // If either radius is 0 after clamping, the corners stay square.
    if (rx > 0 && ry > 0) {
      AddRoundedRect(b, x, y, w, h, rx, ry);
    } else {
      b.MoveTo({x, y});
      b.LineTo({x + w, y});
      b.LineTo({x + w, y + h});
      b.LineTo({x, y + h});
      b.Close();
    }
  } else if (name == "circle" || name == "ellipse") {
    const double cx = Length(e, "cx", 0, vw), cy = Length(e, "cy", 0, vh);
    double rx, ry;
    if (name == "circle") {
      // Percentages of r are taken against diagonal_, the viewport's diagonal divided by sqrt(2).
      rx = ry = Length(e, "r", 0, diagonal_);
    } else {
      rx = Length(e, "rx", -1, vw);
      ry = Length(e, "ry", -1, vh);
      if (rx < 0) rx = ry;  // "auto" takes the other radius
      if (ry < 0) ry = rx;
    }
    if (!(rx > 0) || !(ry > 0)) return;
    AddEllipse(b, cx, cy, rx, ry);
  } else if (name == "line") {
    // An open contour of two nodes; it is never closed.
    b.MoveTo({Length(e, "x1", 0, vw), Length(e, "y1", 0, vh)});
    b.LineTo({Length(e, "x2", 0, vw), Length(e, "y2", 0, vh)});
  } else if (name == "polyline" || name == "polygon") {
    std::vector<double> n;
    const std::string* points = e.Attribute("points");
    // An odd number or bad text: the points before it are drawn.
    if (points && !ParseNumberList(*points, n)) Note("point list with an error; read up to it", e);
    // At least two points are needed. The loop condition i + 1 < n.size() drops an odd trailing
    // number: for "0 0 10 0 10" only (0,0) and (10,0) are drawn.
    if (n.size() < 4) return;
    b.MoveTo({n[0], n[1]});
    for (size_t i = 2; i + 1 < n.size(); i += 2) b.LineTo({n[i], n[i + 1]});
    if (name == "polygon") b.Close();
  } else if (name == "path") {
    const std::string* d = e.Attribute("d");
    if (!d) return;
    std::vector<SubPath> contours;
    size_t errorAt = 0;
    // On an error, contours hold what was read before it and are still passed on to AddPath.
    if (!ParsePathData(*d, m, &contours, &errorAt)) {
      Note("path data with an error; read up to it", e);
    }
    AddPath(std::move(contours), e, m, style, group);
    return;
  }
  AddPath(b.Take(m), e, m, style, group);
}

// The alphas are derived from the style, fill and stroke are chosen, and colours are laid over
// white. The width is converted, and the shape goes through Accept with its caller's group. A
// contour with any point out of range drops the whole shape.
void Reader::AddPath(std::vector<SubPath> contours, const XmlElement& e, const Affine& m, const Style& style,
                     int group) {
  if (contours.empty()) return;
  if (!InRange(contours)) {
    Note("shape far outside the page left out", e);
    return;
  }
  auto shape = std::make_unique<Shape>(KindPath);
  PathContent& path = *shape->path();
  // For example, a group opacity of 0.5 that reaches the element through inheritedOpacity,
  // together with fill-opacity 0.5, gives a fillAlpha of 0.25.
  const double opacity = style.inheritedOpacity * style.opacity;
  const double fillAlpha = style.fillOpacity * opacity, strokeAlpha = style.strokeOpacity * opacity;
  // A paint whose alpha is 0 is dropped. A stroke also needs a width above 0.
  const bool fill = !style.fill.none && fillAlpha > 0.0;
  const bool stroke = !style.stroke.none && strokeAlpha > 0.0 && style.strokeWidth > 0.0;
  if ((fill && fillAlpha < 1.0) || (stroke && strokeAlpha < 1.0)) Note("transparency approximated over white", e);
  path.brushStyle = fill ? kBrushSolid : kBrushNull;
  shape->fillColor = fill ? OverWhite(style.Resolve(style.fill), fillAlpha) : 0;
  path.penStyle = stroke ? kPenSolid : kPenNull;
  if (stroke) {
    path.penColor = OverWhite(style.Resolve(style.stroke), strokeAlpha);
    // A hairline of one pixel comes back as the finest line.
    const double width = style.nonScalingStroke ? (style.strokeWidth <= 1.0 ? 0.0 : style.strokeWidth * kPixelToModel)
                                                : style.strokeWidth * m.MeanScale();
    path.lineWidth = int(std::lround(std::clamp(width, 0.0, double(kMaxLineWidth))));
    if (style.dashed) Note("dashed line drawn solid", e);
  }
  // The note is given only for a fill of more than one contour.
  if (fill && !style.evenOdd && contours.size() > 1) Note("non-zero fill rule drawn even-odd", e);
  // The program's own dotted brush.
  const std::string* brush = e.Attribute("zel:brush");
  const std::string* dotsColour = e.Attribute("zel:fill");
  ColorRef dots;
  // zel:brush="dotted" with a zel:fill that parses overrides both the brush and the fill colour,
  // even when fill was none or fully transparent.
  if (brush && *brush == "dotted" && dotsColour && ParseColor(*dotsColour, dots)) {
    path.brushStyle = kBrushDotted;
    shape->fillColor = dots;
  }
  path.subPaths = std::move(contours);
  shape->groupId = group;
  Accept(std::move(shape), e);
}

void Reader::AddImage(const XmlElement& e, const Affine& m, const Style&, int group) {
  const std::string* href = e.Attribute("xlink:href");
  if (!href) href = e.Attribute("href");
  if (!href) {
    Note("picture without a reference left out", e);
    return;
  }
  DibImage picture;
  std::string why;
  // A relative reference is resolved against baseDir_. A failure reason goes into the report as it
  // stands.
  if (!LoadHrefPicture(*href, baseDir_, &picture, &why)) {
    Note(why, e);
    return;
  }
  // A bitmap header's height can be negative for rows stored top-down, so its magnitude is the
  // pixel height.
  const double pw = picture.header.width, ph = std::abs(picture.header.height);
  const double x = Length(e, "x", 0, viewport_.w), y = Length(e, "y", 0, viewport_.h);
  // A missing width or height takes the picture's own pixel size.
  const double w = Length(e, "width", pw, viewport_.w), h = Length(e, "height", ph, viewport_.h);
  if (!(w > 0) || !(h > 0) || !(pw > 0) || !(ph > 0)) return;
  const std::string* par = e.Attribute("preserveAspectRatio");
  std::string_view mode = par ? Trim(*par) : std::string_view();
  // The word "slice" is cut from the mode so that ViewBoxMatrix sees only the alignment: "xMinYMin
  // slice" becomes "xMinYMin ".
  if (mode.find("slice") != std::string_view::npos) {
    Note("picture cropping (slice) drawn as meet", e);
    mode = mode.substr(0, mode.find("slice"));
  }
  // The picture's own box placed into (x, y, w, h).
  const Affine fit = Affine::Translate(x, y) * ViewBoxMatrix(Box{0, 0, pw, ph}, w, h, mode);
  const Affine full = m * fit;
  // b and c are the off-diagonal terms. The picture keeps only the box of its two mapped corners,
  // so any rotation or skew is lost.
  if (std::fabs(full.b) > 1e-9 || std::fabs(full.c) > 1e-9) Note("rotated or skewed picture placed upright", e);
  const PointD p0 = full.Apply(0, 0), p1 = full.Apply(pw, ph);
  for (double v : {p0.x, p0.y, p1.x, p1.y}) {
    if (!(std::fabs(v) <= kMaxCoordinate)) {
      Note("shape far outside the page left out", e);
      return;
    }
  }
  auto shape = std::make_unique<Shape>(KindImage);
  shape->image()->dib = std::move(picture);
  shape->image()->placement = RectF{float(p0.x), float(p1.x), float(p0.y), float(p1.y)};
  shape->groupId = group;
  Accept(std::move(shape), e);
}

}  // namespace zel::svg
