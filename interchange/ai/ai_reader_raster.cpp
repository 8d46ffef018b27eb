// Raster objects: grey, RGB and CMYK samples in hexadecimal comment lines,
// optionally followed by one alpha byte per pixel that blends towards white.
#include <cmath>
#include <string>

#include "docformat/rgb_samples.h"
#include "interchange/ai/ai_reader_p.h"
#include "model/shape.h"

namespace zel::ai {

namespace {

// Decodes one raster object into an image shape. It reads the first readable image line for the
// matrix, bounds, bit depth, colour type and alpha flag, then the hexadecimal '%' data lines up to
// "%%EndData" or "%AI5_EndRaster". Those digits become one RGB triple per pixel from grey, 1-bit,
// RGB or CMYK samples, with the alpha bytes blended towards white. The result is placed at the
// bounds shifted by the matrix translation. Failures are noted and the object is dropped, but the
// line after the raster's end is still returned so the interpreter resumes past it.
struct RasterHeader {
  double a = 1, d = 1, tx = 0, ty = 0;
  double llx = 0, lly = 0, urx = 0, ury = 0;
  int bits = 8, type = 3, alpha = 0;
};

// A bracketed matrix followed by numbers: n[0] and n[3] are the scales, n[4] and n[5] the
// translation, n[6..9] the bounds and n[12..14] the bits, type and alpha. The 1e9 guard keeps
// those three int conversions in range.
bool ReadImageLine(std::string_view line, RasterHeader* h) {
  if (line.find(']') == std::string_view::npos) return false;
  const std::vector<double> n = LineNumbers(line);
  if (n.size() < 15) return false;
  for (size_t i : {12u, 13u, 14u}) {
    if (std::fabs(n[i]) > 1e9) return false;
  }
  *h = RasterHeader{n[0], n[3], n[4], n[5], n[6], n[7], n[8], n[9], int(n[12]), int(n[13]), int(n[14])};
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The alpha byte is scaled by 1/255, so 255 keeps v and 0 gives white; v 0 with alpha 128 gives a
// of about 0.502 and 0.498 * 255, which is 127.
uint8_t Blend(int v, int alpha) {
  const double a = alpha * 0.003921569;
  return uint8_t(v * a + (1 - a) * 255);
}

}  // namespace

size_t Interpreter::RasterObject(const Lines& lines, size_t i) {
  RasterHeader h;
  bool haveHeader = false;
  size_t j = i + 1;
  size_t dataStart = 0;
  const auto isEnd = [](std::string_view l) {
    return l.find("%%EndData") != std::string_view::npos || l.find("%AI5_EndRaster") != std::string_view::npos;
  };
  for (; j < lines.size() && !isEnd(lines[j]); ++j) {
    const std::string_view line = lines[j];
    // Only the first readable line counts, and a line ending in 'h' is passed over, so the
    // writer's "... 0 Xh" line is never taken for the image line.
    if (!haveHeader && line.front() == '[' && line.back() != 'h') haveHeader = ReadImageLine(line, &h);
    // Data begins after "%%BeginData" or after a line ending in 'I' such as "XI".
    if (line.find("%%BeginData") != std::string_view::npos || (line.size() > 1 && line.back() == 'I')) {
      dataStart = j + 1;
      break;
    }
  }
  // Without both a header and a data start, the lines up to the end marker are passed over; the
  // return is the line after the marker, or lines.size() when there is none.
  if (dataStart == 0 || !haveHeader) {
    Note("raster without a readable image line", i);
    for (; j < lines.size() && !isEnd(lines[j]); ++j) {
    }
    return j < lines.size() ? j + 1 : j;
  }
  // The hexadecimal data lines, up to the end of the raster.
  size_t end = dataStart;
  uint64_t digits = 0;
  // Each '%' line adds its length less the '%'. This is an upper bound on the digits, so data that
  // is too short is refused before anything is allocated.
  for (; end < lines.size() && !isEnd(lines[end]); ++end) {
    if (lines[end].front() == '%') digits += lines[end].size() - 1;
  }
  const size_t next = end < lines.size() ? end + 1 : end;

  // Rounded bounds give the pixel size, so llx 0 and urx 99.6 make 100 columns; the negated test
  // also refuses NaN.
  const double wide = std::round(h.urx - h.llx), high = std::round(h.ury - h.lly);
  if (!(wide >= 1 && high >= 1 && wide * high <= double(kMaxRasterPixels))) {
    Note("raster size out of range", i);
    return next;
  }
  const int W = int(wide), H = int(high);
  const uint64_t pixels = uint64_t(W) * uint64_t(H);
  uint64_t colorBytes = 0;
  // Bytes by type and depth: 8-bit grey takes one per pixel, RGB three and CMYK four; 1-bit rows
  // are padded to whole bytes, so W 10 takes 2 bytes a row.
  if (h.type == 1 && h.bits == 8) {
    colorBytes = pixels;
  } else if (h.type == 1 && h.bits == 1) {
    colorBytes = uint64_t((W + 7) / 8) * uint64_t(H);
  } else if (h.type == 3 && h.bits == 8) {
    colorBytes = 3 * pixels;
  } else if (h.type == 4 && h.bits == 8) {
    colorBytes = 4 * pixels;
  } else {
    Note("raster of type " + std::to_string(h.type) + " with " + std::to_string(h.bits) + " bits not decoded", i);
    return next;
  }
  // Alpha bytes follow the colour bytes only for RGB and CMYK with the alpha flag set.
  const uint64_t alphaBytes = h.alpha != 0 && h.type != 1 ? pixels : 0;
  if (digits / 2 < colorBytes + alphaBytes) {
    Note("raster data ends before the picture is filled", i);
    return next;
  }

  // The samples in file order, colour bytes then alpha bytes.
  std::string bytes;
  bytes.reserve(size_t(colorBytes + alphaBytes));
  for (size_t k = dataStart; k < end && bytes.size() < colorBytes + alphaBytes; ++k) {
    const std::string_view line = lines[k];
    if (line.front() != '%') continue;
    // Digits are read in pairs, so an odd last digit on a line is dropped; this is why the count
    // can still fall short below.
    for (size_t q = 1; q + 1 < line.size() && bytes.size() < colorBytes + alphaBytes; q += 2) {
      const int hi = HexDigit(line[q]), lo = HexDigit(line[q + 1]);
      if (hi < 0 || lo < 0) {
        Note("raster data that is not hexadecimal", k);
        return next;
      }
      bytes += char(hi * 16 + lo);
    }
  }
  if (bytes.size() < colorBytes + alphaBytes) {
    Note("raster data ends before the picture is filled", i);
    return next;
  }

  std::string rgb(size_t(pixels * 3), '\0');
  const auto* src = reinterpret_cast<const uint8_t*>(bytes.data());
  const uint8_t* alpha = alphaBytes ? src + colorBytes : nullptr;
  for (uint64_t px = 0; px < pixels; ++px) {
    int r, g, b;
    if (h.type == 1 && h.bits == 8) {
      r = g = b = src[px];
    } else if (h.type == 1) {
      // In 1-bit data the most significant bit is the leftmost pixel, and a set bit gives white.
      const uint64_t x = px % uint64_t(W), y = px / uint64_t(W);
      const uint8_t byte = src[y * uint64_t((W + 7) / 8) + x / 8];
      r = g = b = (byte >> (7 - x % 8)) & 1 ? 255 : 0;
    } else if (h.type == 3) {
      r = src[3 * px];
      g = src[3 * px + 1];
      b = src[3 * px + 2];
    } else {
      const ColorRef c = CmykToColor(src[4 * px] / 255.0, src[4 * px + 1] / 255.0, src[4 * px + 2] / 255.0,
                                     src[4 * px + 3] / 255.0);
      r = RedOf(c);
      g = GreenOf(c);
      b = BlueOf(c);
    }
    if (alpha) {
      r = Blend(r, alpha[px]);
      g = Blend(g, alpha[px]);
      b = Blend(b, alpha[px]);
    }
    rgb[3 * px] = char(r);
    rgb[3 * px + 1] = char(g);
    rgb[3 * px + 2] = char(b);
  }
  auto shape = std::make_unique<Shape>(KindImage);
  if (!RgbToDib(rgb, W, H, &shape->image()->dib)) {
    Note("raster size out of range", i);
    return next;
  }
  // The file's y grows upwards, so ty is subtracted. With the writer's bounds at 0 0 and
  // translation (topLeft.x, -topLeft.y), this brings back the model's top-left corner; the width
  // is W * a and the height H * d.
  const double x0 = h.llx + h.tx, y0 = h.lly - h.ty;
  shape->image()->placement = RectF{float(x0), float(x0 + W * h.a), float(y0), float(y0 + H * h.d)};
  AddShape(std::move(shape));
  return next;
}

}  // namespace zel::ai
