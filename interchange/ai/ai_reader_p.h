// Internals of the Illustrator reader shared by its object files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/import_report.h"
#include "model/drawing.h"

namespace zel::ai {

using Lines = std::vector<std::string_view>;

// Readers cap what a hostile file can make them allocate.
inline constexpr uint64_t kMaxInflated = uint64_t(64) << 20;        // one stream
inline constexpr uint64_t kMaxInflatedTotal = uint64_t(256) << 20;  // all of a file's
inline constexpr uint64_t kMaxRasterPixels = uint64_t(10000) * 10000;
// Some converters write text sizes a thousand times too large; a text
// metres high would hide the whole drawing.
inline constexpr double kMaxTextPoints = 1000.0;
// Shapes reaching farther from the origin (points, about a kilometre) are
// dropped, as the other readers drop what lies beyond the model's bound; a
// number beyond the float range would otherwise become infinite.
inline constexpr double kMaxCoordinatePoints = 2.5e6;
// Whether the shape's numbers are finite and it lies within the range
// above (its bounds are brought up to date).
bool InCoordinateRange(Shape& shape);
// Art sizes are limited like the page size the settings accept (mm/10).
inline constexpr double kMinPageSide = 10.0;
inline constexpr double kMaxPageSide = 100000.0;

// Small cursor helpers over one line.
// The blank-separated numbers of a line, in order; tokens that are not
// numbers are passed over.
std::vector<double> LineNumbers(std::string_view line);
// The number at the start of s ("%f"); false when none reads.
bool LeadingNumber(std::string_view s, double* v);
bool EndsWith(std::string_view s, std::string_view tail);

// Colour from a colour line ("k", "K", "x", "X", "Xa", "XA"): CMYK or RGB
// by the operator and the count of numbers; too few numbers give black.
ColorRef LineColor(std::string_view line);
ColorRef CmykToColor(double c, double m, double y, double k);

// Paint of a path shape.
struct Paint {
  bool fill = false;
  bool stroke = false;
  ColorRef fillColor = 0;
  ColorRef strokeColor = 0;
  int lineWidth = 1;  // mm/10, 0..10
};

// Point lists in Bezier control order (in-handle, anchor, out-handle per
// node) become the sub-paths of one path shape. Lists too short for two
// nodes are left out; the shape is made even when none is left.
std::unique_ptr<Shape> MakePathShape(const std::vector<std::vector<PointF>>& lists, const Paint& paint);
// Repeats the last point until the count plus one is a multiple of 3; an
// empty list stays empty.
void PadPoints(std::vector<PointF>& points);

// The text of a run line: from its first "(" to the first ")" that is not
// escaped, escapes resolved; "\r" becomes a line break.
std::u16string RunText(std::string_view line);

// Face and style bits from a PostScript font name: "Regular" dropped,
// "Bold", "Italic" and "Oblique" taken as style, the face mapped back to an
// installed one.
void FaceAndStyle(std::string name, std::u16string* face, uint32_t* style);

// Moves a baseline origin read from a file back to an artistic text's
// anchor (points, y down), given the text's measured widest line.
PointF AnchorFromBaseline(PointF origin, double sizePoints, double degrees, int alignment,
                          double widestLine);
// Widest line of a text at size points, in mm/10.
double WidestLine(const std::u16string& text, const std::u16string& face, double sizePoints,
                  uint32_t style);

// The line interpreter of the PostScript flavour.
class Interpreter {
 public:
  // `numbers` holds each line's number in the file, for the report.
  Interpreter(Drawing& drawing, ImportReport& report, const std::vector<uint32_t>& numbers)
      : drawing_(drawing), report_(report), numbers_(numbers) {}
  void Run(const Lines& lines);
  int shapesMade() const { return shapesMade_; }

 private:
  void PathLine(const Lines& lines, size_t i, char c, char p);
  void ColorLine(std::string_view line, bool fill);
  void Paint(std::string_view line);
  // Adds the shape unless a number of it is out of range (noted at the
  // line being read).
  void AddShape(std::unique_ptr<Shape> shape);
  size_t TextObject(const Lines& lines, size_t i);
  size_t RasterObject(const Lines& lines, size_t i);
  size_t GroupRecord(const Lines& lines, size_t i);
  size_t SkipUnderlineBands(const Lines& lines, size_t i);
  void Note(std::string_view what, size_t i) {
    report_.Note(what, "line " + std::to_string(i < numbers_.size() ? numbers_[i] : i + 1));
  }

  Drawing& drawing_;
  ImportReport& report_;
  const std::vector<uint32_t>& numbers_;
  int shapesMade_ = 0;
  size_t line_ = 0;  // the line being read, for AddShape's note

  std::vector<PointF> points_;
  std::vector<std::vector<PointF>> collected_;
  bool fillSet_ = false, strokeSet_ = false;
  ColorRef fill_ = 0, stroke_ = 0;
  int lineWidth_ = 1;
  bool compound_ = false, inPath_ = false, underlineSkip_ = false;
  bool compoundFill_ = false, compoundStroke_ = false;

  std::u16string face_ = u"Tahoma";
  double size_ = 16.0;
  uint32_t style_ = 0;
};

// The art of a PDF file's first page: shapes added to the drawing in
// points (y down); the page size in points. False when the file has no page
// with content.
bool ReadPdfArt(std::string_view file, Drawing& drawing, ImportReport& report, double* pageWidth,
                double* pageHeight);

// The buffer stages of loading: inflated streams, binary rasters as hex.
// "obj" at `at` is the keyword of an object header "N G obj".
bool IsObjectKeyword(std::string_view s, size_t at);
void InflateStreams(std::string& buffer, ImportReport& report);
void RasterDataToHex(std::string& buffer);
// The non-empty lines, trimmed of blanks; with `numbers`, each line's
// 1-based number in the buffer.
Lines SplitLines(std::string_view buffer, std::vector<uint32_t>* numbers = nullptr);

}  // namespace zel::ai
