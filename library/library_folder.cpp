/*
 * Reads and changes the library's folders on disk with POSIX calls and std::filesystem. Listings
 * come from Entries, which skips hidden names and sorts what is left, and ListItems pairs each
 * item file with a thumbnail found by stem in that same listing. Each change first checks its
 * names with IsValidName, looks for a taken target with lstat and moves files with
 * RenameNoReplace. Callers read the errno that RenameNoReplace leaves to tell a taken name from
 * any other failure. Failures go out through Fail, which fills the optional message and returns
 * false.
 */
#include "library/library_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "library/library_messages.h"
#include "library/library_names.h"

namespace zel {

namespace fs = std::filesystem;

namespace {

// A null message is allowed; the caller then gets only the false.
bool Fail(std::u16string* message, std::u16string_view text) {
  if (message) message->assign(text);
  return false;
}

// The names of the folder's entries of one type, sorted; hidden ones left out.
std::vector<std::string> Entries(const std::string& folder, bool folders) {
  std::vector<std::string> out;
  std::error_code ec;
  // If the folder cannot be opened, or iteration fails, the loop ends with what it has gathered,
  // so an unreadable root lists nothing.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    const bool isFolder = it->is_directory(typeError);
    const bool isFile = it->is_regular_file(typeError);
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (folders ? isFolder : isFile) out.push_back(std::move(name));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The thumbnail of the stem among the folder's files: stem + ".bmp", the
// extension in any case.
std::string FindThumbnail(const std::vector<std::string>& files, std::string_view stem) {
  for (const std::string& f : files) {
    // Only the extension ignores case; the stem must match exactly, so "star.bmp" is not the
    // thumbnail of "Star.emf".
    if (StemOf(f) == stem && HasExtension(f, kThumbnailExtension)) return f;
  }
  return {};
}

bool Exists(const std::string& path) {
  struct stat st{};
  // lstat does not follow a symbolic link, so a dangling link still counts as a taken name.
  return ::lstat(path.c_str(), &st) == 0;
}

// rename() that never replaces: on Linux rename() silently overwrites.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Any error other than an unsupported flag, EEXIST included, returns false at once with errno
  // left for the caller to inspect.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: check, then rename.
  if (Exists(to)) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string FolderOf(const std::string& path) { return fs::path(path).parent_path().string(); }

}  // namespace

std::string LibraryRoot(const std::string& appDirectory) { return appDirectory + "/Library"; }

std::vector<std::string> ListCategories(const std::string& root) { return Entries(root, true); }

std::vector<LibraryItem> ListItems(const std::string& categoryFolder) {
  const std::vector<std::string> files = Entries(categoryFolder, false);
  std::vector<LibraryItem> out;
  // The outer loop over the two extensions puts every ".emf" item before every ".ai" one, and
  // Entries' sort orders each kind.
  for (std::string_view ext : {kEmfExtension, kAiExtension}) {
    for (const std::string& f : files) {
      if (!HasExtension(f, ext) || StemOf(f).empty()) continue;
      LibraryItem item;
      item.label = f;
      item.path = categoryFolder + "/" + f;
      const std::string thumbnail = FindThumbnail(files, StemOf(f));
      if (!thumbnail.empty()) item.thumbnail = categoryFolder + "/" + thumbnail;
      out.push_back(std::move(item));
    }
  }
  return out;
}

bool CreateCategory(const std::string& root, std::string_view name, std::u16string* message) {
  if (!IsValidName(name)) return Fail(message, kLibraryBadName);
  const std::string path = root + "/" + std::string(name);
  if (Exists(path)) return Fail(message, kLibraryCategoryExists);
  std::error_code ec;
  // The library root may not exist yet. This result is not checked, because mkdir below fails if
  // the parent is still missing.
  fs::create_directories(root, ec);
  if (::mkdir(path.c_str(), 0755) != 0) {
    // EEXIST here means the folder appeared between the lstat check and mkdir.
    return Fail(message, errno == EEXIST ? kLibraryCategoryExists : kLibraryCategoryNotCreated);
  }
  return true;
}

bool RenameCategory(const std::string& root, std::string_view from, std::string_view to, std::u16string* message) {
  if (!IsValidName(from) || !IsValidName(to)) return Fail(message, kLibraryBadName);
  // The same name succeeds without touching the disk, even when from does not exist.
  if (from == to) return true;
  const std::string target = root + "/" + std::string(to);
  if (Exists(target)) return Fail(message, kLibraryCategoryExists);
  if (!RenameNoReplace(root + "/" + std::string(from), target)) {
    return Fail(message, errno == EEXIST ? kLibraryCategoryExists : kLibraryCategoryNotRenamed);
  }
  return true;
}

bool DeleteCategory(const std::string& root, std::string_view name, std::u16string* message) {
  if (!IsValidName(name)) return Fail(message, kLibraryBadName);
  const std::string path = root + "/" + std::string(name);
  // rmdir removes only an empty folder, so a category that still holds files fails here.
  if (::rmdir(path.c_str()) != 0) return Fail(message, kLibraryCategoryNotDeleted);
  return true;
}

bool RenameItem(const LibraryItem& item, std::string_view typedName, std::u16string* message, std::string* newFile) {
  if (!IsValidName(typedName)) return Fail(message, kLibraryBadName);
  const std::string folder = FolderOf(item.path);
  const std::string oldFile = fs::path(item.path).filename().string();
  // For old "Star.emf", typing "Moon" gives "Moon.emf", while typing "Moon.EMF" keeps the name as
  // typed.
  const std::string file = RenamedItemFile(oldFile, typedName);
  if (!IsValidName(file)) return Fail(message, kLibraryBadName);
  if (newFile) *newFile = file;
  // newFile is filled before the no-change return, so the caller gets the name even when nothing
  // moves.
  if (file == oldFile) return true;
  const std::string target = folder + "/" + file;
  // Both new names are checked before either file moves, so a refusal
  // leaves the pair as it was. The new stem's thumbnail must be free even
  // when the item has none, or the item would show a stranger's picture.
  const std::vector<std::string> files = Entries(folder, false);
  const std::string_view stem = StemOf(file);
  const std::string takenThumbnail = FindThumbnail(files, stem);
  // Renaming "Star.emf" to "Star.EMF" finds "Star.bmp", which is the item's own thumbnail and not
  // a conflict.
  const bool ownThumbnail = !item.thumbnail.empty() && folder + "/" + takenThumbnail == item.thumbnail;
  if (Exists(target) || (!takenThumbnail.empty() && !ownThumbnail)) return Fail(message, kLibraryItemExists);
  if (!RenameNoReplace(item.path, target)) {
    return Fail(message, errno == EEXIST ? kLibraryItemExists : kLibraryItemNotRenamed);
  }
  if (item.thumbnail.empty()) return true;
  const std::string thumbnailTarget = folder + "/" + std::string(stem) + std::string(kThumbnailExtension);
  // When only the case of the item's extension changed, the thumbnail is already at its target and
  // stays put.
  if (thumbnailTarget == item.thumbnail || RenameNoReplace(item.thumbnail, thumbnailTarget)) return true;
  // The thumbnail could not follow: put the item back so the pair stays whole.
  if (::rename(target.c_str(), item.path.c_str()) != 0 && newFile) *newFile = file;
  else if (newFile) *newFile = oldFile;
  return Fail(message, kLibraryItemNotRenamed);
}

bool DeleteItem(const LibraryItem& item, std::u16string* message) {
  // An item file that is already gone counts as deleted, and the result of removing the thumbnail
  // is not checked.
  if (::unlink(item.path.c_str()) != 0 && errno != ENOENT) return Fail(message, kLibraryItemNotDeleted);
  if (!item.thumbnail.empty()) ::unlink(item.thumbnail.c_str());
  return true;
}

}  // namespace zel
