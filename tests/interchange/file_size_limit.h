// Exporting while the disk refuses more than a given number of bytes: how
// the tests provoke a save that fails halfway.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <string>

#include "interchange/file_dispatch.h"

namespace zel::testing {

// ExportFile of page 0 with the process's file size limit set to `bytes`
// (writes beyond it fail instead of raising SIGXFSZ). False also when the
// limit cannot be set.
inline bool ExportUnderFileSizeLimit(Drawing& drawing, const std::string& path, rlim_t bytes) {
  struct rlimit old;
  if (getrlimit(RLIMIT_FSIZE, &old) != 0) return false;
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = old;
  limited.rlim_cur = bytes;
  bool saved = false;
  if (setrlimit(RLIMIT_FSIZE, &limited) == 0) {
    saved = ExportFile(drawing, path, 0, -1, -1);
    setrlimit(RLIMIT_FSIZE, &old);
  }
  std::signal(SIGXFSZ, previous);
  return saved;
}

}  // namespace zel::testing
