// The Illustrator 7 PostScript writer: one page of a drawing as paths, text
// and raster objects, with the page's grouping in private comment lines
// that the program's own reader understands and other readers ignore.
#pragma once

#include <string>

#include "model/drawing.h"

namespace zel {

// The whole file for page `page` (clamped to the last page); `title` is the
// file's name without its folder. Lines end in CR LF.
std::string AiFileText(const Drawing& drawing, int page, const std::string& title);

// Writes the file, checking every step. False when it cannot be created or
// written completely.
[[nodiscard]] bool WriteAiFile(const std::string& path, const Drawing& drawing, int page,
                               const std::string& title);

}  // namespace zel
