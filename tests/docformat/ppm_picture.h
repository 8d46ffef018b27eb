// Pictures as the pdftoppm comparisons handle them: 8-bit RGB rows read from
// and written to PPM files, made from our bitmaps, and kept for a look.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/dib.h"
#include "model/drawing.h"
#include "model/viewport.h"
#include "render/shape_renderer.h"
#include "render/surface.h"
#include "tests/docformat/pdf_test_util.h"

namespace zel::testing {

struct Rgb {
  int w = 0, h = 0;
  std::vector<uint8_t> px;  // rows from the top, red, green, blue
  const uint8_t* at(int x, int y) const { return &px[(size_t(y) * size_t(w) + size_t(x)) * 3]; }
};

inline bool ReadPpm(const std::string& path, Rgb* out) {
  const std::string bytes = ReadFileBytes(path);
  size_t pos = 0;
  auto token = [&]() {
    while (pos < bytes.size() && (isspace(static_cast<unsigned char>(bytes[pos])) || bytes[pos] == '#')) {
      if (bytes[pos] == '#') {
        while (pos < bytes.size() && bytes[pos] != '\n') ++pos;
      } else {
        ++pos;
      }
    }
    const size_t start = pos;
    while (pos < bytes.size() && !isspace(static_cast<unsigned char>(bytes[pos]))) ++pos;
    return bytes.substr(start, pos - start);
  };
  if (token() != "P6") return false;
  out->w = std::stoi(token());
  out->h = std::stoi(token());
  if (token() != "255") return false;
  ++pos;
  const size_t n = size_t(out->w) * size_t(out->h) * 3;
  if (bytes.size() < pos + n) return false;
  out->px.assign(bytes.begin() + long(pos), bytes.begin() + long(pos + n));
  return true;
}

// Our 24-bit bitmap as RGB rows from the top.
inline Rgb RgbOf(const DibImage& dib) {
  Rgb out;
  out.w = dib.header.width;
  out.h = dib.header.height < 0 ? -dib.header.height : dib.header.height;
  out.px.resize(size_t(out.w) * size_t(out.h) * 3);
  for (int y = 0; y < out.h; ++y) {
    const uint8_t* row = dib.bits.data() + dib.RowOffsetFromTop(y);
    for (int x = 0; x < out.w; ++x) {
      uint8_t* p = &out.px[(size_t(y) * size_t(out.w) + size_t(x)) * 3];
      p[0] = row[3 * x + 2];
      p[1] = row[3 * x + 1];
      p[2] = row[3 * x];
    }
  }
  return out;
}

// Our renderer's picture of a page at `dpi`, the page's top-left corner at
// (0, 0), on white.
inline Rgb RenderPageRgb(const Drawing& d, int page, int w, int h, int dpi) {
  DibImage dib;
  if (!dib.Create24(w, h)) return {};
  Surface dc(&dib);
  dc.FillRect(IntRect{0, 0, w, h}, ColorRef(0xFFFFFF));
  Viewport vp(float(dpi) / 254.0f);
  vp.setOrigin(-d.GetPageSize().width / 2, -d.GetPageSize().height / 2, 0, 0);
  RenderPage(d, dc, vp, IntRect{0, 0, w, h}, page);
  return RgbOf(dib);
}

// Calls visit(size, first) for every group of set pixels of `mask` (w x h,
// rows from the top) that touch, diagonals included; `first` is the index of
// the group's first pixel in row order.
template <class Visit>
void ForEachCluster(const std::vector<uint8_t>& mask, int w, int h, Visit visit) {
  const size_t n = size_t(w) * size_t(h);
  std::vector<uint8_t> seen(n, 0);
  std::vector<size_t> stack;
  for (size_t start = 0; start < n && start < mask.size(); ++start) {
    if (!mask[start] || seen[start]) continue;
    size_t size = 0;
    stack.assign(1, start);
    seen[start] = 1;
    while (!stack.empty()) {
      const size_t i = stack.back();
      stack.pop_back();
      ++size;
      const int x = int(i % size_t(w)), y = int(i / size_t(w));
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int qx = x + dx, qy = y + dy;
          if (qx < 0 || qy < 0 || qx >= w || qy >= h) continue;
          const size_t q = size_t(qy) * size_t(w) + size_t(qx);
          if (mask[q] && !seen[q]) {
            seen[q] = 1;
            stack.push_back(q);
          }
        }
      }
    }
    visit(size, start);
  }
}

inline void WritePpm(const std::string& path, const Rgb& image) {
  std::string bytes = "P6\n" + std::to_string(image.w) + " " + std::to_string(image.h) + "\n255\n";
  bytes.append(image.px.begin(), image.px.end());
  WriteFileBytes(path, bytes);
}

// With ZEL_RENDER_DUMP set to a folder, both pictures of every compared page
// are written there for a look.
inline void Dump(const std::string& name, const Rgb& poppler, const Rgb& ours, const std::vector<uint8_t>& mask) {
  const char* folder = std::getenv("ZEL_RENDER_DUMP");
  if (!folder) return;
  WritePpm(std::string(folder) + "/" + name + "-poppler.ppm", poppler);
  WritePpm(std::string(folder) + "/" + name + "-ours.ppm", ours);
  Rgb marked = ours;
  for (size_t i = 0; i < mask.size() && i * 3 < marked.px.size(); ++i) {
    if (mask[i]) {
      marked.px[3 * i] = 255;
      marked.px[3 * i + 1] = marked.px[3 * i + 2] = 0;
    }
  }
  WritePpm(std::string(folder) + "/" + name + "-unmatched.ppm", marked);
}

}  // namespace zel::testing
