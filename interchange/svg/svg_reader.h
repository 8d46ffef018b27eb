// SVG import: an SVG file's drawing as paths, texts and pictures of the
// program on page 0.
#pragma once

#include <string>
#include <string_view>

#include "interchange/import_report.h"
#include "model/drawing.h"

namespace zel {

// Followed by what the XML parser found and where: "... XML (mismatched tag
// at line 3)."
inline constexpr std::u16string_view kSvgNotWellFormed = u"The SVG file is damaged: it is not well-formed XML.";
inline constexpr std::u16string_view kSvgNoDrawing = u"The file is not an SVG drawing.";

// Replaces the drawing's shapes with the file's; the page takes the file's
// size. baseDir resolves pictures linked by a relative name. What cannot be
// kept goes into the report. False with the last-error text set for bytes
// that are not an SVG document.
[[nodiscard]] bool ReadSvg(std::string_view bytes, const std::string& baseDir, Drawing& drawing,
                           ImportReport& report);

}  // namespace zel
