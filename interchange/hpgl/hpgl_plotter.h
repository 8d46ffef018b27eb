// The state of an imaginary pen plotter that the reader drives: where the
// pen is and whether it is down, the user scaling (IP, SC), the rotation
// (RO), the pens' colours and widths, the polygon buffer, and the shapes
// that the moves draw into the drawing.
//
// Positions are kept in plotter units (0.025 mm, y up) in the plotter's own
// frame; the rotation is applied, and the unit and the y direction
// changed, only when a point becomes part of a shape.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "interchange/import_report.h"
#include "model/color.h"
#include "model/drawing.h"
#include "model/geometry.h"

namespace zel {

struct PlotPoint {
  double x = 0.0;
  double y = 0.0;
};

class HpglPlotter {
 public:
  static constexpr int kPenCount = 256;
  // No file draws more than this many points; later ones are dropped, so a
  // hostile file cannot exhaust memory.
  static constexpr size_t kMaxPoints = size_t(5) * 1000 * 1000;

  HpglPlotter(Drawing& drawing, ImportReport& report);

  // Where the instruction being carried out starts, for the report.
  void SetOffset(size_t offset) { offset_ = offset; }
  void Note(std::string_view what);

  // IN and DF: the default state (IN also lifts the pen).
  void Initialize();
  void SetDefaults();

  // --- Coordinates (user units when scaling is on, else plotter units) ------
  // The point (x, y) in plotter units: relative ones count from the pen.
  PlotPoint UserPoint(double x, double y, bool relative) const;
  // Scale of user units along x in plotter units (radii of CI).
  double UserScaleX() const;
  // IP with 0, 2 or 4 values; IR with percentages of the default area.
  void SetScalingPoints(const double* v, size_t n);
  void SetScalingPointsRelative(const double* v, size_t n);
  // SC with 0 (off), 4 (type 0), 5 to 7 values.
  void SetScaling(const double* v, size_t n);
  // RO with 0 or 1 value.
  void SetRotation(double degrees);

  // --- Pen -------------------------------------------------------------------
  void SelectPen(int pen);
  // PW: width in millimetres, or in percent of the P1-P2 diagonal when
  // WU1 is in force; for one pen or (pen < 0) all.
  void SetPenWidth(double width, int pen);
  void SetRelativeWidths(bool relative) { relativeWidths_ = relative; }
  // PC with 0, 1 or 4 values; CR with 0 or 6 values.
  void SetPenColor(const double* v, size_t n);
  void SetColorRange(const double* v, size_t n);
  // FT: solid (1, 2), hatching (3, 4), shading (10, level in percent).
  void SetFillType(int type, double level);

  bool penDown() const { return down_; }
  void SetPenDown(bool down) { down_ = down; }
  PlotPoint position() const { return pos_; }

  // Moves the pen to p, drawing when it is down (into the polygon buffer in
  // polygon mode).
  void MoveTo(PlotPoint p);
  // Arc about centre from the pen position through `sweep` degrees
  // (counter-clockwise when positive), drawn when the pen is down.
  void ArcTo(PlotPoint centre, double sweep, double chordDegrees);
  // AT/RT: the arc from the pen position through `through` to `end`; a
  // straight move when the three points lie on a line.
  void ArcThrough(PlotPoint through, PlotPoint end, double chordDegrees);
  // BZ/BR: a cubic Bezier curve from the pen position, drawn when the pen
  // is down.
  void CurveTo(PlotPoint c1, PlotPoint c2, PlotPoint end);
  // CI: a circle about the pen position, drawn whatever the pen state; the
  // pen ends where it was.
  void Circle(double radius, double chordDegrees);
  // EA/ER and RA/RR: the rectangle from the pen position to the corner.
  void Rectangle(PlotPoint corner, bool fill);
  // EW/WG: a pie slice about the pen position.
  void Wedge(double radius, double start, double sweep, double chordDegrees, bool fill);

  // --- Polygon mode ------------------------------------------------------------
  // PM0 (clear and start), PM1 (close the subpolygon), PM2 (close and leave).
  void PolygonMode(int mode);
  void EdgePolygon();
  void FillPolygon(bool nonZero);

  // Ends the current line (a pen or style change); the pen stays where it is.
  void EndLine();
  // The last line becomes a shape and the drawing is centred on the origin.
  void Finish();

 private:
  struct Pen {
    ColorRef color = 0;
    double width = -1.0;  // mm/10; negative while no PW set it
  };
  struct Subpolygon {
    std::vector<PlotPoint> points;
    bool closedByEdge = false;  // the closing edge is drawn by EP
  };

  void UpdateScaling();
  PointF ToModel(PlotPoint p);
  bool Reserve(size_t points);
  void AddLinePoint(PlotPoint p);
  void CloseSubpolygon();
  // A shape of closed or open contours in plotter units.
  void AddShape(const std::vector<std::vector<PlotPoint>>& contours, bool outline, bool fill);
  void AddModelShape(const std::vector<PolyPoints>& contours, bool outline, bool fill);
  void ArcPoints(PlotPoint centre, PlotPoint from, double sweep, double chordDegrees, std::vector<PlotPoint>* out);
  const Pen& CurrentPen() const { return pens_[static_cast<size_t>(pen_)]; }
  ColorRef FillColor() const;

  Drawing& drawing_;
  ImportReport& report_;
  size_t offset_ = 0;
  size_t points_ = 0;
  bool full_ = false;

  // Coordinate system.
  PlotPoint p1_, p2_;
  bool scaling_ = false;
  std::array<double, 7> sc_{};
  size_t scCount_ = 0;
  double kx_ = 1.0, ky_ = 1.0, ox_ = 0.0, oy_ = 0.0;
  int rotation_ = 0;

  // Pen.
  PlotPoint pos_;
  bool down_ = false;
  int pen_ = 1;
  std::array<Pen, kPenCount> pens_{};
  bool relativeWidths_ = false;
  std::array<double, 6> colorRange_{};
  int fillType_ = 1;
  double shading_ = 100.0;

  // The line being drawn (model units) and its pen.
  std::vector<PointF> line_;

  // Polygon buffer.
  bool polygonMode_ = false;
  std::vector<Subpolygon> polygon_;
  // The shape FP made of the buffer, which a following EP outlines instead
  // of adding a second shape; -1 when there is none.
  int fillShape_ = -1;
};

}  // namespace zel
