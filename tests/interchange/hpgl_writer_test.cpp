// The plotter file writer: its exact text, points that never drift, the
// safe replacement of the target, and the round trip of every example.

#include "interchange/hpgl/hpgl_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "../docformat/pdf_test_util.h"
#include "file_size_limit.h"
#include "hpgl_test_util.h"
#include "interchange/file_dispatch.h"
#include "model/bezier.h"
#include "platform/utf16.h"

namespace zel {
namespace {

using namespace zel::testing;
using Outline = hpgltest::Contour;
using hpgltest::ContoursOf;

// The pen-down steps of each contour of a written program, summed: the
// last point minus the first, in plotter units.
std::vector<IntPoint> StepSums(const std::string& program) {
  std::vector<IntPoint> sums;
  size_t at = 0;
  while ((at = program.find("PRPD", at)) != std::string::npos) {
    at += 4;
    IntPoint sum;
    int x, y, used = 0;
    while (std::sscanf(program.c_str() + at, "%d,%d%n", &x, &y, &used) == 2) {
      sum.x += x, sum.y += y;
      at += static_cast<size_t>(used);
      if (program[at] == ',') ++at;
    }
    sums.push_back(sum);
  }
  return sums;
}

TEST(HpglWriterTest, WritesOnePenPlotterProgram) {
  Drawing d;
  d.SetPageCount(2);
  // A closed square, 100 a side, top-left corner at the origin.
  d.Add(PathShape({Contour({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true)}, kPenNull, kBrushSolid));
  d.Add(TextShape(u"not plotted", {0, 0}));
  d.Add(PathShape({Contour({{5, 5}}, false)}));                                    // a single node draws nothing
  d.Add(PathShape({Contour({{0, 0}, {9, 9}}, false)}, kPenSolid, kBrushNull, 1));  // another page
  EXPECT_EQ(HpglProgram(d, 0), "INLTSP1PAPU0,0PRPD400,0,0,-400,-400,0,0,400SP0;");
  EXPECT_EQ(HpglProgram(d, 1), "INLTSP1PAPU0,0PRPD36,-36SP0;");

  Drawing textOnly;
  textOnly.Add(TextShape(u"hello", {0, 0}));
  EXPECT_EQ(HpglProgram(textOnly, 0), "INLTSP1SP0;");
}

// Steps of 0.4 plotter units each round to nothing on their own; rounding
// the points instead keeps long contours on track and closed ones closed.
TEST(HpglWriterTest, StepsAreDifferencesOfRoundedPoints) {
  SubPath open, closed;
  for (int i = 0; i <= 1000; ++i) open.push_back(Node(0.1f * float(i), 0.0f));
  for (int i = 0; i < 360; i += 3) {
    const double a = i * kDegToRad;
    closed.push_back(Node(float(123.37 + 77.77 * std::cos(a)), float(-45.55 + 77.77 * std::sin(a))));
  }
  closed.push_back(closed.front());
  Drawing d;
  d.Add(PathShape({open, closed}));
  const std::vector<IntPoint> sums = StepSums(HpglProgram(d, 0));
  ASSERT_EQ(sums.size(), 2u);
  EXPECT_EQ(sums[0], (IntPoint{400, 0}));
  EXPECT_EQ(sums[1], (IntPoint{0, 0}));
}

TEST(HpglWriterTest, FailedWriteKeepsTheOldFile) {
  TempDir dir;
  const std::string target = dir / "plot.plt";
  WriteFileBytes(target, "IN;PU0,0;PD400,0;");
  Drawing large;
  for (int i = 0; i < 2000; ++i) large.Add(PathShape({Contour({{float(i), 0}, {0, float(i)}}, false)}));
  const bool saved = ExportUnderFileSizeLimit(large, target, 4096);
  EXPECT_FALSE(saved);
  EXPECT_EQ(large.LastError(), kFailedToOpen);
  EXPECT_EQ(ReadFileBytes(target), "IN;PU0,0;PD400,0;");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  EXPECT_FALSE(ExportFile(large, dir / "missing/plot.plt", 0, -1, -1));
}

// The outlines the writer plots: each contour flattened as it is written.
std::vector<Outline> PlottedOutlines(const Drawing& d, int page) {
  std::vector<Outline> out;
  for (int i = 0; i < d.Count(); ++i) {
    const Shape* s = d.GetShape(i);
    if (s->pageIndex != page || s->kind() != KindPath) continue;
    for (const SubPath& nodes : s->path()->subPaths) {
      Outline c;
      for (size_t k = 0; k + 1 < nodes.size(); ++k) {
        BezierSegment seg = BezierSegment::FromNodes(nodes[k], nodes[k + 1]);
        seg.tolerance = 5.0f;
        BezierFlatten(seg, c);
      }
      if (c.size() >= 2) out.push_back(c);
    }
  }
  return out;
}

// Every point of `expected` within `tolerance` of the read contour's points
// in order; consecutive points that fell on one plotter unit may have
// become one.
::testing::AssertionResult Follows(const Outline& actual, const Outline& expected, float tolerance) {
  auto near = [&](PointF a, PointF b) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
  };
  size_t j = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    if (near(expected[i], actual[j])) continue;
    if (j + 1 < actual.size() && near(expected[i], actual[j + 1])) {
      ++j;
      continue;
    }
    return ::testing::AssertionFailure() << "point " << i << " (" << expected[i].x << ", " << expected[i].y
                                         << ") is not near read point " << j << " (" << actual[j].x << ", "
                                         << actual[j].y << ")";
  }
  if (j + 1 != actual.size()) return ::testing::AssertionFailure() << "read contour has extra points";
  return ::testing::AssertionSuccess();
}

TEST(HpglWriterTest, EveryExampleComesBackWithinOnePlotterUnit) {
  const std::string folder = std::string(ZEL_SOURCE_DIR) + "/examples";
  TempDir dir;
  int pagesChecked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".pdf") continue;
    Drawing example;
    ASSERT_TRUE(ImportFile(example, entry.path().string())) << entry.path();
    for (int page = 0; page < example.PageCount(); ++page) {
      SCOPED_TRACE(entry.path().filename().string() + " page " + std::to_string(page));
      const std::string plt = dir / "example.plt";
      ASSERT_TRUE(ExportFile(example, plt, page, -1, -1));
      Drawing back;
      ASSERT_TRUE(ImportFile(back, plt)) << ToUtf8(back.LastError());

      // The writer's outlines, centred on their common centre as the reader centres.
      std::vector<Outline> expected = PlottedOutlines(example, page);
      RectF b = EmptyUnionStart();
      for (const Outline& c : expected)
        for (PointF p : c) GrowBy(b, p);
      for (Outline& c : expected)
        for (PointF& p : c) p = {p.x - (b.xmin + b.xmax) / 2, p.y - (b.ymin + b.ymax) / 2};

      const std::vector<Outline> actual = ContoursOf(back);
      ASSERT_EQ(actual.size(), expected.size());
      for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_TRUE(Follows(actual[i], expected[i], 0.25f + 1e-3f)) << "contour " << i;
      for (int i = 0; i < back.Count(); ++i) {
        const PathContent* path = back.GetShape(i)->path();
        EXPECT_FALSE(path->filled());
        EXPECT_EQ(path->penColor, 0u);
      }
      ++pagesChecked;
    }
  }
  EXPECT_GE(pagesChecked, 4);
}

}  // namespace
}  // namespace zel
