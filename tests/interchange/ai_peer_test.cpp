// Ghostscript reads our Illustrator files. The operators our writer uses are
// mapped onto PostScript by a small prolog kept beside the test data
// (tests/data/ai-peer/ai_operators.ps); Ghostscript runs it and then the
// file, and its picture of the page is compared with our own rendering of
// the drawing that was exported.
//
// The metric. Two renderers never agree pixel for pixel (scan conversion,
// line ends and glyph hinting move edges by a pixel or two, and the file
// puts a text's baseline one em below its anchor where our renderer puts it
// one ascent below, up to 10 % of the size), so a pixel counts as matched
// when the other picture has a pixel of nearly the same colour (each
// channel within kColorTolerance) within kRadius pixels (0.8 mm). The
// page is cut into kBlock x kBlock tiles; edge noise spreads thinly over
// many tiles, while a wrong, missing or misplaced shape leaves one tile
// full of unmatched pixels. The worst tile (counting both directions, at
// most 2048) must stay below kMaxPerTile. The examples stay at or below
// about 200 (the text example's worst tile: the file's underline band sits
// lower and is thicker than the one our renderer draws); the second test
// shows that moving a shape by 2 mm, dropping it or painting it in another
// colour gives 900 or more.
//
// Resolution: 127 dpi, half a pixel per mm/10.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai_test_util.h"
#include "interchange/file_dispatch.h"
#include "model/viewport.h"
#include "render/shape_renderer.h"
#include "render/surface.h"

namespace zel {
namespace {

constexpr int kDpi = 127;
constexpr int kRadius = 4;
constexpr int kColorTolerance = 48;
constexpr int kBlock = 32;
constexpr int kMaxPerTile = 400;

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;  // rows from the top
  const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]; }
};

// Binary PPM, with the comment lines Ghostscript puts in the header.
bool ParsePpm(const std::string& bytes, Picture* out) {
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

int PagePixels(float units) { return int(units * kModelToPoints * kDpi / 72.0f + 0.5f); }

// Ghostscript's picture of an .ai file; fails the test when gs is missing.
bool Ghostscript(const std::string& ai, const std::string& ppm, int w, int h, Picture* out) {
  const std::string prolog = std::string(ZEL_TEST_DATA) + "/ai-peer/ai_operators.ps";
  const std::string command = "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=ppmraw -dTextAlphaBits=4 -r" +
                              std::to_string(kDpi) + " -g" + std::to_string(w) + "x" + std::to_string(h) +
                              " -dFIXEDMEDIA -sOutputFile='" + ppm + "' '" + prolog + "' '" + ai +
                              "' -c showpage 2>&1";
  std::FILE* p = ::popen(command.c_str(), "r");
  if (!p) return false;
  std::string output;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) output.append(buffer, n);
  const int status = ::pclose(p);
  EXPECT_EQ(status, 0) << "gs failed (sh tools/install-deps.sh installs ghostscript):\n" << output;
  EXPECT_TRUE(output.empty()) << output;
  return status == 0 && ParsePpm(aitest::ReadBytes(ppm), out);
}

