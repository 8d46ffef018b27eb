// Internals of the content interpreter, shared by its files (one per
// concern: state and dispatch, paths and painting, colour, pictures, text,
// XObjects).
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "interchange/pdf/qpdf_api.h"

#include "interchange/pdf/pdf_content_tokens.h"
#include "interchange/pdf/pdf_document.h"
#include "interchange/pdf/pdf_font.h"
#include "model/drawing.h"

namespace zel::pdf {

struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  // Within what a float holds: a hostile matrix must not overflow the cast.
  PointF Apply(double x, double y) const {
    return {float(std::clamp(a * x + c * y + e, -1e30, 1e30)), float(std::clamp(b * x + d * y + f, -1e30, 1e30))};
  }
  // This first, then n.
  Matrix Then(const Matrix& n) const {
    return {a * n.a + b * n.c, a * n.b + b * n.d, c * n.a + d * n.c, c * n.b + d * n.d, e * n.a + f * n.c + n.e,
            e * n.b + f * n.d + n.f};
  }
  // The factor lengths grow by (the square root of the area factor).
  double Scale() const;
  bool Upright() const { return std::abs(b) < 1e-9 * (std::abs(a) + std::abs(d)) && std::abs(c) < 1e-9 * (std::abs(a) + std::abs(d)); }
};

struct Rect {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A colour space reduced to what turns components into a colour.
struct Space {
  enum Family { kGray, kRgb, kCmyk, kLab, kIndexed, kTint, kPattern };
  Family family = kGray;
  int components = 1;
  std::shared_ptr<const Space> base;  // Indexed: the base; tint: the alternate
  std::string lookup;                 // Indexed: hival + 1 entries of base components
  int hival = 0;
  QPDFObjectHandle function;          // tint: the tint transform
  std::vector<double> Initial() const;
};
using SpaceRef = std::shared_ptr<const Space>;

struct GraphicsState {
  Matrix ctm;
  SpaceRef fillSpace, strokeSpace;
  ColorRef fill = 0, stroke = 0;
  double lineWidth = 1;
  std::vector<double> dash;  // on and off lengths in user space; empty: solid
  double dashPhase = 0;
  int cap = 0, join = 0;
  double fillAlpha = 1, strokeAlpha = 1;
  bool clipped = false;   // `clip` bounds what is painted
  Rect clip;              // in output space
  // The last clip that is no rectangle, kept to paint shadings into.
  std::shared_ptr<const std::vector<std::vector<PointF>>> clipPath;
  // Text state.
  std::shared_ptr<const PdfFont> font;
  double fontSize = 0, charSpace = 0, wordSpace = 0, hscale = 1, leading = 0, rise = 0;
  int render = 0;
};

class Interpreter {
 public:
  Interpreter(Document& doc, Drawing& drawing, int pageIndex);
  // Runs a content stream with the given resources and starting matrix.
  void Run(const std::string& content, QPDFObjectHandle resources, const Matrix& ctm);
  int made() const { return made_; }
  // What lies outside the page is not shown; the page's rectangle is the
  // first clip.
  void ClipTo(const Rect& r) {
    gs_.clip = r;
    gs_.clipped = true;
  }

 private:
  using Args = std::vector<Operand>;
  // pdf_content_state.cpp
  void Operator(const std::string& op, Args& args, ContentTokens& tokens);
  void ExtGState(const std::string& name);
  void Note(std::string_view what) { doc_.report().Note(what); }
  QPDFObjectHandle Resource(const char* category, const std::string& name) const;
  // pdf_content_paths.cpp
  void MoveTo(PointF p);
  void LineTo(PointF p);
  void CurveTo(PointF c1, PointF c2, PointF p);
  void ClosePath();
  void Paint(bool fill, bool stroke, bool close, bool evenOdd);
  void EndPath();  // applies a pending clip, then forgets the path
  void AddPathShape(const std::vector<std::vector<PointF>>& lists, bool fill, bool stroke);
  void AddShape(std::unique_ptr<Shape> shape);
  // pdf_content_color.cpp
  SpaceRef ReadSpace(QPDFObjectHandle h, int depth);
  SpaceRef SpaceNamed(const std::string& name);
  ColorRef ToColor(const Space& s, const std::vector<double>& v);
  void SetColor(bool fill, Args& args);
  ColorRef PatternColor(const std::string& name);
  ColorRef ShadingColor(QPDFObjectHandle shading);
  // pdf_content_images.cpp
  void DrawImage(QPDFObjectHandle stream);
  void InlineImage(const Args& dict, ContentTokens& tokens);
  // pdf_content_text.cpp
  void Show(const std::string& bytes, const std::vector<std::pair<size_t, double>>& gaps);
  void ShowArray(const Operand& array);
  // A text shape for a piece of the run from `offset` to `end` into it
  // (text space).
  void EmitText(const std::u16string& text, double offset, double end);
  void SetFont(const std::string& name, double size);
  // pdf_content_xobjects.cpp
  void Do(const std::string& name);
  void Shade(const std::string& name);

