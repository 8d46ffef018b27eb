// Our DXF files as two other readers see them: ezdxf loads and audits them
// and its flattened geometry, drawn by us, looks like our own picture of the
// page; dxflib parses them and finds our control points, texts and picture.
// Both must be installed (tools/install-deps.sh): the tests fail without.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "render/page_bitmap.h"
#include "tests/interchange/dxf_sample.h"
#include "tests/interchange/dxf_test_util.h"

#ifdef ZEL_HAVE_DXFLIB
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#endif

namespace zel {
namespace {

namespace fs = std::filesystem;

std::string ExportSample(Drawing& d, const std::string& name) {
  test::MakeDxfSample(d);
  const std::string path = (test::DxfTempDir() / name).string();
  EXPECT_TRUE(ExportFile(d, path, 0, -1, -1));
  return path;
}

bool RunCommand(const std::string& command, std::string* out) {
  std::FILE* p = ::popen(command.c_str(), "r");
  if (!p) return false;
  char buffer[4096];
  size_t n;
  out->clear();
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out->append(buffer, n);
  return ::pclose(p) == 0;
}

ColorRef ColourOfIndex(int aci) {
  // The test sample uses these; 7 is black on paper.
  switch (aci) {
    case 1: return MakeColor(255, 0, 0);
    case 3: return MakeColor(0, 255, 0);
    case 5: return MakeColor(0, 0, 255);
    default: return 0;
  }
}

SubPath Polyline(std::istringstream& in) {
  SubPath nodes;
  std::string xy;
  while (in >> xy) {
    const size_t comma = xy.find(',');
    const PointF p{std::stof(xy.substr(0, comma)) * 10.0f, -std::stof(xy.substr(comma + 1)) * 10.0f};
    nodes.push_back(PathNode{p, p, p, 0});
  }
  return nodes;
}

TEST(DxfPeer, EzdxfAuditsAndDrawsOurFileAsWeDo) {
  Drawing d;
  const std::string path = ExportSample(d, "peer.dxf");
  std::string out;
  const std::string script = std::string(ZEL_SOURCE_DIR) + "/tests/interchange/dxf_ezdxf_peer.py";
  ASSERT_TRUE(RunCommand("/usr/bin/python3 '" + script + "' '" + path + "'", &out))
      << "ezdxf is needed: apt-get install python3-ezdxf\n" << out;

  // ezdxf's geometry as shapes: its flattened splines and hatch boundaries.
  Drawing theirs;
  std::map<int, std::unique_ptr<Shape>> fills;
  std::vector<std::string> texts;
  int images = 0;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "audit") {
      int errors = -1;
      in >> errors;
      EXPECT_EQ(errors, 0) << out;
    } else if (kind == "stroke") {
      int aci = 0;
      in >> aci;
      auto s = std::make_unique<Shape>(KindPath);
      s->path()->brushStyle = kBrushNull;
      s->path()->penColor = ColourOfIndex(aci);
      s->path()->subPaths.push_back(Polyline(in));
      test::AddShape(theirs, std::move(s));
    } else if (kind == "fill") {
      int index = 0, aci = 0;
      in >> index >> aci;
      auto& s = fills[index];
      if (!s) {
        s = std::make_unique<Shape>(KindPath);
        s->path()->penStyle = kPenNull;
        s->fillColor = ColourOfIndex(aci);
      }
      s->path()->subPaths.push_back(Polyline(in));
    } else if (kind == "text") {
      double x, y, h;
      in >> x >> y >> h;
      std::string rest;
      std::getline(in, rest);
      texts.push_back(rest.substr(1));
    } else if (kind == "image") {
      double x, y, w, h;
      std::string file;
      in >> x >> y >> w >> h >> file;
      EXPECT_NEAR(w, 20.0, 0.01);
      EXPECT_NEAR(h, 10.0, 0.01);
      EXPECT_TRUE(fs::exists(file)) << file;
      ++images;
    }
  }
  for (auto& [index, s] : fills) test::AddShape(theirs, std::move(s));
  EXPECT_EQ(theirs.Count(), 4);  // frame and ellipse outlines, two fills
  EXPECT_EQ(images, 1);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "f(x) = {a} \\ b|second");

  // Our paths of the page against ezdxf's, drawn the same size: ink within
  // two pixels and the colours of the filled areas alike on 97 %.
  Drawing ours;
  for (int i = 0; i < d.Count(); ++i) {
    const Shape* s = d.GetShape(i);
    if (s->path() && s->pageIndex == 0) ours.Add(s->Clone());
  }
  auto a = RenderPageToBitmap(ours, 400, 300, false, 0);
  auto b = RenderPageToBitmap(theirs, 400, 300, false, 0);
  ASSERT_TRUE(a && b);
  EXPECT_GT(test::InkCoveredBy(test::InkOf(*a), test::InkOf(*b), 2), 0.98);
  EXPECT_GT(test::InkCoveredBy(test::InkOf(*b), test::InkOf(*a), 2), 0.98);
  long same = 0, total = 0;
  for (int y = 0; y < 300; ++y) {
    const uint8_t* ra = a->bits.data() + a->RowOffsetFromTop(y);
    const uint8_t* rb = b->bits.data() + b->RowOffsetFromTop(y);
    for (int x = 0; x < 400 * 3; x += 3) {
      ++total;
      same += std::abs(ra[x] - rb[x]) < 60 && std::abs(ra[x + 1] - rb[x + 1]) < 60 && std::abs(ra[x + 2] - rb[x + 2]) < 60;
    }
  }
  EXPECT_GT(double(same) / double(total), 0.97);
}

