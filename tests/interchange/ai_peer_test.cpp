// Ghostscript reads our Illustrator files. The operators our writer uses are
// mapped onto PostScript by a small prolog kept beside the test data
// (tests/data/ai-peer/ai_operators.ps); Ghostscript runs it and then the
// file, and its picture of the page is compared with our own rendering of
// the drawing that was exported.
//
// The metric is the tile comparison of ai_picture_compare.h with a radius
// of 4 pixels (0.8 mm): besides edge noise, the file puts a text's baseline
// one em below its anchor where our renderer puts it one ascent below, up
// to 10 % of the size. The worst tile must stay below kMaxPerTile. The examples stay at or below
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

#include "ai_picture_compare.h"
#include "ai_test_util.h"
#include "interchange/file_dispatch.h"

namespace zel {
namespace {

constexpr int kDpi = 127;
constexpr int kRadius = 4;
constexpr int kMaxPerTile = 400;

using aitest::Picture;
using aitest::Verdict;

int PagePixels(float units) { return int(units * kModelToPoints * kDpi / 72.0f + 0.5f); }

// Ghostscript's picture of an .ai file; fails the test when gs is missing.
bool Ghostscript(const std::string& ai, const std::string& ppm, int w, int h, Picture* out) {
  const std::string prolog = std::string(ZEL_TEST_DATA) + "/ai-peer/ai_operators.ps";
  const std::string command = "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=ppmraw -dTextAlphaBits=4 -r" +
                              std::to_string(kDpi) + " -g" + std::to_string(w) + "x" + std::to_string(h) +
                              " -dFIXEDMEDIA -sOutputFile='" + ppm + "' '" + prolog + "' '" + ai +
                              "' -c showpage";
  std::string output;
  const bool ran = aitest::RunPeer(command, &output);
  EXPECT_TRUE(output.empty()) << output;
  return ran && aitest::ParsePpm(aitest::ReadBytes(ppm), out);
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
  if (!Ghostscript(dir / (name + ".ai"), dir / (name + ".ppm"), w, h, &theirs)) return {2048, 0, 0};
  // The file has no dotted fill: the writer fills those shapes, and so
  // does our reference picture.
  Drawing solid;
  solid.CopyFrom(d);
  for (int i = 0; i < solid.Count(); ++i) {
    if (PathContent* p = solid.GetShape(i)->path(); p && p->brushStyle == kBrushDotted) p->brushStyle = kBrushSolid;
  }
  const Picture ours = aitest::RenderPage(solid, float(kDpi) / 254.0f, w, h);
  aitest::Dump(name + "-gs", theirs);
  aitest::Dump(name + "-ours", ours);
  return aitest::CompareTiles(ours, theirs, kRadius);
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
    EXPECT_LT(v.worst, kMaxPerTile) << "worst tile at " << v.x << "," << v.y;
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
    const Verdict v = aitest::CompareTiles(aitest::RenderPage(original, float(kDpi) / 254.0f, w, h), theirs, kRadius);
    EXPECT_GE(v.worst, kMaxPerTile) << "worst tile at " << v.x << "," << v.y;
  }
}

}  // namespace
}  // namespace zel