  Document& doc_;
  Drawing& drawing_;
  int pageIndex_;
  int made_ = 0;
  GraphicsState gs_;
  std::vector<GraphicsState> saved_;
  QPDFObjectHandle resources_;
  // The path being built: point lists in Bezier control order (in-handle,
  // anchor, out-handle per node) in output space.
  std::vector<std::vector<PointF>> lists_;
  std::vector<PointF> points_;
  PointF start_;
  size_t pathPoints_ = 0;
  int pendingClip_ = 0;  // 0 none, 1 nonzero, 2 even-odd
  Matrix tm_, tlm_;
  std::vector<QPDFObjGen> forms_;  // Form XObjects being run, against loops
  std::map<QPDFObjGen, std::shared_ptr<const PdfFont>> fonts_;
  uint64_t operators_ = 0;
  Shape* lastText_ = nullptr;  // the last text shape made, and where its run ended
  PointF lastEnd_;
};

// Clipping of finished point lists to a rectangle (pdf_content_clip.cpp):
// flattened, then cut; closed lists stay closed for filling, open ones are
// cut into pieces for stroking.
std::vector<std::vector<PointF>> ClipFilled(const std::vector<std::vector<PointF>>& lists, const Rect& r);
std::vector<std::vector<PointF>> ClipStroked(const std::vector<std::vector<PointF>>& lists, const Rect& r);
Rect BoundsOf(const std::vector<std::vector<PointF>>& lists);
// The dashes of a stroke as open pieces (lengths in output space); false
// when there would be more than `maxPieces`.
bool DashPieces(const std::vector<std::vector<PointF>>& lists, const std::vector<double>& dash, double phase,
                size_t maxPieces, std::vector<std::vector<PointF>>* out);
// The rectangle a single closed list of straight sides forms, when upright.
bool AsUprightRect(const std::vector<std::vector<PointF>>& lists, Rect* r);
// Recasts a non-zero fill for the even-odd painter (pdf_content_fill_rule.cpp):
// nested contours that separate two filled areas are dropped, crossing
// contours become the outline of what they fill. False when the path is too
// large to look into, so that the look may differ.
bool NonZeroAsEvenOdd(std::vector<std::vector<PointF>>* lists);

ColorRef CmykColor(double c, double m, double y, double k);

// The anchors of a point list (in-handle, anchor, out-handle triples from
// index 0), curves flattened into `steps` straight pieces, as points of
// type Point (PointF, or a double pair for exact geometry).
template <class Point>
std::vector<Point> FlattenPointList(const std::vector<PointF>& pts, int steps) {
  using Coord = decltype(Point::x);
  std::vector<Point> out;
  if (pts.size() < 2) return out;
  out.push_back({pts[1].x, pts[1].y});
  for (size_t i = 1; i + 3 < pts.size(); i += 3) {
    const PointF a = pts[i], c1 = pts[i + 1], c2 = pts[i + 2], b = pts[i + 3];
    const bool straight = c1.x == a.x && c1.y == a.y && c2.x == b.x && c2.y == b.y;
    if (!straight) {
      for (int k = 1; k < steps; ++k) {
        const double t = double(k) / steps, u = 1 - t;
        out.push_back({Coord(u * u * u * a.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * b.x),
                       Coord(u * u * u * a.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * b.y)});
      }
    }
    out.push_back({b.x, b.y});
  }
  return out;
}

}  // namespace zel::pdf
