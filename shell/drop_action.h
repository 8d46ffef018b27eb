// What a file dropped on the window does: a drawing (or a picture) opens in
// place of the current document; with Ctrl held, a picture or a vector file
// is added to the open drawing instead.
#pragma once

#include <string_view>

namespace zel {

enum class DropAction { kOpen, kImport, kRefuse };

DropAction ChooseDropAction(std::string_view path, bool ctrlHeld);

inline constexpr std::u16string_view kDropRefused =
    u"The file is neither a drawing nor a picture the program can read.";
inline constexpr std::u16string_view kDropImportRefused =
    u"Only pictures and vector files can be added to a drawing; a PDF document or template opens on its own.";

}  // namespace zel
