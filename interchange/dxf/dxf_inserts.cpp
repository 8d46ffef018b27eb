// Block references (INSERT, MINSERT grids, DIMENSION blocks) and raster
// pictures (IMAGE with its IMAGEDEF).
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "interchange/dxf/dxf_reader_p.h"
#include "interchange/picture/loaded_bitmap.h"
#include "render/scaled_copy.h"

namespace zel {

namespace {

// Imported pictures are kept small: neither side above this many pixels.
constexpr int kImportedPictureSide = 220;

// Returns the text after the last dot in lower case, or an empty string when there is no dot or
// the last dot sits in a folder name. For example, "Pics\\A.JPG" gives "jpg" and "dir.v2/photo"
// gives "". Only ASCII capitals are lowered.
std::string LowerExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  const size_t slash = name.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = name.substr(dot + 1);
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return ext;
}

}  // namespace

// Expands the named block once per cell of a grid of columns by rows; a plain INSERT lacks the 70
// and 71 groups and so gets a single cell.
void DxfReader::ConvertInsert(DxfRange e, const DxfPlacement& at) {
  const DxfGroup* name = FindGroup(e, 2);
  DxfPoint insert;
  if (!name || !ReadReal(e, 10, &insert.x) || !ReadReal(e, 20, &insert.y)) {
    return Note("INSERT without block name or position", e.begin);
  }
  double sx = 1.0, sy = 1.0, rotation = 0.0, columnStep = 0.0, rowStep = 0.0;
  int columns = 1, rows = 1;
  ReadReal(e, 41, &sx);
  ReadReal(e, 42, &sy);
  ReadReal(e, 50, &rotation);
  ReadInt(e, 70, &columns);
  ReadInt(e, 71, &rows);
  ReadReal(e, 44, &columnStep);
  ReadReal(e, 45, &rowStep);
  // Zero or negative counts in the file mean one copy along that axis.
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  // Columns are kept up to the limit, and rows become the limit divided by the kept columns. This
  // keeps the product within the limit: were the limit 100, a grid of 30 columns by 50 rows would
  // become 30 by 3.
  if (long(columns) * long(rows) > kMaxInsertCopies) {
    Note("MINSERT grid cut to its limit", e.begin);
    columns = int(std::min<long>(columns, kMaxInsertCopies));
    rows = int(std::max<long>(1, kMaxInsertCopies / columns));
  }
  // A missing block leaves the base at the origin; ExpandBlock then notes the missing block once
  // per copy.
  const auto block = blocks_.find(UpperName(name->value));
  const DxfPoint base = block == blocks_.end() ? DxfPoint{} : block->second.base;

  // What BYBLOCK means inside: this INSERT's own colour and lineweight.
  DxfPlacement inner = at;
  inner.byBlockColor = StyleOf(e, at).color;
  // A weight of -2 passes on the weight this INSERT itself inherited. The values -1, -3 and other
  // negatives become 0, and the layer is not consulted here.
  int weight = -1;
  ReadInt(e, 370, &weight);
  if (weight == -2) weight = at.byBlockWeight;
  inner.byBlockWeight = weight < 0 ? 0 : weight;

  // Traced: with a rotation of 90 degrees and a column step of 10, column 1 lands 10 units above
  // the insertion point rather than to its right.
  const double a = rotation * 3.14159265358979323846 / 180.0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // Grid steps run along the block's rotated axes.
      const double ox = c * columnStep, oy = r * rowStep;
      const DxfPoint where{insert.x + ox * std::cos(a) - oy * std::sin(a), insert.y + ox * std::sin(a) + oy * std::cos(a)};
      ExpandBlock(name->value, inner.Then(where, sx, sy, rotation, base), e.begin);
      // Stopping returns from both loops at once, so the remaining copies are left out.
      if (StopHere(e.begin)) return;
    }
  }
}

// The block is drawn in the DIMENSION's own placement, with no offset, scale or rotation of its
// own. Only the depth rises, so the nesting limit in ExpandBlock still applies.
void DxfReader::ConvertDimension(DxfRange e, const DxfPlacement& at) {
  const DxfGroup* name = FindGroup(e, 2);
  if (!name) return Note("DIMENSION without its block", e.begin);
  DxfPlacement inner = at;
  inner.byBlockColor = StyleOf(e, at).color;
  inner.depth = at.depth + 1;
  ExpandBlock(name->value, inner, e.begin);
}

