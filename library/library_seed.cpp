/*
 * Finds the shipped starter library and seeds the user's library root from it.
 * ShippedLibraryFolder looks beside the running executable through /proc/self/exe, then at a
 * build-time path. EnsureLibraryRoot copies into a temporary folder named with the process id,
 * renames it into place, and falls back to an empty root.
 */
#include "library/library_seed.h"

#include <unistd.h>

#include <filesystem>

namespace zel {

namespace fs = std::filesystem;

std::string ShippedLibraryFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // For /usr/bin/zel this gives /usr/share/zel/Library.
    const fs::path installed = self.parent_path().parent_path() / "share" / "zel" / "Library";
    if (fs::is_directory(installed, ec)) return installed.string();
  }
#ifdef ZEL_STARTER_LIBRARY
  if (fs::is_directory(ZEL_STARTER_LIBRARY, ec)) return ZEL_STARTER_LIBRARY;
#endif
  return {};
}

bool EnsureLibraryRoot(const std::string& root, const std::string& shipped) {
  std::error_code ec;
  // A root that exists, even an empty one, is never seeded again.
  if (fs::is_directory(root, ec)) return true;
  if (!shipped.empty() && fs::is_directory(shipped, ec)) {
    const std::string temp = root + ".seeding-" + std::to_string(::getpid());
    // Clears a temporary folder left by an earlier run that had the same process id.
    fs::remove_all(temp, ec);
    fs::create_directories(fs::path(root).parent_path(), ec);
    fs::copy(shipped, temp, fs::copy_options::recursive, ec);
    if (!ec) fs::rename(temp, root, ec);
    std::error_code ignored;
    if (ec) fs::remove_all(temp, ignored);
  }
  // Also reached after a failed copy, so the library root still exists, just empty.
  fs::create_directories(root, ec);
  return fs::is_directory(root, ec);
}

}  // namespace zel
