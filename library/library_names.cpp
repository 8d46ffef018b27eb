/*
 * Holds string rules for library file names that work on string_views without touching the disk.
 * StemOf and HasExtension build on ExtensionOf, and the rename and store helpers build on
 * HasExtension.
 */
#include "library/library_names.h"

#include <cctype>

namespace zel {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string_view ExtensionOf(std::string_view fileName) {
  const size_t dot = fileName.rfind('.');
  // "a.tar.gz" gives ".gz", while ".hidden" gives "", so its stem is the whole name.
  if (dot == std::string_view::npos || dot == 0) return {};
  return fileName.substr(dot);
}

std::string_view StemOf(std::string_view fileName) {
  return fileName.substr(0, fileName.size() - ExtensionOf(fileName).size());
}

bool HasExtension(std::string_view fileName, std::string_view ext) {
  return EqualsIgnoringCase(ExtensionOf(fileName), ext);
}

bool IsValidName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string RenamedItemFile(std::string_view oldFile, std::string_view typedName) {
  const std::string_view ext = ExtensionOf(oldFile);
  std::string out(typedName);
  // A typed extension counts only when it matches the old one ignoring case: "Moon.ai" typed for
  // "Star.emf" gives "Moon.ai.emf".
  if (!ext.empty() && !HasExtension(typedName, ext)) out += ext;
  return out;
}

std::string StoredItemFile(std::string_view typedName) {
  std::string out(typedName);
  if (!HasExtension(typedName, kAiExtension)) out += kAiExtension;
  return out;
}

}  // namespace zel
