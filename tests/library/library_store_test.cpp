// Storing a selection as an item and reading it back: the shapes come back
// as they were (geometry within the AI format's rounding), on page 0, as
// one group; the thumbnail is the page renderer's 32 x 32 picture.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "docformat/pdf_test_util.h"
#include "interchange/file_dispatch.h"
#include "interchange/picture/picture_decoder.h"
#include "library/library_folder.h"
#include "library/library_messages.h"
#include "library/library_store.h"
#include "model/shape.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

std::unique_ptr<Shape> Box(float x0, float y0, float x1, float y1, ColorRef fill, int page, int group) {
  auto s = MakeRectangle(RectF{x0, x1, y0, y1});
  s->fillColor = fill;
  s->path()->penColor = MakeColor(200, 0, 0);
  s->path()->lineWidth = 5;
  s->pageIndex = page;
  s->groupId = group;
  s->UpdateBounds();
  return s;
}

std::unique_ptr<Shape> Label(std::u16string text, PointF at, int page) {
  auto s = std::make_unique<Shape>(KindText);
  TextContent& t = *s->text();
  t.text = std::move(text);
  t.anchor = at;
  t.faceName = u"Liberation Sans";
  t.size = 50;
  s->fillColor = MakeColor(0, 0, 128);
  s->pageIndex = page;
  s->UpdateBounds();
  return s;
}

// Three pages; the selection spans pages 1 and 2 and leaves a shape out.
void Source(Drawing& d) {
  d.SetPageSize(1480, 2100);
  d.SetPageCount(3);
  d.Add(Box(-500, -500, -400, -400, MakeColor(1, 2, 3), 0, 0));   // 0: not selected
  d.Add(Box(-300, -200, -100, 50, MakeColor(0, 160, 0), 1, 7));   // 1
  auto open = std::make_unique<Shape>(KindPath);
  open->path()->subPaths = {{PathNode{{0, 0}, {0, 0}, {40, -60}, 0}, PathNode{{80, -60}, {120, 0}, {120, 0}, 0}}};
  open->path()->brushStyle = kBrushNull;
  open->path()->lineWidth = 9;
  open->pageIndex = 2;
  open->groupId = 7;
  open->UpdateBounds();
  d.Add(std::move(open));                                         // 2
  d.Add(Label(u"Pump", {200, 300}, 2));                           // 3
}

// Colours go through the format's fractions of one: within one step.
void ExpectColorNear(ColorRef a, ColorRef b) {
  EXPECT_NEAR(RedOf(a), RedOf(b), 1) << std::hex << a << " " << b;
  EXPECT_NEAR(GreenOf(a), GreenOf(b), 1) << std::hex << a << " " << b;
  EXPECT_NEAR(BlueOf(a), BlueOf(b), 1) << std::hex << a << " " << b;
}

void ExpectSameShape(const Shape& a, const Shape& b) {
  ASSERT_EQ(a.kind(), b.kind());
  // An unfilled path has no fill colour to keep.
  if (a.kind() == KindText || a.path()->filled()) ExpectColorNear(a.fillColor, b.fillColor);
  if (a.kind() == KindText) {
    EXPECT_EQ(a.text()->text, b.text()->text);
    EXPECT_EQ(a.text()->faceName, b.text()->faceName);
    EXPECT_NEAR(a.text()->size, b.text()->size, 0.1f);
    EXPECT_NEAR(a.text()->anchor.x, b.text()->anchor.x, 0.1f);
    EXPECT_NEAR(a.text()->anchor.y, b.text()->anchor.y, 0.1f);
    return;
  }
  const PathContent& p = *a.path();
  const PathContent& q = *b.path();
  ExpectColorNear(p.penColor, q.penColor);
  EXPECT_EQ(p.lineWidth, q.lineWidth);
  EXPECT_EQ(p.brushStyle, q.brushStyle);
  ASSERT_EQ(p.subPaths.size(), q.subPaths.size());
  for (size_t k = 0; k < p.subPaths.size(); ++k) {
    ASSERT_EQ(p.subPaths[k].size(), q.subPaths[k].size());
    for (size_t n = 0; n < p.subPaths[k].size(); ++n) {
      EXPECT_NEAR(p.subPaths[k][n].anchor.x, q.subPaths[k][n].anchor.x, 0.1f);
      EXPECT_NEAR(p.subPaths[k][n].anchor.y, q.subPaths[k][n].anchor.y, 0.1f);
      EXPECT_NEAR(p.subPaths[k][n].out.x, q.subPaths[k][n].out.x, 0.1f);
    }
  }
}

