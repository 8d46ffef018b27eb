// The private markers of the program's documents, shared by the writer
// that puts them in and the reader that looks for them.
#pragma once

#include <string_view>

namespace zel {

// The comment on the second line that identifies the program's documents.
inline constexpr std::string_view kPdfCreator = "%Created by Orvane Draw";
inline constexpr std::string_view kPdfVersionLine = "%PDF-1.3";

// The group record: a comment before its object, and its lines.
inline constexpr std::string_view kGroupsMarker = "%OVGroups";
inline constexpr std::string_view kGroupLinePrefix = "%OV";
inline constexpr std::string_view kGroupsBegin = "%OV Begin Groups";
inline constexpr std::string_view kGroupsEnd = "%OV End Groups";

// Marked-content tag of a paragraph text (an artistic text has another).
inline constexpr std::string_view kParagraphTextTag = "/InPathText";

// Font resources are named /F13, /F14, ... after their index.
inline constexpr int kFontResourceBase = 13;

}  // namespace zel