void DxfReader::ConvertImage(DxfRange e, const DxfPlacement& at) {
  uint64_t handle = 0, def = 0, reactor = 0;
  // Three handles are kept: the entity's own, its definition's and its reactor's. FindImage
  // accepts a match on any of them and treats zero as absent.
  if (const DxfGroup* g = FindGroup(e, 5)) ParseHandle(g->value, &handle);
  if (const DxfGroup* g = FindGroup(e, 340)) ParseHandle(g->value, &def);
  if (const DxfGroup* g = FindGroup(e, 360)) ParseHandle(g->value, &reactor);
  const DxfImageDef* image = FindImage(handle, def, reactor);
  if (!image) return Note("IMAGE without its picture definition", e.begin);
  DxfPoint corner, u, v;
  double pixelsX = 0.0, pixelsY = 0.0;
  // Both corner coordinates are required, while u, v and the pixel counts default to zero here.
  if (!ReadReal(e, 10, &corner.x) || !ReadReal(e, 20, &corner.y)) return Note("IMAGE without its position", e.begin);
  ReadReal(e, 11, &u.x);
  ReadReal(e, 21, &u.y);
  ReadReal(e, 12, &v.x);
  ReadReal(e, 22, &v.y);
  ReadReal(e, 13, &pixelsX);
  ReadReal(e, 23, &pixelsY);

  namespace fs = std::filesystem;
  const std::string file(image->file);
  const std::string ext = LowerExtension(file);
  // The extension is checked before any file access, so an unsupported kind is noted without
  // searching for the file.
  if (ext != "jpg" && ext != "jpeg" && ext != "gif" && ext != "bmp" && ext != "png") {
    return Note("picture of a kind that cannot be read", e.begin);
  }
  const fs::path folder = fs::path(path_).parent_path();
  std::error_code ec;
  // A relative name is resolved against the DXF file's folder. If that finds no regular file, only
  // the last part of the name is tried in that folder, so "C:\\art\\logo.png" falls back to
  // folder/logo.png. The error_code overloads keep filesystem errors from throwing.
  fs::path found = fs::path(file).is_absolute() ? fs::path(file) : folder / file;
  if (!fs::is_regular_file(found, ec)) {
    const size_t slash = file.find_last_of("/\\");
    found = folder / (slash == std::string::npos ? file : file.substr(slash + 1));
  }
  LoadedBitmap loaded;
  if (!fs::is_regular_file(found, ec) || !loaded.Load(found.string())) {
    return Note("picture file not found or unreadable", e.begin);
  }

  // The corner is the picture's bottom-left; u and v are one pixel's sides.
  if (!(pixelsX > 0.0)) pixelsX = loaded.width();
  if (!(pixelsY > 0.0)) pixelsY = loaded.height();
  const DxfPoint right{corner.x + u.x * pixelsX, corner.y + u.y * pixelsX};
  const DxfPoint top{corner.x + v.x * pixelsY, corner.y + v.y * pixelsY};
  const PointF p0 = at.Map(corner), pr = at.Map(right), pt = at.Map(top);
  // Sizes are measured after mapping, so block scales and the unit factor apply. A zero u or v
  // gives a side near zero, which is replaced by the bitmap's pixel count.
  double width = std::hypot(pr.x - p0.x, pr.y - p0.y), height = std::hypot(pt.x - p0.x, pt.y - p0.y);
  if (!(width > 1e-6)) width = loaded.width();
  if (!(height > 1e-6)) height = loaded.height();
  if (!(std::fabs(p0.x) <= kModelBound && std::fabs(p0.y) <= kModelBound && width <= kModelBound &&
        height <= kModelBound)) {
    return Note("shape beyond the model bounds dropped", e.begin);
  }
  int w = RoundToInt(width), h = RoundToInt(height);
  // Only the stored pixels shrink to the fitted size, at least 1 by 1; the placement keeps the
  // full mapped width and height.
  if (w > kImportedPictureSide || h > kImportedPictureSide) {
    const IntRect fit = FitKeepingAspect(w, h, kImportedPictureSide, kImportedPictureSide);
    w = std::max(1, fit.right - fit.left);
    h = std::max(1, fit.bottom - fit.top);
  }
  std::unique_ptr<DibImage> pixels = ScaledCopy(loaded.bitmap(), w, h, false);
  if (!pixels) return Note("picture file not found or unreadable", e.begin);
  auto shape = std::make_unique<Shape>(KindImage);
  shape->image()->dib = std::move(*pixels);
  // Axis-aligned on the page: the corner's x and y, grown right and up.
  shape->image()->placement = RectF{p0.x, float(p0.x + width), float(p0.y - height), p0.y};
  AddShape(std::move(shape), e.begin);
}

}  // namespace zel
