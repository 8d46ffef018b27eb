/*
 * Finds the program's HTML help page from the running executable's folder and hands it to an
 * external viewer without waiting. OpenHelpPage chains the steps: ExecutableDir, then
 * FindHelpPage, then SpawnDetached, which reports any failure in *error.
 */
#include "shell/help_page.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/process_spawn.h"

namespace zel {

std::string FindHelpPage(const std::string& exeDir) {
  namespace fs = std::filesystem;
  const fs::path dir(exeDir);
  // Installed: prefix/bin/zel and prefix/share/zel/help. Built: the build
  // tree keeps the same share folder at its top, beside app/zel's folder.
  for (const fs::path& candidate :
       {dir / ".." / "share" / "zel" / "help" / "index.html", dir / "share" / "zel" / "help" / "index.html"}) {
    // A fresh error code per candidate means an unreadable location just moves the search on to
    // the next one.
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
  }
  return {};
}

std::string ExecutableDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read, the search falls back to the current folder.
  return ec ? std::string(".") : exe.parent_path().string();
}

bool OpenHelpPage(std::string* error) {
  const std::string page = FindHelpPage(ExecutableDir());
  if (page.empty()) {
    *error = "The help page was not installed with the program.";
    return false;
  }
  const char* viewer = std::getenv("ZEL_HELP_PROGRAM");
  // An unset or empty ZEL_HELP_PROGRAM falls back to xdg-open, and the page path is the viewer's
  // only argument.
  return SpawnDetached({viewer && *viewer ? viewer : "xdg-open", page}, error);
}

}  // namespace zel
