// The DXF reader's state for one import (private to interchange/dxf/).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "interchange/dxf/dxf_curves.h"
#include "interchange/dxf/dxf_groups.h"
#include "interchange/import_report.h"
#include "model/drawing.h"

namespace zel {

// Hostile files cannot make an import run away: blocks nest at most this
// deep, one import makes at most this many shapes, and nothing lands
// farther from the origin than the model bound (mm/10).
inline constexpr int kMaxBlockDepth = 32;
inline constexpr size_t kMaxImportShapes = 2'000'000;
inline constexpr double kModelBound = 1e7;
// MINSERT grids larger than this are cut to it, and block expansion stops
// after this many entities and block expansions, shapes or not (empty
// blocks fanning out), or after this many groups read (a block holding one
// huge entity, inserted many times).
inline constexpr long kMaxInsertCopies = 10'000;
inline constexpr size_t kMaxEntityVisits = 10'000'000;
inline constexpr size_t kMaxGroupVisits = 200'000'000;

// Where the entities being converted land: an affine map from the file's
// coordinates onto the page (mm/10, y down), and what "by block" means here.
struct DxfPlacement {
  // X = m[0] x + m[2] y + m[4], Y = m[1] x + m[3] y + m[5].
  double m[6] = {1, 0, 0, -1, 0, 0};
  ColorRef byBlockColor = 0;
  int byBlockWeight = 0;
  int depth = 0;

  PointF Map(DxfPoint p) const {
    return {float(m[0] * p.x + m[2] * p.y + m[4]), float(m[1] * p.x + m[3] * p.y + m[5])};
  }
  // The map's effect on lengths along y and on the direction of the x axis
  // (degrees, counter-clockwise on the page).
  double ScaleY() const;
  double AngleOfX() const;
  // This placement followed by the block transform of an INSERT.
  DxfPlacement Then(DxfPoint insert, double sx, double sy, double degrees, DxfPoint base) const;
};

struct DxfLayer {
  int aci = 7;
  bool hasTrue = false;
  ColorRef trueColor = 0;
  int lineweight = -3;
};

struct DxfStyleOf {
  ColorRef color = 0;
  int penWidth = 0;
};

struct DxfImageDef {
  uint64_t handle = 0;
  std::string_view file;
  std::vector<uint64_t> reactors;
};

class DxfReader {
 public:
  DxfReader(Drawing& drawing, ImportReport& report, std::string path)
      : drawing_(drawing), report_(report), path_(std::move(path)) {}

  // The whole import. False with the last-error text set when the file
  // cannot be read or yields no shape.
  [[nodiscard]] bool Read();
  // The same for the file's text already in memory.
  [[nodiscard]] bool ReadText(std::string text);

  // The reading steps, public for the entity converters in other files.
  void ConvertRange(DxfRange range, const DxfPlacement& at);
  void Note(std::string_view what, const DxfGroup* where);
  DxfStyleOf StyleOf(DxfRange e, const DxfPlacement& at) const;
  // Builds one stroked or filled path from chains in file coordinates.
  void AddPath(const std::vector<BezierChain>& chains, bool fill, const DxfStyleOf& style, const DxfPlacement& at,
               const DxfGroup* where);
  // Adds a finished shape unless it lies beyond the model bound or the
  // shape cap is reached.
  void AddShape(std::unique_ptr<Shape> shape, const DxfGroup* where);
  std::u16string Text(std::string_view raw) const;
  // The face of a text style (the font file of the STYLE record when it
  // names one, otherwise the style's name).
  std::u16string FaceOfStyle(std::string_view style) const;
  double XScale() const { return xScale_; }
  double YScale() const { return yScale_; }
  double DefaultTextHeight() const { return textSize_; }
  std::string_view DefaultTextStyle() const { return textStyle_; }
  // Stopped(), and when so the report says it, once.
  bool StopHere(const DxfGroup* where);
  bool Stopped() const {
    return drawing_.Count() >= int(kMaxImportShapes) || visited_ >= kMaxEntityVisits ||
           groupsVisited_ >= kMaxGroupVisits;
  }

  // Entity converters.
  void ConvertLine(DxfRange e, const DxfPlacement& at);
  void ConvertLwPolyline(DxfRange e, const DxfPlacement& at);
  // POLYLINE with its VERTEX entities up to SEQEND; returns where reading goes on.
  const DxfGroup* ConvertPolyline(DxfRange e, const DxfGroup* end, const DxfPlacement& at);
  void ConvertSpline(DxfRange e, const DxfPlacement& at);
  void ConvertArc(DxfRange e, const DxfPlacement& at, bool circle);
  void ConvertEllipse(DxfRange e, const DxfPlacement& at);
  void ConvertSolid(DxfRange e, const DxfPlacement& at);
  void ConvertFace(DxfRange e, const DxfPlacement& at);
  void ConvertMLine(DxfRange e, const DxfPlacement& at);
  void ConvertHatch(DxfRange e, const DxfPlacement& at);
  void ConvertText(DxfRange e, const DxfPlacement& at);
  void ConvertMText(DxfRange e, const DxfPlacement& at);
  void ConvertInsert(DxfRange e, const DxfPlacement& at);
  void ConvertDimension(DxfRange e, const DxfPlacement& at);
  void ConvertImage(DxfRange e, const DxfPlacement& at);

 private:
  void ReadHeader(DxfRange r);
  void ReadTables(DxfRange r);
  void ReadBlocks(DxfRange r);
  void ReadObjects(DxfRange r);
  void Centre();
  // Expands a block unless it is already being expanded or nests too deep.
  void ExpandBlock(std::string_view name, const DxfPlacement& at, const DxfGroup* where);

  Drawing& drawing_;
  ImportReport& report_;
  std::string path_;
  std::string text_;
  DxfGroupList groups_;
  double xScale_ = 10.0;
  double yScale_ = 10.0;
  double textSize_ = 16.0;
  std::string_view textStyle_;
  bool utf8_ = false;
  std::unordered_map<std::string, DxfLayer> layers_;
  std::unordered_map<std::string, std::string_view> styleFonts_;
  struct Block {
    DxfRange range;
    DxfPoint base;
  };
  std::unordered_map<std::string, Block> blocks_;
  std::vector<std::string> expanding_;
  std::vector<DxfImageDef> images_;
  std::unordered_map<uint64_t, uint64_t> reactorOwners_;  // reactor handle -> IMAGE handle
  size_t visited_ = 0;
  size_t groupsVisited_ = 0;
  bool capped_ = false;

 public:
  const DxfImageDef* FindImage(uint64_t handle, uint64_t def, uint64_t reactor) const;
  const std::string& Path() const { return path_; }
};

// Collects one group of a spline: knots (40), control points (10/20), fit
// points (11/21), the degree and the weights from the codes given (SPLINE
// entities and hatch edges use different ones).
void TakeSplineGroup(const DxfGroup& g, int degreeCode, int weightCode, SplineData* s);

// Upper case of an ASCII name, for block, layer and style lookups.
std::string UpperName(std::string_view name);

}  // namespace zel
