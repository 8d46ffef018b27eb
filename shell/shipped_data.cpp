/*
 * Finds the installed data folder from the running program's own path and seeds a user's template
 * folder from it once. Failures give an empty path or a count of zero, since every filesystem call
 * uses an error_code.
 */
#include "shell/shipped_data.h"

#include <filesystem>
#include <system_error>

#include "interchange/file_kind.h"

namespace zel {

namespace fs = std::filesystem;

std::string ShippedDataFolder() {
  std::error_code ec;
  // Reading /proc/self/exe works only where the Linux proc filesystem is present.
  const fs::path program = fs::canonical("/proc/self/exe", ec);
  if (ec) return {};
  return (program.parent_path().parent_path() / "share" / "zel").string();
}

int SeedTemplates(const std::string& folder, const std::string& shipped) {
  std::error_code ec;
  if (shipped.empty() || fs::exists(folder, ec) || !fs::is_directory(shipped, ec)) return 0;
  // Here false means failure, because folder did not exist before this call.
  if (!fs::create_directories(folder, ec)) return 0;
  int copied = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(shipped, ec)) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file(ec) || !EndsWithNoCase(name, ".tpl")) continue;
    if (fs::copy_file(e.path(), fs::path(folder) / name, fs::copy_options::skip_existing, ec)) ++copied;
  }
  return copied;
}

}  // namespace zel
