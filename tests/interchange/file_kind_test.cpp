// Which kind of file a path names: by its extension alone, in any case.
#include "interchange/file_kind.h"

#include <gtest/gtest.h>

#include "interchange/file_dispatch.h"

namespace zel {
namespace {

// Read and write kinds differ only for WMF, which is read but not written. Only the last extension
// counts, so "a.pdf.bmp" is no drawing. A dot in a folder name is ignored, and a bare ".ai" or a
// name without a dot gives `kNone`.
TEST(FileKindTest, DrawingFormatsByExtension) {
  struct Case {
    const char* path;
    FileKind read;
    FileKind write;
  };
  const Case cases[] = {
      {"a.pdf", FileKind::kNative, FileKind::kNative},   {"dir.x/B.PDF", FileKind::kNative, FileKind::kNative},
      {"c.Tpl", FileKind::kTemplate, FileKind::kTemplate}, {"d.EMF", FileKind::kEmf, FileKind::kEmf},
      {"e.wmf", FileKind::kWmf, FileKind::kNone},         {"f.Dxf", FileKind::kDxf, FileKind::kDxf},
      {"g.PLT", FileKind::kHpgl, FileKind::kHpgl},        {"h.Ai", FileKind::kAi, FileKind::kAi},
      {".ai", FileKind::kNone, FileKind::kNone},          {"xai", FileKind::kNone, FileKind::kNone},
      {"abxai", FileKind::kNone, FileKind::kNone},        {"a.pdf.bmp", FileKind::kNone, FileKind::kNone},
      {"", FileKind::kNone, FileKind::kNone},             {"a.SVG", FileKind::kSvg, FileKind::kSvg},
      {"a.cdr", FileKind::kNone, FileKind::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DrawingKindOf(c.path, false), c.read) << c.path;
    EXPECT_EQ(DrawingKindOf(c.path, true), c.write) << c.path;
  }
  // Templates count as whole-document paths and DXF does not.
  EXPECT_TRUE(IsWholeDocumentPath("x.TPL"));
  EXPECT_FALSE(IsWholeDocumentPath("x.dxf"));
}

TEST(FileKindTest, PicturesInAndOut) {
  // A dot is required, so "bmp" and ".bm" fail, and TIFF is not among the bitmap kinds.
  for (const char* p : {"a.bmp", "a.JPG", "x.jpeg", "y.Gif", "z.png", "w.2BP"}) EXPECT_TRUE(IsBitmapPath(p)) << p;
  for (const char* p : {"a.pdf", "bmp", ".bm", "a.tif", ""}) EXPECT_FALSE(IsBitmapPath(p)) << p;
  EXPECT_EQ(BitmapOutputOf("a.BMP"), BitmapOutput::kBmp);
  EXPECT_EQ(BitmapOutputOf("a.Jpeg"), BitmapOutput::kJpeg);
  EXPECT_EQ(BitmapOutputOf("a.png"), BitmapOutput::kPng);
  // GIF is accepted as a bitmap path above but has no output kind, so it can be read but not
  // written.
  EXPECT_EQ(BitmapOutputOf("a.gif"), BitmapOutput::kNone);
}

TEST(FileKindTest, ExtensionsForMessages) {
  // The extension comes back lower-cased with its dot, and a dot in a folder name does not count.
  EXPECT_EQ(LowerExtension("dir/Name.SVG"), ".svg");
  EXPECT_EQ(LowerExtension("dir.d/name"), "");
  // The program's own formats always; the others once a converter exists.
  const std::vector<std::string> reads = DrawingExtensions(false);
  EXPECT_EQ(reads, (std::vector<std::string>{".emf", ".wmf", ".dxf", ".plt", ".pdf", ".tpl", ".svg", ".ai"}));
  const std::vector<std::string> writes = DrawingExtensions(true);
  // The write list is the read list without ".wmf", in the same order, matching WMF's `kNone`
  // write kind above.
  EXPECT_EQ(writes, (std::vector<std::string>{".emf", ".dxf", ".plt", ".pdf", ".tpl", ".svg", ".ai"}));
}

}  // namespace
}  // namespace zel
