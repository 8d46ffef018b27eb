// The texts the library shows when a change of its files is refused or
// fails. Reading and storing items report the drawing's last-error text.
#pragma once

#include <string_view>

namespace zel {

inline constexpr std::u16string_view kLibraryBadName =
    u"A name cannot be empty, \".\" or \"..\", and cannot contain \"/\".";
inline constexpr std::u16string_view kLibraryItemExists = u"An item of that name already exists.";
inline constexpr std::u16string_view kLibraryCategoryExists = u"A category of that name already exists.";
inline constexpr std::u16string_view kLibraryItemNotRenamed = u"The item could not be renamed.";
inline constexpr std::u16string_view kLibraryItemNotDeleted = u"The item could not be deleted.";
inline constexpr std::u16string_view kLibraryCategoryNotCreated = u"The category could not be created.";
inline constexpr std::u16string_view kLibraryCategoryNotRenamed = u"The category could not be renamed.";
inline constexpr std::u16string_view kLibraryCategoryNotDeleted = u"The category could not be deleted.";
inline constexpr std::u16string_view kLibraryNothingSelected = u"Select the shapes to store first.";
inline constexpr std::u16string_view kLibraryItemEmpty = u"The item holds no shapes.";
inline constexpr std::u16string_view kLibraryNoCategory = u"Choose a category first, or make one with \"New Category...\".";

}  // namespace zel
