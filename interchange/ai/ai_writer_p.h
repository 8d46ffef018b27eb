// Internals of the Illustrator writer shared by its object files.
#pragma once

#include <string>
#include <string_view>

#include "model/geometry.h"
#include "model/shape.h"

namespace zel::ai {

// The page frame of the file: points, origin at the page's lower-left
// corner, y up. A model point (x, y) becomes (k (x + w/2), -k (y - h/2)).
struct PageFrame {
  float width = 0.0f;   // page size in mm/10
  float height = 0.0f;

  // Frame coordinates before y is negated (y still grows downwards).
  PointF Map(PointF p) const;
};

// Collects the lines of the file.
class LineSink {
 public:
  void Line(std::string_view text);
  // "x -y" of a frame point followed by `op`.
  void Point(PointF framePoint, std::string_view op);
  std::string& text() { return text_; }

 private:
  std::string text_;
};

void WritePathObject(LineSink& out, const Shape& shape, const PageFrame& frame);
void WriteTextObject(LineSink& out, const Shape& shape, const PageFrame& frame);
void WriteRasterObject(LineSink& out, const Shape& shape, const PageFrame& frame);

}  // namespace zel::ai
