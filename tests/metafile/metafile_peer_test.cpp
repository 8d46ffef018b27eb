// Real peers read what we read and what we write: emf2svg converts
// enhanced metafiles and wmf2svg (libwmf) Windows metafiles to SVG, which
// rsvg-convert renders; our rendering of the same drawing must look alike
// (see picture_compare.h for how pictures are compared).
#include <gtest/gtest.h>

#include "interchange/file_dispatch.h"
#include "model/shape.h"
#include "tests/metafile/metafile_test_util.h"
#include "tests/metafile/picture_compare.h"

namespace zel {
namespace {

using test::Compare;
using test::Likeness;
using test::RgbPicture;
using test::TempFolder;

constexpr int kPixels = 480;

struct PeerCase {
  const char* file;
  double meanDifference;  // largest mean difference allowed, of 255
  double badCells;        // largest share of cells far off
};

// What the peer makes of a file, rendered by rsvg-convert.
bool PeerPicture(const std::string& file, const TempFolder& tmp, RgbPicture* out) {
  const bool wmf = file.size() > 4 && file.substr(file.size() - 4) == ".wmf";
  const std::string svg = tmp.File("peer.svg");
  std::string log;
  const std::string command = wmf ? "wmf2svg --inline -o " + test::ShellQuote(svg) + " " + test::ShellQuote(file)
                                  : "emf2svg-conv -i " + test::ShellQuote(file) + " -o " + test::ShellQuote(svg);
  if (!test::RunCommand(command, &log)) return false;
  if (wmf) test::MendWmf2svgOutput(svg);
  return test::RenderSvg(svg, kPixels, tmp.File("peer.png"), out);
}

void ExpectAlike(const Drawing& ours, const std::string& file, const PeerCase& c) {
  TempFolder tmp;
  RgbPicture peer;
  ASSERT_TRUE(PeerPicture(file, tmp, &peer)) << "the peer could not convert " << file;
  const RgbPicture mine = test::RenderOurs(ours, kPixels);
  const Likeness l = Compare(mine, peer);
  // ZEL_METAFILE_PICTURES=folder keeps both pictures for a look.
  if (const char* keep = std::getenv("ZEL_METAFILE_PICTURES")) {
    std::string name = c.file;
    for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    test::WritePpm(mine, std::string(keep) + "/" + name + "_ours.ppm");
    test::WritePpm(peer, std::string(keep) + "/" + name + "_peer.ppm");
  }
  ::testing::Test::RecordProperty("likeness", ::testing::PrintToString(l));
  std::printf("%s: %s\n", c.file, ::testing::PrintToString(l).c_str());
  EXPECT_NEAR(l.ourAspect / l.peerAspect, 1.0, 0.04) << l;
  EXPECT_LE(l.meanDifference, c.meanDifference) << l;
  EXPECT_LE(l.badCells, c.badCells) << l;
}

class CorpusAgainstPeer : public ::testing::TestWithParam<PeerCase> {};

TEST_P(CorpusAgainstPeer, OurImportLooksLikeThePeers) {
  ZEL_REQUIRE_PROGRAM("emf2svg-conv", "emf2svg");
  ZEL_REQUIRE_PROGRAM("wmf2svg", "libwmf-bin");
  ZEL_REQUIRE_PROGRAM("rsvg-convert", "librsvg2-bin");
  ZEL_REQUIRE_IMAGEMAGICK();
  const std::string path = test::DataPath(GetParam().file);
  Drawing d;
  ASSERT_TRUE(ImportFile(d, path));
  ExpectAlike(d, path, GetParam());
}

// Tolerances: flat shapes agree within a few levels; the peers smooth
// pictures when they scale them (we copy pixels), which moves the cells at
// colour edges; emf2svg paints the monochrome pattern brush black where we
// draw it dotted. wmf2svg is asked only about files it draws right: this
// version fills open polylines and drops STRETCHDIB pictures.
INSTANTIATE_TEST_SUITE_P(
    Metafiles, CorpusAgainstPeer,
    ::testing::Values(PeerCase{"emf/inkscape_shapes.emf", 8, 0.02}, PeerCase{"emf/inkscape_curves.emf", 8, 0.02},
                      PeerCase{"emf/inkscape_image.emf", 35, 0.2}, PeerCase{"emf/inkscape_text_paths.emf", 8, 0.02},
                      PeerCase{"emf/libreoffice_shapes.emf", 8, 0.02}, PeerCase{"emf/libreoffice_image.emf", 35, 0.2},
                      PeerCase{"emf/libreoffice_mixed.emf", 8, 0.02}, PeerCase{"emf/uemf_gdi_records16.emf", 15, 0.08},
                      PeerCase{"wmf/inkscape_text_paths.wmf", 8, 0.02}, PeerCase{"wmf/libreoffice_shapes.wmf", 8, 0.02},
                      PeerCase{"wmf/libreoffice_text.wmf", 12, 0.05}),
    [](const ::testing::TestParamInfo<PeerCase>& info) {
      std::string name = info.param.file;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// A drawing of every kind of shape, exported by us and converted by
// emf2svg, looks like our own picture of it. emf2svg draws every pen made
// by CREATEPEN one unit wide, fills holes by the non-zero rule, closes
// stroked figures and smooths pictures, hence the looser tolerance.
TEST(OurEmfAgainstPeer, EmfTwoSvgReadsWhatWeWrite) {
  ZEL_REQUIRE_PROGRAM("emf2svg-conv", "emf2svg");
  ZEL_REQUIRE_PROGRAM("rsvg-convert", "librsvg2-bin");
  ZEL_REQUIRE_IMAGEMAGICK();
  Drawing d;
  auto rect = MakeRectangle(RectF{0, 400, 0, 250});
  rect->path()->lineWidth = 6;
  rect->fillColor = 0x2020E0;
  d.Add(std::move(rect));
  auto ellipse = MakeEllipse(RectF{450, 900, 0, 250});
  ellipse->fillColor = 0xE08020;
  ellipse->path()->penColor = 0x008000;
  ellipse->path()->lineWidth = 9;
  d.Add(std::move(ellipse));
  auto ring = MakeRectangle(RectF{0, 400, 300, 700});
  ring->path()->subPaths.push_back(MakeRectangle(RectF{100, 300, 400, 600})->path()->subPaths[0]);
  ring->fillColor = 0x00C000;
  d.Add(std::move(ring));
  auto curve = std::make_unique<Shape>(KindPath);
  curve->path()->brushStyle = kBrushNull;
  curve->path()->lineWidth = 6;
  curve->path()->penColor = 0x800080;
  curve->path()->subPaths.push_back({PathNode{{450, 700}, {450, 700}, {450, 300}}, PathNode{{900, 700}, {900, 300}, {900, 300}}});
  d.Add(std::move(curve));
  auto picture = std::make_unique<Shape>(KindImage);
  ASSERT_TRUE(picture->image()->dib.Create24(4, 4));
  DibImage& dib = picture->image()->dib;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      uint8_t* px = dib.bits.data() + dib.RowOffsetFromTop(y) + 3 * x;
      px[0] = y < 2 ? 0 : 255, px[1] = x < 2 ? 0 : 200, px[2] = 255;
    }
  }
  picture->image()->placement = RectF{950, 1250, 0, 300};
  d.Add(std::move(picture));
  auto text = std::make_unique<Shape>(KindText);
  text->text()->text = u"Zel EMF";
  text->text()->faceName = u"DejaVu Sans";
  text->text()->size = 90;
  text->text()->anchor = {950, 450};
  text->fillColor = 0x000080;
  d.Add(std::move(text));
  for (int i = 0; i < d.Count(); ++i) d.GetShape(i)->UpdateBounds();

  TempFolder tmp;
  const std::string emf = tmp.File("ours.emf");
  ASSERT_TRUE(ExportFile(d, emf, 0, -1, -1));
  ExpectAlike(d, emf, PeerCase{"our export", 15, 0.08});
}

}  // namespace
}  // namespace zel
