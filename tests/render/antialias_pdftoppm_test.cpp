// Antialiased pictures of every example page, drawn by our bitmap export's
// renderer from the drawing and by poppler's pdftoppm (antialiasing on) from
// the file, at the same scale and position (96 dpi, the page's corner at the
// picture's).
//
// Both draw shapes by their coverage, so along an edge they agree to a few
// levels; they differ where the programs differ on purpose, and the file is
// made to say what we draw where PDF can: round caps and joins (our pens are
// round), and pictures interpolated. What stays different is left out of
// both pictures: text (other fonts and hinting; glyphs are checked
// elsewhere), pictures (poppler samples them half a source pixel off centre,
// several pixels when enlarged; the filter has its own test) and the dotted
// brush (the file has none). Both adjust thin pens to the pixel grid, by
// slightly different rounding, so a line may sit a pixel apart.
//
// The tolerance: a pixel matches when some pixel of the other picture at the
// same place or one place around has each channel within kPixelTolerance;
// no page may have more than kMaxUnmatched unmatched pixels (the examples
// have at most about 500, along thin frames). The control moves each shape
// of the shapes example by three pixels and must be caught every time.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "docformat/pdf_reader.h"
#include "model/viewport.h"
#include "platform/utf16.h"
#include "render/page_bitmap.h"
#include "tests/docformat/pdf_test_util.h"
#include "tests/docformat/ppm_picture.h"

