// Helpers of the SVG tests: pinned fonts and locale, the peer renderer
// (rsvg-convert), our renderer at the same scale, and a picture comparison
// of the two, each cropped to its ink.
//
// The metric: renderers never agree pixel for pixel (rsvg smooths every
// edge, ours only text; glyph hinting differs), so a pixel counts as matched
// when the other picture has, within kRadius pixels, a pixel of nearly the
// same colour (each channel within kColorTolerance) or two pixels whose mix
// it nearly is (a smoothed edge). Edge noise leaves
// small clusters of unmatched pixels; a shape that is missing, moved by half
// a millimetre, wrongly coloured or of the wrong size leaves a large one.
// The largest cluster (8-connected) must stay below a limit each test
// states; the ink boxes must agree within kInkSlack pixels.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docformat/pdf_test_util.h"
#include "docformat/ppm_picture.h"
#include "interchange/picture/png_decoder.h"
#include "model/drawing.h"
#include "model/viewport.h"
#include "render/shape_renderer.h"
#include "render/surface.h"

namespace zel::svgtest {

using zel::testing::HaveTool;
using zel::testing::Quote;
using zel::testing::ReadFileBytes;
using zel::testing::RunCommand;
using zel::testing::TempDir;
using zel::testing::WriteFileBytes;

constexpr int kDpi = 254;  // one pixel per mm/10
constexpr int kRadius = 2;
constexpr int kColorTolerance = 48;
constexpr int kInkSlack = 3;

inline std::string DataPath(const std::string& name) { return std::string(ZEL_TEST_DATA) + "/" + name; }

// Pictures as RGB rows from the top, shared with the PDF render comparisons.
using Picture = testing::Rgb;
inline Picture FromDib(const DibImage& dib) { return testing::RgbOf(dib); }

// The peer's picture of an SVG file at kDpi on white.
inline bool RsvgRender(const std::string& svg, const std::string& png, Picture* out) {
  if (!HaveTool("rsvg-convert")) return false;
  const auto r = RunCommand("rsvg-convert --dpi-x " + std::to_string(kDpi) + " --dpi-y " + std::to_string(kDpi) +
                            " -b white -o " + Quote(png) + " " + Quote(svg));
  EXPECT_EQ(r.status, 0) << r.output;
  const std::string bytes = ReadFileBytes(png);
  DibImage dib;
  PictureError error;
  if (r.status != 0 || !DecodePng({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, &dib, &error)) {
    ADD_FAILURE() << "no picture from rsvg-convert: " << error.detail;
    return false;
  }
  *out = FromDib(dib);
  return true;
}

// Our picture of the page at kDpi, the page's top-left corner at (0, 0).
inline Picture RenderOurs(const Drawing& d, int page, int w, int h) {
  return testing::RenderPageRgb(d, page, w, h, kDpi);
}

struct InkBox {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
  bool empty() const { return right < left; }
};

// Pixels that are not (nearly) white.
inline InkBox Ink(const Picture& p) {
  InkBox b{p.w, p.h, -1, -1};
  for (int y = 0; y < p.h; ++y) {
    for (int x = 0; x < p.w; ++x) {
      const uint8_t* c = p.at(x, y);
      if (c[0] < 235 || c[1] < 235 || c[2] < 235) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
    }
  }
  return b;
}

inline Picture Crop(const Picture& p, const InkBox& b, int w, int h) {
  Picture out;
  out.w = w;
  out.h = h;
  out.px.assign(size_t(w) * size_t(h) * 3, 255);
  for (int y = 0; y < h && b.top + y < p.h; ++y) {
    for (int x = 0; x < w && b.left + x < p.w; ++x) {
      const uint8_t* c = p.at(b.left + x, b.top + y);
      std::copy(c, c + 3, &out.px[(size_t(y) * size_t(w) + size_t(x)) * 3]);
    }
  }
  return out;
}

struct Verdict {
  InkBox peerInk, ourInk;
  size_t largest = 0;  // pixels of the largest cluster of unmatched pixels
  int x = 0, y = 0;    // where it starts, in the cropped pictures
  size_t unmatched = 0;
  std::string Describe() const {
    return "ink boxes peer (" + std::to_string(peerInk.left) + "," + std::to_string(peerInk.top) + ")-(" +
           std::to_string(peerInk.right) + "," + std::to_string(peerInk.bottom) + ") ours (" +
           std::to_string(ourInk.left) + "," + std::to_string(ourInk.top) + ")-(" + std::to_string(ourInk.right) +
           "," + std::to_string(ourInk.bottom) + "); largest cluster of unmatched pixels " +
           std::to_string(largest) + " at (" + std::to_string(x) + ", " + std::to_string(y) + "), " +
           std::to_string(unmatched) + " unmatched in all";
  }
  bool InkAgrees() const {
    return !peerInk.empty() && !ourInk.empty() && std::abs(peerInk.left - ourInk.left) <= kInkSlack &&
           std::abs(peerInk.top - ourInk.top) <= kInkSlack && std::abs(peerInk.right - ourInk.right) <= kInkSlack &&
           std::abs(peerInk.bottom - ourInk.bottom) <= kInkSlack;
  }
};

// Whether colour p lies (within the tolerance) between colours a and b: a
// smoothed edge between two areas, or a picture the peer smooths when it
// enlarges it, mixes the colours on either side.
inline bool Between(const uint8_t* p, const uint8_t* a, const uint8_t* b) {
  double d[3], e[3], dot = 0, len = 0;
  for (int i = 0; i < 3; ++i) {
    d[i] = double(b[i]) - a[i];
    e[i] = double(p[i]) - a[i];
    dot += d[i] * e[i];
    len += d[i] * d[i];
  }
  const double t = len > 0 ? std::clamp(dot / len, 0.0, 1.0) : 0.0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(e[i] - t * d[i]) > kColorTolerance) return false;
  }
  return true;
}

