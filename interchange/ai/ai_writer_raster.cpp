// Raster objects: the picture as hexadecimal RGB samples, top row first, in
// comment lines of 60 digits.
#include <string>

#include "docformat/rgb_samples.h"
#include "interchange/ai/ai_format.h"
#include "interchange/ai/ai_writer_p.h"

namespace zel::ai {

void WriteRasterObject(LineSink& out, const Shape& shape, const PageFrame& frame) {
  const ImageContent& image = *shape.image();
  std::string rgb;
  int w = 0, h = 0;
  // A picture that cannot be drawn has nothing to write.
  if (!DibToRgb(image.dib, &rgb, &w, &h) || w < 1 || h < 1) return;
  const PointF topLeft = frame.Map({image.placement.xmin, image.placement.ymin});
  const PointF bottomRight = frame.Map({image.placement.xmax, image.placement.ymax});
  // Signed, so that a mirrored picture stays mirrored: the matrix then
  // runs from its top-left pixel to the left or upwards.
  const double a = (double(bottomRight.x) - topLeft.x) / w;
  const double d = (double(bottomRight.y) - topLeft.y) / h;

  out.Line("%AI5_File");
  out.Line("%AI5_BeginRaster");
  out.Line("() 0 XG");
  std::string matrix = "[";
  for (double v : {a, 0.0, 0.0, d, double(topLeft.x), -double(topLeft.y)}) {
    AppendAiNumber(matrix, v);
    matrix += ' ';
  }
  matrix.back() = ']';
  matrix += ' ';
  const std::string size = std::to_string(w) + " " + std::to_string(h) + " ";
  out.Line(matrix + size + "0 Xh");
  out.Line(matrix + "0 0 " + size + size + "8 3 0 0 0 0");
  const uint64_t pixels = uint64_t(w) * uint64_t(h);
  out.Line("%%BeginData: " + std::to_string(2 * (3 * pixels + pixels / 30) + 5));
  out.Line("XI");
  static const char kHex[] = "0123456789ABCDEF";
  std::string line = "%";
  for (unsigned char c : rgb) {
    line += kHex[c >> 4];
    line += kHex[c & 15];
    if (line.size() == 61) {
      out.Line(line);
      line.assign(1, '%');
    }
  }
  if (line.size() > 1) out.Line(line);
  out.Line("%%EndData");
  out.Line("XH");
  out.Line("%AI5_EndRaster");
  out.Line("F");
}

}  // namespace zel::ai
