// Record numbers of enhanced metafiles and the helpers both readers share
// for the records they pass over and the pictures they carry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zel::metafile {

enum EmfRecord : uint32_t {
  kHeader = 1, kPolyBezier = 2, kPolygon = 3, kPolyline = 4, kPolyBezierTo = 5, kPolylineTo = 6,
  kPolyPolyline = 7, kPolyPolygon = 8, kSetWindowExtEx = 9, kSetWindowOrgEx = 10, kSetViewportExtEx = 11,
  kSetViewportOrgEx = 12, kEof = 14, kSetMapMode = 17, kSetBkMode = 18, kSetPolyFillMode = 19,
  kSetTextAlign = 22, kSetTextColor = 24,
  kExcludeClipRect = 29, kMoveToEx = 27, kOffsetClipRgn = 26, kIntersectClipRect = 30,
  kScaleViewportExtEx = 31, kScaleWindowExtEx = 32, kSaveDc = 33, kRestoreDc = 34, kSetWorldTransform = 35,
  kModifyWorldTransform = 36, kSelectObject = 37, kCreatePen = 38, kCreateBrushIndirect = 39,
  kDeleteObject = 40, kEllipse = 42, kRectangle = 43, kRoundRect = 44, kArc = 45, kChord = 46, kPie = 47,
  kCreatePalette = 49, kLineTo = 54, kArcTo = 55, kPolyDraw = 56, kSetArcDirection = 57, kBeginPath = 59,
  kEndPath = 60, kCloseFigure = 61, kFillPath = 62, kStrokeAndFillPath = 63, kStrokePath = 64,
  kSelectClipPath = 67, kAbortPath = 68, kGdiComment = 70, kExtSelectClipRgn = 75, kBitBlt = 76,
  kStretchBlt = 77, kSetDiBitsToDevice = 80, kStretchDiBits = 81, kExtCreateFontIndirectW = 82,
  kExtTextOutA = 83, kExtTextOutW = 84, kPolyBezier16 = 85, kPolygon16 = 86, kPolyline16 = 87,
  kPolyBezierTo16 = 88, kPolylineTo16 = 89, kPolyPolyline16 = 90, kPolyPolygon16 = 91, kPolyDraw16 = 92,
  kCreateMonoBrush = 93, kCreateDibPatternBrushPt = 94, kExtCreatePen = 95, kAlphaBlend = 114,
  kTransparentBlt = 116,
};

inline constexpr uint32_t kRasterSrcCopyOp = 0xCC0020;

// Records that only set state the drawing has no place for (background
// mode, fill rule, mixing, palettes, miter limits, ...): passed over
// without a note.
bool IsIgnoredEmfRecord(uint32_t type);

// A short name of a picture record for the import report.
const char* RecordName(uint32_t type);

// A BMP file image of a picture kept in a record as a header with its
// colour table (bmi) and the pixel rows (bits), for the BMP decoder.
std::string BmpFileImage(std::string_view bmi, std::string_view bits);

// Splits a packed DIB (header, colour table and pixels in one block, as
// Windows metafiles keep them) into its header part and its pixels. False
// when the header does not fit the block.
[[nodiscard]] bool SplitPackedDib(std::string_view dib, std::string_view* bmi, std::string_view* bits);

// A BMP file image of an old device-dependent bitmap (1, 24 or 32 bits,
// rows padded to 2 bytes, top row first); empty for other depths or when
// the rows do not fit the data.
std::string BmpFileOfBitmap16(std::string_view bitmap);

}  // namespace zel::metafile