#ifdef ZEL_HAVE_DXFLIB
// What dxflib hands over: the control points of every spline and of every
// hatch edge, the MTEXT strings and the picture.
class Collector : public DL_CreationAdapter {
 public:
  std::vector<std::vector<PointF>> splines;
  std::vector<int> splineColours;
  int hatchEdges = 0;
  std::vector<std::string> mtexts;
  std::vector<std::string> imageFiles;
  int images = 0;

  void addSpline(const DL_SplineData&) override {
    splines.emplace_back();
    splineColours.push_back(getAttributes().getColor());
  }
  void addControlPoint(const DL_ControlPointData& p) override {
    if (!splines.empty()) splines.back().push_back({float(p.x * 10), float(-p.y * 10)});
  }
  void addHatchEdge(const DL_HatchEdgeData&) override { ++hatchEdges; }
  void addMText(const DL_MTextData& m) override { mtexts.push_back(m.text); }
  void addImage(const DL_ImageData&) override { ++images; }
  void linkImage(const DL_ImageDefData& def) override { imageFiles.push_back(def.file); }
};

TEST(DxfPeer, DxflibFindsOurControlPointsTextsAndPicture) {
  Drawing d;
  const std::string path = ExportSample(d, "dxflib.dxf");
  Collector c;
  DL_Dxf dxf;
  ASSERT_TRUE(dxf.in(path, &c));
  // The frame and the ellipse: every node's handles and anchor in order.
  ASSERT_EQ(c.splines.size(), 2u);
  const SubPath& ellipse = d.GetShape(2)->path()->subPaths[0];
  ASSERT_EQ(c.splines[1].size(), 3 * ellipse.size() - 2);
  for (size_t k = 0; k < ellipse.size(); ++k) {
    EXPECT_NEAR(c.splines[1][3 * k].x, ellipse[k].anchor.x, 1e-3);
    EXPECT_NEAR(c.splines[1][3 * k].y, ellipse[k].anchor.y, 1e-3);
    if (k + 1 < ellipse.size()) {
      EXPECT_NEAR(c.splines[1][3 * k + 1].x, ellipse[k].out.x, 1e-3);
    }
  }
  EXPECT_EQ(c.splineColours[0], 5);  // blue
  EXPECT_EQ(c.hatchEdges, 3);       // the holed square's two loops and the ellipse's one
  ASSERT_EQ(c.mtexts.size(), 2u);
  EXPECT_EQ(c.mtexts[0], "\\fDejaVu Sans|b0|i0;f(x) = \\{a\\} \\\\ b\\Psecond");
  EXPECT_EQ(c.images, 1);
  ASSERT_EQ(c.imageFiles.size(), 1u);
  EXPECT_TRUE(fs::exists(c.imageFiles[0]));
}
#else
TEST(DxfPeer, DxflibFindsOurControlPointsTextsAndPicture) {
  FAIL() << "dxflib is needed: apt-get install libdxflib-dev, then configure again";
}
#endif

}  // namespace
}  // namespace zel