namespace zel {
namespace {

using namespace zel::testing;

constexpr int kDpi = 96;
constexpr int kPixelTolerance = 64;
constexpr int kRadius = 1;
constexpr size_t kMaxUnmatched = 600;  // pixels of a page

Rgb Pdftoppm(const std::string& pdf, int page, const std::string& prefix) {
  const CommandResult r = RunCommand("pdftoppm -r " + std::to_string(kDpi) + " -aa yes -aaVector yes -f " +
                                     std::to_string(page + 1) + " -l " + std::to_string(page + 1) +
                                     " -singlefile " + Quote(pdf) + " " + Quote(prefix));
  Rgb out;
  EXPECT_EQ(r.status, 0) << "pdftoppm (from poppler-utils, installed by tools/install-deps.sh): " << r.output;
  EXPECT_TRUE(ReadPpm(prefix + ".ppm", &out));
  return out;
}

// Our antialiased page through the mapping pdftoppm uses: the page's
// top-left corner at pixel (0, 0), kDpi pixels per inch.
Rgb Ours(const Drawing& d, int page, int w, int h) {
  Viewport vp(float(kDpi) / 254.0f);
  vp.setOrigin(-d.GetPageSize().width / 2, -d.GetPageSize().height / 2, 0, 0);
  std::unique_ptr<DibImage> dib = RenderPageThrough(d, w, h, true, page, vp, IntRect{0, 0, w, h});
  return dib ? RgbOf(*dib) : Rgb{};
}

struct Verdict {
  size_t unmatched = 0;
  int x = -1, y = -1;  // the first unmatched pixel
  double share = 1.0;
  std::vector<uint8_t> mask;  // unmatched pixels
};

// Pixels of a with no pixel of b within one place around that is within
// the tolerance in every channel.
void Unmatched(const Rgb& a, const Rgb& b, std::vector<uint8_t>& mask) {
  for (int y = 0; y < a.h; ++y) {
    for (int x = 0; x < a.w; ++x) {
      const uint8_t* p = a.at(x, y);
      bool found = false;
      for (int dy = -kRadius; dy <= kRadius && !found; ++dy) {
        for (int dx = -kRadius; dx <= kRadius && !found; ++dx) {
          const int qx = x + dx, qy = y + dy;
          if (qx < 0 || qy < 0 || qx >= b.w || qy >= b.h) continue;
          const uint8_t* q = b.at(qx, qy);
          found = std::abs(p[0] - q[0]) <= kPixelTolerance && std::abs(p[1] - q[1]) <= kPixelTolerance &&
                  std::abs(p[2] - q[2]) <= kPixelTolerance;
        }
      }
      if (!found) mask[size_t(y) * size_t(a.w) + size_t(x)] = 1;
    }
  }
}

Verdict Compare(const Rgb& a, const Rgb& b) {
  Verdict v;
  if (a.w != b.w || a.h != b.h || a.px.empty()) return v;
  std::vector<uint8_t>& mask = v.mask;
  mask.assign(size_t(a.w) * size_t(a.h), 0);
  Unmatched(a, b, mask);
  Unmatched(b, a, mask);
  for (size_t i = 0; i < mask.size(); ++i) {
    if (!mask[i]) continue;
    if (v.unmatched++ == 0) v.x = int(i % size_t(a.w)), v.y = int(i / size_t(a.w));
  }
  v.share = double(v.unmatched) / (double(a.w) * a.h);
  return v;
}

// The example as both programs are asked to draw it: text and pictures left
// out, and the dotted brush as the solid fill the file holds.
std::string Prepare(const std::string& from, const std::string& to, Drawing& d) {
  EXPECT_TRUE(LoadPdf(from, d)) << ToUtf8(d.LastError());
  for (int i = d.Count(); i-- > 0;) {
    Shape* s = d.GetShape(i);
    if (s->text() || s->image()) {
      d.RemoveRange(i, 1);
    } else if (PathContent* p = s->path(); p && p->brushStyle == kBrushDotted) {
      p->brushStyle = kBrushSolid;
    }
  }
  WriteFileBytes(to + ".in", PdfBytes(d, true));
  // Our pens are round; the file keeps PDF's default butt caps and mitre
  // joins. Ask pdftoppm for round ones in an uncompressed copy.
  EXPECT_EQ(RunCommand("qpdf --qdf --object-streams=disable " + Quote(to + ".in") + " " + Quote(to + ".qdf")).status, 0);
  std::string qdf = ReadFileBytes(to + ".qdf");
  for (size_t at = 0; (at = qdf.find(" w\n", at)) != std::string::npos; at += 10) qdf.replace(at, 3, " w 1 J 1 j\n");
  // Pictures filtered bilinearly at every scale, as ours are.
  const std::string interpolate = "/Interpolate true ", image = "/Subtype /Image";
  for (size_t at = 0; (at = qdf.find(image, at)) != std::string::npos; at += interpolate.size() + image.size())
    qdf.insert(at, interpolate);
  WriteFileBytes(to + ".qdf", qdf);
  EXPECT_EQ(RunCommand("fix-qdf " + Quote(to + ".qdf") + " > " + Quote(to)).status, 0);
  return to;
}

TEST(AntialiasPdftoppm, EveryExamplePageMatches) {
  TempDir dir;
  const auto files = ExampleFiles();
  ASSERT_GE(files.size(), 4u);
  for (const auto& file : files) {
    Drawing d;
    const std::string pdf = Prepare(file.string(), dir / file.filename().string(), d);
    for (int page = 0; page < d.PageCount(); ++page) {
      SCOPED_TRACE(file.filename().string() + " page " + std::to_string(page + 1));
      const Rgb theirs = Pdftoppm(pdf, page, dir / "p");
      const Rgb ours = Ours(d, page, theirs.w, theirs.h);
      const Verdict v = Compare(theirs, ours);
      Dump(file.stem().string() + "-" + std::to_string(page + 1), theirs, ours, v.mask);
      std::printf("%s page %d: %zu unmatched pixels (%.4f%%)\n", file.filename().c_str(), page + 1, v.unmatched,
                  100 * v.share);
      EXPECT_LE(v.unmatched, kMaxUnmatched) << v.unmatched << " pixels differ by more than " << kPixelTolerance
                                        << ", the first at (" << v.x << ", " << v.y << ")";
    }
  }
}

// Control: each shape of the shapes example, moved by three pixels to the
// right in our drawing only, is caught.
TEST(AntialiasPdftoppm, EachShapeMovedByThreePixelsIsCaught) {
  TempDir dir;
  Drawing d;
  const std::string pdf = Prepare(std::string(ZEL_SOURCE_DIR) + "/examples/shapes.pdf", dir / "shapes.pdf", d);
  const Rgb theirs = Pdftoppm(pdf, 0, dir / "p");
  ASSERT_LE(Compare(theirs, Ours(d, 0, theirs.w, theirs.h)).unmatched, kMaxUnmatched);
  ASSERT_GE(d.Count(), 10);
  for (int i = 0; i < d.Count(); ++i) {
    Drawing moved;
    moved.CopyFrom(d);
    Transform t;
    t.Translate(-3 * 254.0f / kDpi, 0);
    moved.GetShape(i)->Transform(t);
    const Verdict v = Compare(theirs, Ours(moved, 0, theirs.w, theirs.h));
    EXPECT_GT(v.unmatched, kMaxUnmatched) << "shape " << i << " moved";
  }
}

}  // namespace
}  // namespace zel
