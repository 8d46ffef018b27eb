// The recently opened or saved drawings, newest first, kept in the
// settings store as "RecentFile1" ... "RecentFile6".
#pragma once

#include <string>
#include <vector>

#include "view/settings_store.h"

namespace zel {

inline constexpr int kMaxRecentFiles = 6;

class RecentFiles {
 public:
  void Load(const SettingsStore& settings);
  void Save(SettingsStore& settings) const;
  // Puts path first (moving it when already listed); the oldest drops off.
  void Add(const std::string& path);
  void Remove(const std::string& path);
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  std::vector<std::string> paths_;
};

}  // namespace zel
