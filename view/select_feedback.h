// What the selection tool draws, in exclusive-or so that drawing twice
// erases: the frame with its handle pictures, and a shape's outline where a
// drag puts it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/shape.h"
#include "model/transform.h"
#include "model/viewport.h"
#include "render/surface.h"
#include "view/select_geometry.h"

namespace zel {

// The four sides of the pixel frame and the visible handles inside client.
void DrawSelectionMarks(Surface& dc, const IntRect& pixelFrame, const HandleRules& rules, const IntRect& client);

// A path's flattened contours, an artistic text as itself, a paragraph's
// box, a picture's rectangle; scratch is reused between calls. A path's
// contours come from flat when given (flattened once for a whole drag),
// else they are flattened here.
void DrawShapeOutline(Surface& dc, const Viewport& vp, const Shape& shape, const Transform& t,
                      std::vector<IntPoint>& scratch, const std::vector<PolyPoints>* flat = nullptr);

// A move's preview: the outlines of the selection in pixels where the press
// found them, as DrawShapeOutline draws them under the identity, made once at
// the first preview of a move and then drawn at every move shifted by the
// move's whole pixels, so no point is flattened, transformed or rounded
// again. A few megabytes for 10,000 shapes; cleared when the press ends.
class MoveOutlines {
 public:
  // Adds the shape's polylines; false, adding nothing, for an artistic text
  // (drawn as itself by DrawShapeOutline).
  bool Add(const Viewport& vp, const Shape& shape, std::vector<IntPoint>& scratch);
  // After the last Add: gives back the room the arrays grew beyond.
  void Seal();
  void Clear();
  size_t polylineCount() const { return runs_.size(); }
  size_t bytes() const;
  // Polylines [from, to) moved by offset in dc's pen and mode; those lying
  // wholly outside dc's clip are passed over.
  void Draw(Surface& dc, IntPoint offset, size_t from = 0, size_t to = SIZE_MAX) const;

 private:
  struct Run {
    uint32_t first;  // into points_
    uint32_t count;
    IntRect box;     // the points' bounds, right and bottom included
  };
  std::vector<IntPoint> points_;
  std::vector<Run> runs_;
};

}  // namespace zel
