// The templates folder: listing its ".tpl" files (in any letter case),
// renaming and deleting them with the rules that keep one template from
// replacing another. No windows here; the template dialog shows the list.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

struct TemplateEntry {
  std::string name;      // shown to the user: the file name without ".tpl"
  std::string fileName;  // as stored ("Logo.TPL")
};

enum class TemplateRename { kRenamed, kUnchanged, kInvalidName, kExists, kFailed };

inline constexpr std::u16string_view kTemplateNameInvalid =
    u"A template name must not be empty, \".\" or \"..\", nor hold \"/\" or \"\\\".";
inline constexpr std::u16string_view kTemplateNameTaken = u"A template of that name exists already.";
inline constexpr std::u16string_view kTemplateRenameFailed = u"The template could not be renamed.";

// AppDirectory() + "/Templates".
std::string TemplatesFolder(const std::string& appDirectory);

// A name the user may give a template (without its extension).
bool IsValidTemplateName(std::string_view name);

class TemplateStore {
 public:
  explicit TemplateStore(std::string folder) : folder_(std::move(folder)) {}

  // Reads the folder again; the entries are sorted by name. Returns the
  // index of the entry named wanted, -1 when there is none.
  int Fill(std::string_view wanted = {});
  const std::vector<TemplateEntry>& entries() const { return entries_; }
  // The full path of entry index; empty when out of range.
  std::string PathAt(int index) const;

  // Asks (through ask, which returns IDYES, IDNO or IDCANCEL) and deletes
  // the file only on Yes. Returns the index to select afterwards: the
  // entry now at the same place, the previous one when the last went, -1
  // when none is left; index itself when nothing was deleted.
  int DeleteAt(int index, const std::function<int(std::u16string_view question)>& ask);

  // Renames entry index to newName + ".tpl". Never replaces another file:
  // a name in use (in any letter case of the extension) is refused. The
  // list is read again after a rename.
  TemplateRename RenameAt(int index, std::string_view newName);

 private:
  std::string folder_;
  std::vector<TemplateEntry> entries_;
};

}  // namespace zel
