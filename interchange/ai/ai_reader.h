// The Illustrator reader: PostScript-based files of Illustrator 3 to 7 (and
// what the program's own writer produces), and files whose art sits in PDF
// content streams.
#pragma once

#include <string>
#include <string_view>

#include "interchange/import_report.h"
#include "model/drawing.h"

namespace zel {

// Reads a whole file's bytes into the drawing (its shapes removed first).
// False when nothing at all could be read; what was skipped or
// approximated goes into the report.
[[nodiscard]] bool ReadAiBytes(std::string_view bytes, Drawing& drawing, ImportReport& report);

// The same for a file. Files larger than kMaxAiFileSize are refused.
[[nodiscard]] bool ReadAiFile(const std::string& path, Drawing& drawing, ImportReport& report);

inline constexpr size_t kMaxAiFileSize = size_t(512) << 20;

}  // namespace zel
