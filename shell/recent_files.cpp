/*
 * Keeps recent paths as a newest-first list without duplicates, at most kMaxRecentFiles long, and
 * maps slot i to the key RecentFile(i+1), so slot 0 is RecentFile1.
 */
#include "shell/recent_files.h"

#include <algorithm>

#include "platform/utf16.h"

namespace zel {

namespace {

std::string KeyOf(int i) { return "RecentFile" + std::to_string(i + 1); }

}  // namespace

void RecentFiles::Load(const SettingsStore& settings) {
  paths_.clear();
  for (int i = 0; i < kMaxRecentFiles; ++i) {
    std::u16string text;
    // Missing or empty slots are skipped, and a repeated path keeps only its first, newer slot.
    if (!settings.ReadSettingString(KeyOf(i), text) || text.empty()) continue;
    const std::string path = ToUtf8(text);
    if (std::find(paths_.begin(), paths_.end(), path) == paths_.end()) paths_.push_back(path);
  }
}

void RecentFiles::Save(SettingsStore& settings) const {
  for (int i = 0; i < kMaxRecentFiles; ++i) {
    // Every slot is written, unused ones as an empty string, so a shorter list clears keys left
    // from a longer one.
    settings.WriteSettingString(KeyOf(i), i < int(paths_.size()) ? Utf16FromUtf8(paths_[size_t(i)]) : u"");
  }
}

void RecentFiles::Add(const std::string& path) {
  if (path.empty()) return;
  Remove(path);
  paths_.insert(paths_.begin(), path);
  // With six paths listed, adding a seventh drops the sixth.
  if (paths_.size() > size_t(kMaxRecentFiles)) paths_.resize(kMaxRecentFiles);
}

void RecentFiles::Remove(const std::string& path) {
  paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
}

}  // namespace zel
