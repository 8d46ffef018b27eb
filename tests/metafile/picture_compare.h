// Comparing our picture of a drawing with a peer's: both are cropped to
// their ink (what is not near white), averaged onto the same coarse grid
// and compared cell by cell, so shapes, colours, placement and proportions
// are checked without asking two renderers to agree pixel for pixel.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "model/drawing.h"
#include "render/page_bitmap.h"
#include "tests/metafile/metafile_test_util.h"
#include "tests/picture/magick.h"

namespace zel::test {

struct InkBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  double aspect() const { return empty() ? 0.0 : double(x1 - x0) / double(y1 - y0); }
};

inline InkBox FindInk(const RgbPicture& p) {
  InkBox b{p.width, p.height, 0, 0};
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* c = p.At(x, y);
      if (std::min({c[0], c[1], c[2]}) < 230) {
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x + 1), b.y1 = std::max(b.y1, y + 1);
      }
    }
  }
  return b;
}

// The mean colour of each of cols x rows cells of the box.
inline std::vector<double> Grid(const RgbPicture& p, const InkBox& box, int cols, int rows) {
  std::vector<double> cells(size_t(cols) * size_t(rows) * 3, 0.0);
  std::vector<int> counts(size_t(cols) * size_t(rows), 0);
  const double w = box.x1 - box.x0, h = box.y1 - box.y0;
  for (int y = box.y0; y < box.y1; ++y) {
    const int r = std::min(rows - 1, int((y - box.y0) * rows / h));
    for (int x = box.x0; x < box.x1; ++x) {
      const int c = std::min(cols - 1, int((x - box.x0) * cols / w));
      const size_t i = size_t(r) * size_t(cols) + size_t(c);
      for (int k = 0; k < 3; ++k) cells[3 * i + size_t(k)] += p.At(x, y)[k];
      ++counts[i];
    }
  }
  for (size_t i = 0; i < counts.size(); ++i) {
    for (int k = 0; k < 3; ++k) cells[3 * i + size_t(k)] /= std::max(1, counts[i]);
  }
  return cells;
}

struct Likeness {
  double ourAspect = 0.0, peerAspect = 0.0;
  double meanDifference = 0.0;  // mean absolute difference of the cells' samples, 0..255
  double badCells = 0.0;        // share of cells whose colour is off by more than 80 in some channel
};

inline Likeness Compare(const RgbPicture& ours, const RgbPicture& peer, int cols = 40) {
  Likeness l;
  const InkBox a = FindInk(ours), b = FindInk(peer);
  l.ourAspect = a.aspect();
  l.peerAspect = b.aspect();
  if (a.empty() || b.empty()) {
    l.meanDifference = 255;
    l.badCells = 1;
    return l;
  }
  const int rows = std::max(1, int(std::lround(cols / l.ourAspect)));
  const std::vector<double> ga = Grid(ours, a, cols, rows), gb = Grid(peer, b, cols, rows);
  double sum = 0.0;
  int bad = 0;
  for (size_t i = 0; i < ga.size(); i += 3) {
    double worst = 0.0;
    for (size_t k = 0; k < 3; ++k) {
      const double d = std::fabs(ga[i + k] - gb[i + k]);
      sum += d;
      worst = std::max(worst, d);
    }
    if (worst > 80) ++bad;
  }
  l.meanDifference = sum / double(ga.size());
  l.badCells = bad / double(ga.size() / 3);
  return l;
}

inline std::ostream& operator<<(std::ostream& o, const Likeness& l) {
  return o << "aspect ours " << l.ourAspect << " peer " << l.peerAspect << ", mean difference "
           << l.meanDifference << ", cells off " << l.badCells;
}

inline void WritePpm(const RgbPicture& p, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << p.width << " " << p.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(p.rgb.data()), std::streamsize(p.rgb.size()));
}

// Our rendering of page 0 with its longer side `longest` pixels.
inline RgbPicture RenderOurs(const Drawing& d, int longest) {
  const RectF b = d.Bounds(false);
  const double w = b.xmax - b.xmin, h = b.ymax - b.ymin;
  const double s = longest / std::max(w, h);
  auto dib = RenderPageToBitmap(d, std::max(1, int(w * s)), std::max(1, int(h * s)), true, 0);
  return dib ? FromDib(*dib) : RgbPicture{};
}

// Runs a program the test depends on; the test fails (it does not skip)
// when the program is missing.
inline bool Have(const std::string& program) {
  std::string out;
  return RunCommand("command -v " + program, &out) && !out.empty();
}

#define ZEL_REQUIRE_PROGRAM(p, package)                                                         \
  ASSERT_TRUE(::zel::test::Have(p)) << p " is needed for this test: apt-get install " package \
                                    << " (tools/install-deps.sh installs it)"

// An SVG rendered by rsvg-convert, its longer side about `longest` pixels.
inline bool RenderSvg(const std::string& svg, int longest, const std::string& png, RgbPicture* out) {
  std::string ignored;
  if (!RunCommand("rsvg-convert -a -w " + std::to_string(longest) + " -b white -o " + ShellQuote(png) + " " +
                      ShellQuote(svg),
                  &ignored))
    return false;
  return MagickDecode(png, out);
}

// wmf2svg writes its text in Latin-1 and uses the xlink prefix without
// declaring it; both stop an XML reader, so they are mended here.
inline void MendWmf2svgOutput(const std::string& svg) {
  std::string text = ReadAll(svg);
  std::string utf8;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      utf8 += ch;
    } else {
      utf8 += char(0xC0 | (c >> 6));
      utf8 += char(0x80 | (c & 0x3F));
    }
  }
  if (utf8.find("xmlns:xlink") == std::string::npos) {
    const size_t at = utf8.find("<svg ");
    if (at != std::string::npos) utf8.insert(at + 5, "xmlns:xlink=\"http://www.w3.org/1999/xlink\" ");
  }
  std::ofstream(svg, std::ios::binary) << utf8;
}

}  // namespace zel::test