inline void MarkUnmatched(const Picture& a, const Picture& b, int radius, std::vector<uint8_t>& mask) {
  std::vector<const uint8_t*> near;
  for (int y = 0; y < a.h; ++y) {
    for (int x = 0; x < a.w; ++x) {
      const uint8_t* p = a.at(x, y);
      bool found = false;
      near.clear();
      for (int dy = -radius; dy <= radius && !found; ++dy) {
        for (int dx = -radius; dx <= radius && !found; ++dx) {
          const int qx = x + dx, qy = y + dy;
          if (qx < 0 || qy < 0 || qx >= b.w || qy >= b.h) continue;
          const uint8_t* q = b.at(qx, qy);
          found = std::abs(p[0] - q[0]) <= kColorTolerance && std::abs(p[1] - q[1]) <= kColorTolerance &&
                  std::abs(p[2] - q[2]) <= kColorTolerance;
          if (near.size() < 64 && (near.empty() || !std::equal(q, q + 3, near.back()))) near.push_back(q);
        }
      }
      for (size_t i = 0; i < near.size() && !found; ++i) {
        for (size_t j = i + 1; j < near.size() && !found; ++j) found = Between(p, near[i], near[j]);
      }
      if (!found) mask[size_t(y) * size_t(a.w) + size_t(x)] = 1;
    }
  }
}

// Both pictures cropped to their ink (the union of the two sizes, from
// each one's top-left ink pixel) and compared. Pictures that the peer
// enlarges smoothly need a wider radius: its smoothing spreads over as
// many pixels as one picture pixel covers.
inline Verdict CompareInk(const Picture& peer, const Picture& ours, int radius = kRadius) {
  Verdict v;
  v.peerInk = Ink(peer);
  v.ourInk = Ink(ours);
  if (v.peerInk.empty() || v.ourInk.empty()) {
    v.largest = size_t(-1);
    return v;
  }
  const int w = std::max(v.peerInk.right - v.peerInk.left, v.ourInk.right - v.ourInk.left) + 1;
  const int h = std::max(v.peerInk.bottom - v.peerInk.top, v.ourInk.bottom - v.ourInk.top) + 1;
  const Picture a = Crop(peer, v.peerInk, w, h), b = Crop(ours, v.ourInk, w, h);
  const size_t n = size_t(w) * size_t(h);
  std::vector<uint8_t> mask(n, 0);
  MarkUnmatched(a, b, radius, mask);
  MarkUnmatched(b, a, radius, mask);
  testing::ForEachCluster(mask, w, h, [&](size_t size, size_t start) {
    v.unmatched += size;
    if (size > v.largest) {
      v.largest = size;
      v.x = int(start % size_t(w));
      v.y = int(start / size_t(w));
    }
  });
  return v;
}

// With ZEL_RENDER_DUMP set to a folder, both pictures go there for a look.
inline void Dump(const std::string& name, const Picture& peer, const Picture& ours) {
  const char* folder = std::getenv("ZEL_RENDER_DUMP");
  if (!folder) return;
  for (const auto& [suffix, p] : {std::pair<const char*, const Picture*>{"-peer.ppm", &peer}, {"-ours.ppm", &ours}}) {
    std::string bytes = "P6\n" + std::to_string(p->w) + " " + std::to_string(p->h) + "\n255\n";
    bytes.append(p->px.begin(), p->px.end());
    WriteFileBytes(std::string(folder) + "/" + name + suffix, bytes);
  }
}

}  // namespace zel::svgtest
