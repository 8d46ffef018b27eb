// The library's files: listing categories and items, and the rename and
// delete rules of the library menu, on real folders.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docformat/pdf_test_util.h"
#include "library/library_folder.h"
#include "library/library_messages.h"
#include "library/library_names.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Fixture for the folder tests: each test gets its own temporary directory whose Library root
// holds one empty Signs category, and the helpers below all address files inside Signs.
class LibraryFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // root_ is built from dir_, so it is set here; create_directories then makes Library and Signs
    // in one call.
    root_ = dir_ / "Library";
    fs::create_directories(root_ + "/Signs");
  }
  // With no argument this is the Signs folder itself; with a name it is the path of that file in
  // it, e.g. Cat("star.emf") is root_ + "/Signs/star.emf".
  std::string Cat(const std::string& file = "") const { return root_ + "/Signs" + (file.empty() ? "" : "/" + file); }
  // Tests give each file different bytes, so a later ReadFileBytes shows which file ended up under
  // which name.
  void Put(const std::string& file, const std::string& bytes) { WriteFileBytes(Cat(file), bytes); }
  // Lists the folder again on every call, so the labels reflect any rename or delete done since,
  // in ListItems order.
  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    for (const LibraryItem& i : ListItems(Cat())) out.push_back(i.label);
    return out;
  }
  // Looks the label up in a fresh listing; a miss is a non-fatal failure that returns an empty
  // item, so the test goes on and the call using it fails on its own.
  LibraryItem Item(const std::string& label) const {
    for (const LibraryItem& i : ListItems(Cat()))
      if (i.label == label) return i;
    ADD_FAILURE() << "no item " << label;
    return {};
  }

  // Declared before root_ because SetUp derives root_ from it.
  TempDir dir_;
  std::string root_;
};

TEST_F(LibraryFolderTest, ListsMetafilesFirstThenAiItemsWithTheirThumbnails) {
  Put("star.emf", "e");
  Put("star.bmp", "b");
  Put("arrow.ai", "a");
  Put("notes.txt", "t");
  Put("lone.bmp", "b");
  Put(".hidden.ai", "h");
  // Capital extensions are items too, and a capital thumbnail belongs to its stem.
  Put("Bolt.EMF", "e");
  Put("Gear.AI", "a");
  Put("Gear.BMP", "b");
  fs::create_directories(Cat("folder.ai"));

  // Kept apart from Labels() so paths and thumbnails can be checked by index in the same order.
  const std::vector<LibraryItem> items = ListItems(Cat());
  // Metafiles come before AI items, and within each kind capitals sort first: "Bolt.EMF" before
  // "star.emf", "Gear.AI" before "arrow.ai".
  ASSERT_EQ(Labels(), (std::vector<std::string>{"Bolt.EMF", "star.emf", "Gear.AI", "arrow.ai"}));
  // Index 1 is star.emf in the order checked above.
  EXPECT_EQ(items[1].path, Cat("star.emf"));
  EXPECT_EQ(items[1].thumbnail, Cat("star.bmp"));
  EXPECT_EQ(items[2].thumbnail, Cat("Gear.BMP"));
  // Bolt.EMF and arrow.ai have no .bmp of the same stem, so their thumbnail stays empty.
  EXPECT_TRUE(items[0].thumbnail.empty());
  EXPECT_TRUE(items[3].thumbnail.empty());
}

// Only folders are categories: the custom.pal file at the root is skipped, and a root that does
// not exist gives an empty list, not a failure.
TEST_F(LibraryFolderTest, CategoriesAreTheSortedFoldersOfTheRoot) {
  fs::create_directories(root_ + "/Arrows");
  fs::create_directories(root_ + "/Electrical");
  WriteFileBytes(root_ + "/custom.pal", "palette");
  EXPECT_EQ(ListCategories(root_), (std::vector<std::string>{"Arrows", "Electrical", "Signs"}));
  EXPECT_TRUE(ListCategories(root_ + "/missing").empty());
}

TEST_F(LibraryFolderTest, RenamingAnItemTakesItsThumbnailAndKeepsItsExtension) {
  Put("star.emf", "star");
  Put("star.bmp", "thumb");
  std::u16string message;
  std::string file;
  // Typed without the extension: the item stays an Enhanced Metafile.
  ASSERT_TRUE(RenameItem(Item("star.emf"), "sun", &message, &file));
  // The last argument receives the file name actually used, extension included.
  EXPECT_EQ(file, "sun.emf");
  EXPECT_EQ(ReadFileBytes(Cat("sun.emf")), "star");
  EXPECT_EQ(ReadFileBytes(Cat("sun.bmp")), "thumb");
  // The old names are gone, so the item and thumbnail were moved, not copied.
  EXPECT_FALSE(fs::exists(Cat("star.emf")));
  EXPECT_FALSE(fs::exists(Cat("star.bmp")));
  // Typed with it: no second extension. A capital one is still the same kind.
  Put("Gear.AI", "gear");
  ASSERT_TRUE(RenameItem(Item("Gear.AI"), "cog.ai", &message, &file));
  EXPECT_EQ(file, "cog.ai");
  // The renamed AI item still lists after the metafile.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"sun.emf", "cog.ai"}));
}

