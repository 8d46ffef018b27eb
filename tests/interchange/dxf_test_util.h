// Helpers of the DXF tests: fixtures written to temporary files, imports
// and a summary of what an import made.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "interchange/file_dispatch.h"
#include "interchange/import_report.h"
#include "model/drawing.h"

namespace zel::test {

inline std::filesystem::path DxfTempDir() {
  std::setlocale(LC_ALL, "C");
  const auto dir = std::filesystem::temp_directory_path() /
                   ("zel_dxf_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return path.string();
}

// A file of the given ENTITIES (and optional BLOCKS and header groups),
// one group per line as "code\nvalue\n".
inline std::string DxfFile(const std::string& entities, const std::string& blocks = "",
                           const std::string& header = "") {
  std::string s = "0\nSECTION\n2\nHEADER\n" + header + "0\nENDSEC\n";
  if (!blocks.empty()) s += "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n";
  return s + "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

struct ImportSummary {
  int stroked = 0;
  int filled = 0;
  int texts = 0;
  int images = 0;
  RectF bounds;
};

inline ImportSummary Summarise(const Drawing& d) {
  ImportSummary s;
  s.bounds = d.Bounds(false);
  for (int i = 0; i < d.Count(); ++i) {
    const Shape* shape = d.GetShape(i);
    if (const PathContent* p = shape->path()) {
      (p->filled() ? s.filled : s.stroked)++;
    } else if (shape->text()) {
      ++s.texts;
    } else if (shape->image()) {
      ++s.images;
    }
  }
  return s;
}

inline bool HasNote(const ImportReport& report, const std::string& part) {
  for (const auto& e : report.Entries()) {
    if (e.what.find(part) != std::string::npos) return true;
  }
  return false;
}

}  // namespace zel::test

#include <cmath>
#include <vector>

#include "model/dib.h"

namespace zel::test {

// The ink of a 24-bit picture: pixels with a channel below 200.
struct InkMask {
  int width = 0, height = 0;
  std::vector<uint8_t> ink;
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && ink[size_t(y) * width + x]; }
};

inline InkMask InkOf(const DibImage& dib) {
  InkMask m;
  m.width = dib.header.width;
  m.height = std::abs(dib.header.height);
  m.ink.assign(size_t(m.width) * m.height, 0);
  for (int y = 0; y < m.height; ++y) {
    const uint8_t* row = dib.bits.data() + dib.RowOffsetFromTop(y);
    for (int x = 0; x < m.width; ++x) {
      const uint8_t* p = row + 3 * x;
      m.ink[size_t(y) * m.width + x] = std::min({p[0], p[1], p[2]}) < 200;
    }
  }
  return m;
}

// (left, top, right, bottom) of the ink, right and bottom exclusive.
inline IntRect InkBox(const InkMask& m) {
  IntRect r{m.width, m.height, 0, 0};
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < m.width; ++x) {
      if (m.At(x, y)) r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1), std::max(r.bottom, y + 1)};
    }
  }
  return r;
}

// The share of a's ink pixels (within its ink box) that have ink of b
// within `radius` pixels, the two ink boxes laid onto each other.
inline double InkCoveredBy(const InkMask& a, const InkMask& b, int radius) {
  const IntRect ba = InkBox(a), bb = InkBox(b);
  const double sx = double(bb.right - bb.left) / std::max(1, ba.right - ba.left);
  const double sy = double(bb.bottom - bb.top) / std::max(1, ba.bottom - ba.top);
  long total = 0, covered = 0;
  for (int y = ba.top; y < ba.bottom; ++y) {
    for (int x = ba.left; x < ba.right; ++x) {
      if (!a.At(x, y)) continue;
      ++total;
      const int bx = bb.left + int(std::lround((x - ba.left) * sx)), by = bb.top + int(std::lround((y - ba.top) * sy));
      bool hit = false;
      for (int dy = -radius; dy <= radius && !hit; ++dy) {
        for (int dx = -radius; dx <= radius && !hit; ++dx) hit = b.At(bx + dx, by + dy);
      }
      covered += hit;
    }
  }
  return total ? double(covered) / double(total) : 0.0;
}

}  // namespace zel::test
