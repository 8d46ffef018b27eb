// Writing one page as an enhanced metafile: path brackets of 16-bit Bezier
// records, text records, one bitmap record kind and the private group
// comment.
#pragma once

#include <string>
#include <vector>

#include "model/drawing.h"

namespace zel::metafile {

// The file's bytes for page `page` (clamped to the pages there are); when
// maxWidth and maxHeight are both positive the page is scaled to fit them.
std::vector<uint8_t> EncodeEmf(const Drawing& drawing, int page, int maxWidth, int maxHeight);

// Encodes and writes the file, checking every write. False on any failure.
[[nodiscard]] bool WriteEmf(const std::string& path, const Drawing& drawing, int page, int maxWidth, int maxHeight);

}  // namespace zel::metafile