TEST_F(LibraryFolderTest, RenamingNeverReplacesAnotherItemOrThumbnail) {
  Put("star.emf", "star");
  Put("star.bmp", "star thumb");
  Put("sun.emf", "sun");
  Put("moon.ai", "moon");
  Put("moon.bmp", "moon thumb");
  std::u16string message;
  // The item name is taken.
  EXPECT_FALSE(RenameItem(Item("star.emf"), "sun", &message));
  EXPECT_EQ(message, kLibraryItemExists);
  // The item name is free but its thumbnail's is taken (moon.ai's): neither moves.
  message.clear();
  // sun.emf is not taken, but star.bmp would become moon.bmp, which already belongs to moon.ai, so
  // the rename is refused before anything moves.
  EXPECT_FALSE(RenameItem(Item("star.emf"), "moon", &message));
  EXPECT_EQ(message, kLibraryItemExists);
  // An item without a thumbnail does not adopt another's.
  EXPECT_FALSE(RenameItem(Item("sun.emf"), "moon", &message));
  // Every file keeps its bytes and no moon.emf appears: no refused rename moved or overwrote
  // anything.
  EXPECT_EQ(ReadFileBytes(Cat("star.emf")), "star");
  EXPECT_EQ(ReadFileBytes(Cat("star.bmp")), "star thumb");
  EXPECT_EQ(ReadFileBytes(Cat("sun.emf")), "sun");
  EXPECT_EQ(ReadFileBytes(Cat("moon.bmp")), "moon thumb");
  EXPECT_FALSE(fs::exists(Cat("moon.emf")));
}

TEST_F(LibraryFolderTest, TypedNamesThatLeaveTheFolderAreRefused) {
  Put("star.emf", "star");
  fs::create_directories(root_ + "/Other");
  // The empty name, the folder itself, its parent, a path into a sibling category, a subfolder and
  // an absolute path; message is fresh for each.
  for (const char* bad : {"", ".", "..", "../Other/star", "a/b", "/tmp/x"}) {
    std::u16string message;
    EXPECT_FALSE(RenameItem(Item("star.emf"), bad, &message)) << bad;
    EXPECT_EQ(message, kLibraryBadName) << bad;
    // Only the item rename's message is compared; the three category calls need only return false.
    EXPECT_FALSE(CreateCategory(root_, bad, &message)) << bad;
    EXPECT_FALSE(RenameCategory(root_, "Signs", bad, &message)) << bad;
    EXPECT_FALSE(DeleteCategory(root_, bad, &message)) << bad;
  }
  // After all the attempts nothing was moved, created in Other, or added to or removed from the
  // category list.
  EXPECT_TRUE(fs::exists(Cat("star.emf")));
  EXPECT_TRUE(fs::is_empty(root_ + "/Other"));
  EXPECT_EQ(ListCategories(root_), (std::vector<std::string>{"Other", "Signs"}));
}

TEST_F(LibraryFolderTest, CategoriesAreCreatedRenamedAndDeletedWithoutReplacing) {
  std::u16string message;
  ASSERT_TRUE(CreateCategory(root_, "Arrows", &message));
  // A second create of the same name fails and says so rather than succeeding silently.
  EXPECT_FALSE(CreateCategory(root_, "Arrows", &message));
  EXPECT_EQ(message, kLibraryCategoryExists);
  Put("star.emf", "star");
  // Renaming onto an existing (even empty) category is refused: Linux's
  // rename would replace the empty folder.
  EXPECT_FALSE(RenameCategory(root_, "Signs", "Arrows", &message));
  EXPECT_EQ(message, kLibraryCategoryExists);
  // The refused rename left Signs and its item in place.
  EXPECT_TRUE(fs::exists(Cat("star.emf")));
  ASSERT_TRUE(RenameCategory(root_, "Signs", "Symbols", &message));
  // A rename to a free name carries the category's items with it.
  EXPECT_TRUE(fs::exists(root_ + "/Symbols/star.emf"));
  // Only an empty category is deleted.
  EXPECT_FALSE(DeleteCategory(root_, "Symbols", &message));
  EXPECT_EQ(message, kLibraryCategoryNotDeleted);
  // Arrows never got an item, so it is empty and may go.
  EXPECT_TRUE(DeleteCategory(root_, "Arrows", &message));
  EXPECT_EQ(ListCategories(root_), (std::vector<std::string>{"Symbols"}));
}

// star.ai shares the stem but is a separate item, so it must survive while star.bmp goes with
// star.emf.
TEST_F(LibraryFolderTest, DeletingAnItemTakesItsThumbnail) {
  Put("star.emf", "star");
  Put("star.bmp", "thumb");
  Put("star.ai", "other");
  std::u16string message;
  ASSERT_TRUE(DeleteItem(Item("star.emf"), &message));
  EXPECT_FALSE(fs::exists(Cat("star.emf")));
  EXPECT_FALSE(fs::exists(Cat("star.bmp")));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"star.ai"}));
}

// Extensions match in any case and need a non-empty stem before the dot.
TEST(LibraryNames, ExtensionsAndTypedNames) {
  EXPECT_TRUE(HasExtension("a.EMF", ".emf"));
  EXPECT_FALSE(HasExtension("emf", ".emf"));
  EXPECT_FALSE(HasExtension(".ai", ".ai"));  // a hidden file, not an item
  // The old extension is kept unless the typed name already ends with it: "sun.ai" for a metafile
  // becomes "sun.ai.emf".
  EXPECT_EQ(RenamedItemFile("star.emf", "sun.ai"), "sun.ai.emf");
  EXPECT_EQ(RenamedItemFile("star.emf", "sun.EMF"), "sun.EMF");
  EXPECT_EQ(StoredItemFile("arrow"), "arrow.ai");
  EXPECT_EQ(StoredItemFile("arrow.AI"), "arrow.AI");
  // A dot alone is not an extension: "v1.2" does not end in .ai, so .ai is added.
  EXPECT_EQ(StoredItemFile("v1.2"), "v1.2.ai");
}

}  // namespace
}  // namespace zel
