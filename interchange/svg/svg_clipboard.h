// What the desktop clipboard carries between the program and others: the
// copied shapes as an SVG document and as a PNG picture, and the way back,
// an SVG or a picture copied in another program as shapes to paste. The
// window toolkit's clipboard itself lives in the shell; this is the part
// that needs no window.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/import_report.h"
#include "model/drawing.h"

namespace zel {

// The copied shapes (every shape of `copied`, whatever its page) as an SVG
// document whose page is their bounds with a small margin, so that another
// program pastes them without a sheet of empty paper around.
[[nodiscard]] bool CopiedShapesToSvg(const Drawing& copied, std::string* svg);
// The same shapes drawn as a picture at the screen's scale, as PNG bytes.
// False for shapes without extent or a picture beyond the export limit.
[[nodiscard]] bool CopiedShapesToPng(const Drawing& copied, std::vector<uint8_t>* png);

// Shapes from another program's SVG, into `out` (page 0).
[[nodiscard]] bool ShapesFromClipboardSvg(std::string_view svg, Drawing& out, ImportReport& report);
// A picture from another program (PNG, JPEG, GIF or BMP bytes) as one
// image shape of its own pixel size at the screen's scale.
[[nodiscard]] bool ShapesFromClipboardPicture(std::span<const uint8_t> bytes, Drawing& out);

enum class PasteSource { kNothing, kOwn, kSvg, kPicture };

// Which clipboard Paste takes: the program's own while the desktop
// clipboard still holds what the program put there (its own copy is then
// the newest) or offers nothing the program reads; otherwise what another
// program copied later, SVG before a picture.
PasteSource ChoosePasteSource(bool ownHasShapes, bool desktopHoldsOurs, bool desktopHasSvg, bool desktopHasPicture);

}  // namespace zel