TEST(LibraryStore, AStoredSelectionReadsBackAsTheSameShapesInOneGroup) {
  TempDir dir;
  fs::create_directories(dir / "Library/Plant");
  Drawing source;
  Source(source);
  const std::string path = dir / "Library/Plant/pump.ai";
  std::u16string message;
  ASSERT_TRUE(StoreItem(source, {3, 1, 2}, path, false, &message)) << std::string(message.begin(), message.end());

  const std::vector<LibraryItem> items = ListItems(dir / "Library/Plant");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].label, "pump.ai");
  EXPECT_EQ(items[0].thumbnail, dir / "Library/Plant/pump.bmp");

  // The file itself holds the copies in selection order, on page 0, with
  // their own group.
  Drawing file;
  ASSERT_TRUE(ImportFile(file, path));
  ASSERT_EQ(file.Count(), 3);
  const int order[] = {3, 1, 2};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ExpectSameShape(*source.GetShape(order[i]), *file.GetShape(i));
    EXPECT_EQ(file.GetShape(i)->pageIndex, 0);
  }
  EXPECT_EQ(file.GetShape(0)->groupId, 0);
  EXPECT_NE(file.GetShape(1)->groupId, 0);
  EXPECT_EQ(file.GetShape(1)->groupId, file.GetShape(2)->groupId);

  // Read for insertion: the same shapes, made one group.
  Drawing item;
  ASSERT_TRUE(ReadItem(path, item, &message));
  ASSERT_EQ(item.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    ExpectSameShape(*file.GetShape(i), *item.GetShape(i));
    EXPECT_EQ(item.GetShape(i)->groupId, 1);
  }
}

TEST(LibraryStore, TheThumbnailIsTheRenderedSelection) {
  TempDir dir;
  Drawing source;
  Source(source);
  const std::string path = dir / "box.ai";
  std::u16string message;
  ASSERT_TRUE(StoreItem(source, {1}, path, true, &message));
  DibImage thumb;
  PictureError error;
  ASSERT_TRUE(LoadPictureFile(dir / "box.bmp", &thumb, &error));
  EXPECT_EQ(thumb.header.width, kThumbnailSize);
  EXPECT_EQ(thumb.header.height, kThumbnailSize);
  EXPECT_EQ(thumb.header.bitCount, 24);
  // The green box fills the picture but for a one-pixel margin and its red outline.
  const uint8_t* centre = thumb.bits.data() + 16 * thumb.stride() + 16 * 3;  // B, G, R
  EXPECT_EQ(centre[0], 0);
  EXPECT_EQ(centre[1], 160);
  EXPECT_EQ(centre[2], 0);
  // A single shape is inserted ungrouped.
  Drawing item;
  ASSERT_TRUE(ReadItem(path, item, &message));
  ASSERT_EQ(item.Count(), 1);
  EXPECT_EQ(item.GetShape(0)->groupId, 0);
}

TEST(LibraryStore, MetafileItemsReadLikeAiItemsWhateverTheCaseOfTheirExtension) {
  TempDir dir;
  Drawing source;
  Source(source);
  Drawing page;
  CopySelectionToItem(source, {1, 2}, page);
  ASSERT_TRUE(ExportFile(page, dir / "valve.EMF", 0, -1, -1));
  Drawing item;
  std::u16string message;
  ASSERT_TRUE(ReadItem(dir / "valve.EMF", item, &message));
  EXPECT_EQ(item.Count(), 2);
}

TEST(LibraryStore, FailuresAreReportedAndLeaveFilesAsTheyWere) {
  TempDir dir;
  Drawing source;
  Source(source);
  std::u16string message;
  // A category folder that is gone: the writer's own message comes back.
  EXPECT_FALSE(StoreItem(source, {1}, dir / "Gone/x.ai", false, &message));
  EXPECT_FALSE(message.empty());
  EXPECT_FALSE(fs::exists(dir / "Gone"));
  message.clear();
  EXPECT_FALSE(StoreItem(source, {}, dir / "x.ai", false, &message));
  EXPECT_EQ(message, kLibraryNothingSelected);
  EXPECT_FALSE(fs::exists(dir / "x.ai"));

  // Items that cannot be read.
  WriteFileBytes(dir / "broken.ai", "%!PS-Adobe-3.0\nthis is no drawing");
  WriteFileBytes(dir / "broken.emf", "not a metafile");
  for (const char* name : {"broken.ai", "broken.emf", "missing.ai"}) {
    Drawing item;
    message.clear();
    EXPECT_FALSE(ReadItem(dir / name, item, &message)) << name;
    EXPECT_FALSE(message.empty()) << name;
  }
}

}  // namespace
}  // namespace zel