Picture Ours(const Drawing& d, int w, int h) {
  DibImage dib;
  EXPECT_TRUE(dib.Create24(w, h));
  Surface dc(&dib);
  dc.FillRect(IntRect{0, 0, w, h}, ColorRef(0xFFFFFF));
  Viewport vp(float(kDpi) / 254.0f);
  vp.setOrigin(-d.GetPageSize().width / 2, -d.GetPageSize().height / 2, 0, 0);
  RenderPage(d, dc, vp, IntRect{0, 0, w, h}, 0);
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

struct Verdict {
  int worst = 0;  // unmatched pixels in the worst tile
  int tileX = 0, tileY = 0;
};

Verdict CompareTiles(const Picture& a, const Picture& b) {
  Verdict v;
  if (a.w != b.w || a.h != b.h) return {kBlock * kBlock, 0, 0};
  const int tilesX = (a.w + kBlock - 1) / kBlock, tilesY = (a.h + kBlock - 1) / kBlock;
  std::vector<int> count(size_t(tilesX) * size_t(tilesY), 0);
  for (const auto& [p, q] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
    for (int y = 0; y < a.h; ++y) {
      for (int x = 0; x < a.w; ++x) {
        const uint8_t* c = p->At(x, y);
        bool matched = false;
        for (int dy = -kRadius; dy <= kRadius && !matched; ++dy) {
          for (int dx = -kRadius; dx <= kRadius && !matched; ++dx) {
            const int qx = x + dx, qy = y + dy;
            if (qx < 0 || qy < 0 || qx >= a.w || qy >= a.h) continue;
            const uint8_t* d = q->At(qx, qy);
            matched = std::abs(c[0] - d[0]) <= kColorTolerance && std::abs(c[1] - d[1]) <= kColorTolerance &&
                      std::abs(c[2] - d[2]) <= kColorTolerance;
          }
        }
        if (!matched) ++count[size_t(y / kBlock) * size_t(tilesX) + size_t(x / kBlock)];
      }
    }
  }
  for (int ty = 0; ty < tilesY; ++ty) {
    for (int tx = 0; tx < tilesX; ++tx) {
      const int c = count[size_t(ty) * size_t(tilesX) + size_t(tx)];
      if (c > v.worst) v = {c, tx, ty};
    }
  }
  return v;
}

// Exports page 0 of the drawing to .ai, and compares Ghostscript's picture
// of it with our rendering of the drawing.
Verdict PeerVerdict(const Drawing& d, const std::string& name) {
  aitest::TempDir dir;
  Drawing copy;
  copy.CopyFrom(d);
  EXPECT_TRUE(ExportFile(copy, dir / (name + ".ai"), 0, -1, -1));
  const int w = PagePixels(d.GetPageSize().width), h = PagePixels(d.GetPageSize().height);
  Picture theirs;
  if (!Ghostscript(dir / (name + ".ai"), dir / (name + ".ppm"), w, h, &theirs)) return {kBlock * kBlock, 0, 0};
  // The file has no dotted fill: the writer fills those shapes, and so
  // does our reference picture.
  Drawing solid;
  solid.CopyFrom(d);
  for (int i = 0; i < solid.Count(); ++i) {
    if (PathContent* p = solid.GetShape(i)->path(); p && p->brushStyle == kBrushDotted) p->brushStyle = kBrushSolid;
  }
  const Picture ours = Ours(solid, w, h);
  // With ZEL_RENDER_DUMP set to a folder, both pictures are kept there.
  if (const char* folder = std::getenv("ZEL_RENDER_DUMP")) {
    for (const auto& [suffix, picture] : {std::pair<const char*, const Picture*>{"-gs.ppm", &theirs}, std::pair{"-ours.ppm", &ours}}) {
      aitest::WriteBytes(std::string(folder) + "/" + name + suffix,
                         "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n" +
                             std::string(picture->rgb.begin(), picture->rgb.end()));
    }
  }
  return CompareTiles(ours, theirs);
}

std::vector<std::string> Examples() { return {"shapes", "pictures", "text", "pages-and-groups"}; }

Drawing LoadExample(const std::string& name) {
  Drawing d;
  EXPECT_TRUE(ImportFile(d, std::string(ZEL_SOURCE_DIR) + "/examples/" + name + ".pdf"));
  return d;
}

TEST(AiPeer, GhostscriptDrawsOurFilesAsWeDo) {
  for (const std::string& name : Examples()) {
    SCOPED_TRACE(name);
    const Drawing d = LoadExample(name);
    const Verdict v = PeerVerdict(d, name);
    EXPECT_LT(v.worst, kMaxPerTile) << "worst tile at " << v.tileX * kBlock << "," << v.tileY * kBlock;
  }
}

TEST(AiPeer, TheMetricSeesMovedMissingAndRecolouredShapes) {
  const Drawing original = LoadExample("shapes");
  // Each fault is made in the exported file only: our picture stays the
  // original one.
  struct Fault {
    const char* name;
    void (*apply)(Drawing&);
  } faults[] = {
      {"moved by 2 mm", [](Drawing& d) {
         Transform t;
         t.Translate(-20, 0);
         d.GetShape(1)->Transform(t);
       }},
      {"left out", [](Drawing& d) { d.RemoveRange(1, 1); }},
      {"recoloured", [](Drawing& d) { d.GetShape(1)->fillColor = MakeColor(255, 0, 0); }},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    Drawing changed;
    changed.CopyFrom(original);
    fault.apply(changed);
    aitest::TempDir dir;
    ASSERT_TRUE(ExportFile(changed, dir / "f.ai", 0, -1, -1));
    const int w = PagePixels(original.GetPageSize().width), h = PagePixels(original.GetPageSize().height);
    Picture theirs;
    ASSERT_TRUE(Ghostscript(dir / "f.ai", dir / "f.ppm", w, h, &theirs));
    const Verdict v = CompareTiles(Ours(original, w, h), theirs);
    EXPECT_GE(v.worst, kMaxPerTile) << "worst tile at " << v.tileX * kBlock << "," << v.tileY * kBlock;
  }
}

}  // namespace
}  // namespace zel
