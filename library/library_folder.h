// The library's files: categories are the folders directly inside the
// library root, items the ".emf" and ".ai" files inside a category, each
// with an optional thumbnail, its stem + ".bmp", beside it. Nothing is
// cached: every listing reads the folders again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zel {

struct LibraryItem {
  std::string label;      // the file name, extension included, as the list shows it
  std::string path;       // the full path of the item file
  std::string thumbnail;  // the full path of its thumbnail; empty when it has none
};

// appDirectory + "/Library".
std::string LibraryRoot(const std::string& appDirectory);

// The category folders inside root, sorted by name; none when root cannot
// be read. Hidden entries (".x") are left out.
std::vector<std::string> ListCategories(const std::string& root);

// The items of a category folder: every ".emf" item, then every ".ai" item,
// each kind sorted by name; extensions compare without regard to case.
std::vector<LibraryItem> ListItems(const std::string& categoryFolder);

// The changes of the library's menu. Each returns false with message set
// when it refuses (a bad or taken name) or the file system fails; then
// nothing has changed. An existing file or folder is never replaced.
bool CreateCategory(const std::string& root, std::string_view name, std::u16string* message);
bool RenameCategory(const std::string& root, std::string_view from, std::string_view to, std::u16string* message);
// Removes the category folder; only an empty one goes.
bool DeleteCategory(const std::string& root, std::string_view name, std::u16string* message);
// Gives the item and its thumbnail the typed name (the item keeps its
// extension). Both targets are checked before either file moves; when the
// thumbnail cannot follow, the item gets its old name back. newFile, when
// given, receives the item's new file name.
bool RenameItem(const LibraryItem& item, std::string_view typedName, std::u16string* message,
                std::string* newFile = nullptr);
// Deletes the item file and its thumbnail.
bool DeleteItem(const LibraryItem& item, std::u16string* message);

}  // namespace zel
