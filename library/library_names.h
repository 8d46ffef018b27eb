// Names in the symbol library: which files are items, what a typed name may
// be, and how a renamed item keeps its kind.
#pragma once

#include <string>
#include <string_view>

namespace zel {

// The two kinds of item file. Extensions compare without regard to case,
// so "Star.EMF" is an item as much as "star.emf".
inline constexpr std::string_view kAiExtension = ".ai";
inline constexpr std::string_view kEmfExtension = ".emf";
inline constexpr std::string_view kThumbnailExtension = ".bmp";

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// The file name's extension from its last "." on ("" when there is none or
// the name starts with it).
std::string_view ExtensionOf(std::string_view fileName);
std::string_view StemOf(std::string_view fileName);
bool HasExtension(std::string_view fileName, std::string_view ext);

// A name the user typed for an item or a category: not empty, not "." or
// "..", no "/" (it would leave the folder) and no NUL.
bool IsValidName(std::string_view name);

// The file name a renamed item gets: the typed name keeps the item's
// extension (typed with it or not), so an ".emf" item stays one.
std::string RenamedItemFile(std::string_view oldFile, std::string_view typedName);

// The file name Send to Library writes for a typed name: name + ".ai",
// without doubling an ".ai" typed along.
std::string StoredItemFile(std::string_view typedName);

}  // namespace zel
