// Every writer refuses a drawing holding an infinite or undefined number:
// the same message for all of them (the one `zel --export` prints), and the
// target file is left as it was.
#include <filesystem>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "../docformat/pdf_test_util.h"
#include "interchange/file_dispatch.h"
#include "interchange/picture/bitmap_export.h"
#include "platform/utf16.h"

namespace zel {
namespace {

using namespace zel::testing;

// Both an infinity and a NaN are used, so the check under test must catch each kind of non-finite
// value.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A good drawing with one poisoned number, at shape index 1 (or the page).
struct Poison {
  const char* what;
  // Mutates a drawing that Good has already filled, so each case differs from a valid drawing in
  // exactly one number.
  void (*apply)(Drawing& d);
};

// Adds shapes at indices 0, 1 and 2. Index 1 is the text, so the text poisons edit it in place,
// while the path and image poisons replace it with another kind.
void Good(Drawing& d) {
  d.Add(PathShape({Contour({{0, 0}, {100, 0}, {100, 100}}, true)}));
  d.Add(TextShape(u"label", {-200, -200}));
  d.Add(ImageShape(Picture24(4, 4), RectF{10, 10, 50, 50}));
}

// Every entry except "page size" poisons shape 1, which is why the shape message below names
// "Shape 1".
const Poison kPoisons[] = {
    {"path node", [](Drawing& d) {
       d.SetShape(1, PathShape({Contour({{0, 0}, {kInf, 0}, {100, 100}}, false)}));
     }},
    {"text size", [](Drawing& d) { d.GetShape(1)->text()->size = kInf; }},
    {"text angle", [](Drawing& d) { d.GetShape(1)->text()->angle = kNaN; }},
    {"image placement", [](Drawing& d) {
       d.SetShape(1, ImageShape(Picture24(4, 4), RectF{0, 0, kNaN, 50}));
     }},
    {"page size", [](Drawing& d) { d.SetPageSize(kInf, 1480); }},
};

// The extension alone picks the writer; Write sends the three raster ones to ExportBitmap.
const char* const kTargets[] = {"out.pdf", "out.tpl", "out.ai", "out.dxf", "out.emf",
                                "out.plt", "out.svg", "out.bmp", "out.jpg", "out.png"};

bool Write(Drawing& d, const std::string& path) {
  const std::string ext = std::filesystem::path(path).extension().string();
  // Renders page 0 at 640 x 640 pixels.
  if (ext == ".bmp" || ext == ".jpg" || ext == ".png") return ExportBitmap(d, path, 0, 640, 640, false, false);
  return ExportFile(d, path, 0, -1, -1);
}

TEST(FiniteExportTest, EveryWriterRefusesANonFiniteNumberAndKeepsTheTarget) {
  TempDir dir;
  for (const char* target : kTargets) {
    const std::string path = dir / target;
    {
      Drawing d;
      Good(d);
      // The first save of the good drawing creates the target, so the later failed saves have
      // bytes to leave untouched.
      ASSERT_TRUE(Write(d, path)) << target << ": " << ToUtf8(d.LastError());
    }
    const std::string before = ReadFileBytes(path);
    for (const Poison& poison : kPoisons) {
      Drawing d;
      Good(d);
      poison.apply(d);
      EXPECT_FALSE(Write(d, path)) << target << " wrote a drawing with a non-finite " << poison.what;
      // The page size has its own message; any poisoned shape gets the shared one.
      const std::string expected =
          std::string(poison.what) == "page size"
              ? "The page size is not a finite number; nothing was written."
              : "Shape 1 holds a coordinate, size or angle that is not a finite number; nothing was written.";
      EXPECT_EQ(ToUtf8(d.LastError()), expected) << target << ", " << poison.what;
      // The byte-for-byte equality requires each writer to refuse before it writes anything to the
      // target.
      EXPECT_EQ(ReadFileBytes(path), before) << target << ", " << poison.what;
    }
  }
  // No temporary left behind.
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

}  // namespace
}  // namespace zel
