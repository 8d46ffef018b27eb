/*
 * Lists the ".tpl" files of one folder into entries sorted by their shown name, and deletes or
 * renames files by index into that list. Fill must run before PathAt, DeleteAt or RenameAt,
 * because all three read entries_. DeleteAt edits the list in place. A rename that reaches the
 * file system reads the folder again, so the list matches the disk.
 */
#include "shell/template_store.h"

#include <dirent.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "interchange/file_kind.h"
#include "platform/utf16.h"
#include "view/view_host.h"

namespace zel {

namespace {

constexpr std::string_view kExtension = ".tpl";

bool IsRegularFile(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string TemplatesFolder(const std::string& appDirectory) { return appDirectory + "/Templates"; }

bool IsValidTemplateName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The view is built with an explicit length of 3 so that the NUL character is in the set; built
  // from the literal alone, the view would stop at that NUL.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

int TemplateStore::Fill(std::string_view wanted) {
  entries_.clear();
  if (DIR* dir = ::opendir(folder_.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string file = e->d_name;
      // A file named just ".tpl" is skipped because it would leave an empty name; "." and ".."
      // fail the same test.
      if (file.size() <= kExtension.size() || !EndsWithNoCase(file, kExtension)) continue;
      // stat follows symbolic links, so a link to a regular file is listed, while a directory
      // named "x.tpl" is not.
      if (!IsRegularFile(folder_ + "/" + file)) continue;
      entries_.push_back({file.substr(0, file.size() - kExtension.size()), file});
    }
    ::closedir(dir);
  }
  // std::sort with operator< compares bytes, so upper-case names come before lower-case ones.
  std::sort(entries_.begin(), entries_.end(),
            [](const TemplateEntry& a, const TemplateEntry& b) { return a.name < b.name; });
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == wanted) return int(i);
  }
  return -1;
}

std::string TemplateStore::PathAt(int index) const {
  if (index < 0 || index >= int(entries_.size())) return {};
  return folder_ + "/" + entries_[size_t(index)].fileName;
}

int TemplateStore::DeleteAt(int index, const std::function<int(std::u16string_view)>& ask) {
  if (index < 0 || index >= int(entries_.size())) return index;
  const std::u16string question =
      u"Are you sure you want to delete the '" + Utf16FromUtf8(entries_[size_t(index)].name) + u"' template?";
  // Only a plain Yes deletes; closing the box is no consent.
  if (ask(question) != IDYES) return index;
  // A file that is already gone (ENOENT) is still removed from the list; any other failure keeps
  // both the entry and the selection.
  if (::unlink(PathAt(index).c_str()) != 0 && errno != ENOENT) return index;
  entries_.erase(entries_.begin() + index);
  const int count = int(entries_.size());
  // Example: with three entries, deleting index 2 returns 1 and deleting index 0 returns 0;
  // deleting the only entry returns -1.
  return index < count ? index : count - 1;
}

TemplateRename TemplateStore::RenameAt(int index, std::string_view newName) {
  if (index < 0 || index >= int(entries_.size())) return TemplateRename::kFailed;
  if (!IsValidTemplateName(newName)) return TemplateRename::kInvalidName;
  const TemplateEntry old = entries_[size_t(index)];
  if (newName == old.name) return TemplateRename::kUnchanged;
  const std::string target = folder_ + "/" + std::string(newName) + std::string(kExtension);
  // A template "A.TPL" is the same template as "A.tpl" to the user.
  for (const TemplateEntry& e : entries_) {
    if (e.name == newName && e.fileName != old.fileName) return TemplateRename::kExists;
  }
  // rename() would replace an existing target: ask for no replacing, and
  // where the file system cannot do that, link (which refuses an existing
  // name) and drop the old name once the new one is in place.
  const std::string source = folder_ + "/" + old.fileName;
  TemplateRename result = TemplateRename::kRenamed;
  // EINVAL or ENOSYS means the no-replace flag or the call itself is not supported here, which
  // leads to the link fallback; EEXIST means the target already exists.
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) {
      result = TemplateRename::kExists;
    } else if (errno != EINVAL && errno != ENOSYS) {
      result = TemplateRename::kFailed;
    } else if (::link(source.c_str(), target.c_str()) != 0) {
      // link fails with EEXIST on an existing name, which gives kExists. When the later unlink of
      // the source fails, the new link is removed again so the template is not listed twice.
      result = errno == EEXIST ? TemplateRename::kExists : TemplateRename::kFailed;
    } else if (::unlink(source.c_str()) != 0) {
      ::unlink(target.c_str());
      result = TemplateRename::kFailed;
    }
  }
  // The folder is read again whatever the outcome of the file-system step, so indices the caller
  // holds may now point elsewhere; the renamed entry moves to its sorted place.
  Fill();
  return result;
}

}  // namespace zel
