// The starter library shipped with the program: every item reads and has
// its thumbnail, and it is seeded into a user's library only when the user
// has none.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "docformat/pdf_test_util.h"
#include "interchange/picture/picture_decoder.h"
#include "library/library_folder.h"
#include "library/library_seed.h"
#include "library/library_store.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

const std::string kStarter = std::string(ZEL_SOURCE_DIR) + "/library/starter";

TEST(StarterLibrary, EveryItemReadsAndHasAThumbnail) {
  const std::vector<std::string> categories = ListCategories(kStarter);
  EXPECT_EQ(categories, (std::vector<std::string>{"Arrows", "Electrical", "Flowchart", "Signs"}));
  int items = 0;
  for (const std::string& c : categories) {
    const std::vector<LibraryItem> list = ListItems(kStarter + "/" + c);
    EXPECT_GE(list.size(), 4u) << c;
    for (const LibraryItem& item : list) {
      SCOPED_TRACE(item.path);
      ++items;
      Drawing d;
      std::u16string message;
      EXPECT_TRUE(ReadItem(item.path, d, &message));
      EXPECT_GT(d.Count(), 0);
      ASSERT_FALSE(item.thumbnail.empty());
      DibImage thumb;
      PictureError error;
      ASSERT_TRUE(LoadPictureFile(item.thumbnail, &thumb, &error));
      EXPECT_EQ(thumb.header.width, kThumbnailSize);
      EXPECT_EQ(thumb.header.height, kThumbnailSize);
      // Something is drawn: not every pixel is white.
      bool ink = false;
      for (uint8_t b : thumb.bits) ink = ink || b < 200;
      EXPECT_TRUE(ink);
    }
  }
  EXPECT_GE(items, 20);
}

TEST(StarterLibrary, IsSeededOnlyIntoAMissingLibrary) {
  TempDir dir;
  const std::string root = dir / "home/Library";
  ASSERT_TRUE(EnsureLibraryRoot(root, kStarter));
  EXPECT_EQ(ListCategories(root), ListCategories(kStarter));
  EXPECT_EQ(ReadFileBytes(root + "/Signs/Exit.ai"), ReadFileBytes(kStarter + "/Signs/Exit.ai"));
  EXPECT_FALSE(fs::exists(dir / "home/Library.seeding-" + std::to_string(::getpid())));

  // The user's own library is never touched again, even emptied.
  fs::remove_all(root + "/Signs");
  WriteFileBytes(root + "/Arrows/mine.ai", "mine");
  ASSERT_TRUE(EnsureLibraryRoot(root, kStarter));
  EXPECT_FALSE(fs::exists(root + "/Signs"));
  EXPECT_EQ(ReadFileBytes(root + "/Arrows/mine.ai"), "mine");

  // Without a shipped library the root is still made.
  const std::string bare = dir / "bare/Library";
  EXPECT_TRUE(EnsureLibraryRoot(bare, ""));
  EXPECT_TRUE(ListCategories(bare).empty());
}

}  // namespace
}  // namespace zel
