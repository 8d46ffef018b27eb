// Pictures of the Illustrator tests: our rendering of a page, pictures read
// from PPM and PNG files, cropping to the ink, and a tolerant comparison.
//
// The comparison. Two renderers never agree pixel for pixel, so a pixel
// counts as matched when the other picture has a pixel of nearly the same
// colour (each channel within kColorTolerance) within `radius` pixels. The
// picture is cut into kBlock x kBlock tiles; edge noise spreads thinly over
// many tiles, while a wrong, missing or misplaced shape leaves one tile full
// of unmatched pixels. The verdict is the worst tile's count of unmatched
// pixels, both directions together (at most 2 kBlock^2).
#pragma once

#include <cctype>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai_test_util.h"
#include "interchange/picture/png_decoder.h"
#include "model/viewport.h"
#include "render/shape_renderer.h"
#include "render/surface.h"

namespace zel::aitest {

inline constexpr int kColorTolerance = 48;
inline constexpr int kBlock = 32;

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;  // rows from the top
  const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]; }
};

// Binary PPM, with the comment lines Ghostscript puts in the header.
inline bool ParsePpm(const std::string& bytes, Picture* out) {
  size_t pos = 0;
  const auto token = [&]() {
    while (pos < bytes.size() && (std::isspace(static_cast<unsigned char>(bytes[pos])) || bytes[pos] == '#')) {
      if (bytes[pos] == '#') {
        pos = bytes.find('\n', pos);
        if (pos == std::string::npos) pos = bytes.size();
      } else {
        ++pos;
      }
    }
    const size_t start = pos;
    while (pos < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[pos]))) ++pos;
    return bytes.substr(start, pos - start);
  };
  if (token() != "P6") return false;
  out->w = std::atoi(token().c_str());
  out->h = std::atoi(token().c_str());
  if (token() != "255" || out->w < 1 || out->h < 1) return false;
  ++pos;
  const size_t n = size_t(out->w) * size_t(out->h) * 3;
  if (bytes.size() < pos + n) return false;
  out->rgb.assign(bytes.begin() + long(pos), bytes.begin() + long(pos + n));
  return true;
}

inline Picture FromDib(const DibImage& dib) {
  const int w = dib.header.width, h = dib.header.height;
  Picture out{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 3)};
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = dib.bits.data() + dib.RowOffsetFromTop(y);
    for (int x = 0; x < w; ++x) {
      uint8_t* q = &out.rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
      q[0] = row[3 * x + 2];
      q[1] = row[3 * x + 1];
      q[2] = row[3 * x];
    }
  }
  return out;
}

inline bool ReadPng(const std::string& path, Picture* out) {
  const std::string bytes = ReadBytes(path);
  DibImage dib;
  PictureError error;
  if (!DecodePng(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), &dib, &error)) return false;
  *out = FromDib(dib);
  return true;
}

// Page 0 on white at `scale` pixels per mm/10, the page's top-left corner at
// the picture's.
inline Picture RenderPage(const Drawing& d, float scale, int w, int h) {
  DibImage dib;
  EXPECT_TRUE(dib.Create24(w, h));
  Surface dc(&dib);
  dc.FillRect(IntRect{0, 0, w, h}, ColorRef(0xFFFFFF));
  Viewport vp(scale);
  vp.setOrigin(-d.GetPageSize().width / 2, -d.GetPageSize().height / 2, 0, 0);
  RenderPage(d, dc, vp, IntRect{0, 0, w, h}, 0);
  return FromDib(dib);
}

// The part of the picture that is not (nearly) white.
inline Picture CropToInk(const Picture& p) {
  int x0 = p.w, y0 = p.h, x1 = -1, y1 = -1;
  for (int y = 0; y < p.h; ++y) {
    for (int x = 0; x < p.w; ++x) {
      const uint8_t* c = p.At(x, y);
      if (c[0] < 240 || c[1] < 240 || c[2] < 240) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  Picture out;
  if (x1 < 0) return out;
  out.w = x1 - x0 + 1;
  out.h = y1 - y0 + 1;
  for (int y = y0; y <= y1; ++y) out.rgb.insert(out.rgb.end(), p.At(x0, y), p.At(x1, y) + 3);
  return out;
}

struct Verdict {
  int worst = 0;  // unmatched pixels in the worst tile
  int x = 0, y = 0;  // the tile's top-left pixel
};

// Pictures of different sizes are compared over the larger size, the
// missing part counting as white.
inline Verdict CompareTiles(const Picture& a, const Picture& b, int radius) {
  const int w = std::max(a.w, b.w), h = std::max(a.h, b.h);
  static const uint8_t kWhite[3] = {255, 255, 255};
  const auto at = [](const Picture& p, int x, int y) { return x < p.w && y < p.h ? p.At(x, y) : kWhite; };
  const int tilesX = (w + kBlock - 1) / kBlock, tilesY = (h + kBlock - 1) / kBlock;
  std::vector<int> count(size_t(tilesX) * size_t(tilesY), 0);
  for (const auto& [p, q] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint8_t* c = at(*p, x, y);
        bool matched = false;
        for (int dy = -radius; dy <= radius && !matched; ++dy) {
          for (int dx = -radius; dx <= radius && !matched; ++dx) {
            const int qx = x + dx, qy = y + dy;
            if (qx < 0 || qy < 0 || qx >= w || qy >= h) continue;
            const uint8_t* d = at(*q, qx, qy);
            matched = std::abs(c[0] - d[0]) <= kColorTolerance && std::abs(c[1] - d[1]) <= kColorTolerance &&
                      std::abs(c[2] - d[2]) <= kColorTolerance;
          }
        }
        if (!matched) ++count[size_t(y / kBlock) * size_t(tilesX) + size_t(x / kBlock)];
      }
    }
  }
  Verdict v;
  for (int ty = 0; ty < tilesY; ++ty) {
    for (int tx = 0; tx < tilesX; ++tx) {
      const int c = count[size_t(ty) * size_t(tilesX) + size_t(tx)];
      if (c > v.worst) v = {c, tx * kBlock, ty * kBlock};
    }
  }
  return v;
}

// With ZEL_RENDER_DUMP set to a folder, a picture is kept there for a look.
inline void Dump(const std::string& name, const Picture& p) {
  const char* folder = std::getenv("ZEL_RENDER_DUMP");
  if (!folder) return;
  WriteBytes(std::string(folder) + "/" + name + ".ppm", "P6\n" + std::to_string(p.w) + " " + std::to_string(p.h) +
                                                           "\n255\n" + std::string(p.rgb.begin(), p.rgb.end()));
}

}  // namespace zel::aitest
