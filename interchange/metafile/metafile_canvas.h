// The drawing side of the metafile readers: the current figure, the path
// bracket, the state stack, and the shapes made from figures, texts and
// pictures. Both readers decode their records and call in here, so an
// enhanced and a plain Windows metafile that draw the same thing give the
// same shapes.
#pragma once

#include <string>
#include <vector>

#include "interchange/import_report.h"
#include "interchange/metafile/dc_state.h"
#include "interchange/metafile/metafile_text.h"
#include "model/dib.h"
#include "model/drawing.h"

namespace zel::metafile {

enum class ArcKind { kArc, kChord, kPie };

class MetafileCanvas {
 public:
  MetafileCanvas(Drawing& drawing, ImportReport& report);

  DcState& dc() { return dc_; }
  const DcState& dc() const { return dc_; }
  ImportReport& report() { return report_; }
  // Pictures larger than this many pixels on either side are resampled.
  void SetPictureLimit(int side) { pictureLimit_ = side; }
  // A shape without outline and fill gets a solid outline (Windows
  // metafiles), so that nothing read disappears.
  void SetKeepInvisible(bool on) { keepInvisible_ = on; }

  void SaveDc();
  // A negative level counts back from the latest saved state; a positive one
  // names a saved state. Levels outside the stack change nothing.
  void RestoreDc(int level);

  // Figures of lines and curves. Outside a path bracket a figure is a
  // stroke; inside, it becomes part of the bracket's path.
  void MoveTo(PointD p);
  void LineTo(PointD p);
  // Three points per curve segment: two control points and the end.
  void BezierTo(const PointD* points, size_t count);
  void CloseFigure();
  // Lines drawn outside a path bracket take the pen of their time: the
  // pending stroke is drawn before the pen or the state changes.
  void EndStroke() {
    if (!inBracket_) FlushFigure();
  }

  void BeginPath();
  void AbortPath();
  // Paints and ends the bracket's path.
  void PaintPath(bool fill, bool stroke);

  // Shapes in their own right (figures of the path while a bracket is open).
  void Polygon(const std::vector<PointD>& points, bool closed);
  void PolyPolygon(const std::vector<std::vector<PointD>>& rings, bool closed);
  void PolyBezier(const PointD* points, size_t count);
  void Rectangle(PointD a, PointD b);
  void RoundRect(PointD a, PointD b, double cornerWidth, double cornerHeight);
  void Ellipse(PointD a, PointD b);
  void Arc(ArcKind kind, PointD a, PointD b, PointD start, PointD end);
  // The arc of ARCTO: a line from the current position to its start, the
  // arc, and the current position at its end.
  void ArcTo(PointD a, PointD b, PointD start, PointD end);
  // A rectangle filled by a raster operation without a picture.
  void PatternFill(PointD a, PointD b, uint32_t rasterOp);

  void Text(PointD reference, std::u16string text);
  // The picture given as a BMP file image (14-byte file header first)
  // drawn into the logical rectangle from corner a (its top-left pixel) to
  // corner b.
  void Picture(const std::string& bmpFile, PointD a, PointD b, uint32_t rasterOp, const char* where);

  // Ends reading: the pending figure becomes a shape, every shape gets its
  // bounds, and the picture is moved so that reference (mm/10) is the
  // drawing's origin; with null reference the shapes' own centre is.
  void Finish(const PointF* reference);

  std::string where;  // where the current record is, for the report

 private:
  struct Figure {
    std::vector<PointF> points;  // Bezier control order: in, anchor, out per node
  };

  PointF Map(PointD logical) const;
  void AddVertex(PointF p);
  void FlushFigure();
  SubPath MakeSubPath(const std::vector<PointF>& points) const;
  void AddSubPaths(std::vector<SubPath> paths, bool fill, bool stroke);
  void EnsureFigureStarted();
  std::vector<PointD> ArcPoints(PointD a, PointD b, PointD start, PointD end) const;
  int PenWidth() const;

  Drawing& drawing_;
  ImportReport& report_;
  DcState dc_;
  std::vector<DcState> saved_;
  FaceCache faces_;
  Figure figure_;
  bool figureOpen_ = false;
  bool inBracket_ = false;
  std::vector<SubPath> bracket_;
  int pictureLimit_ = 220;
  bool keepInvisible_ = false;
};

}  // namespace zel::metafile
