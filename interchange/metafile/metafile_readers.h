// The two metafile readers. Both take the whole file in memory, remove
// every shape of the drawing and add what they read on page 0.
#pragma once

#include <string_view>

#include "interchange/import_report.h"
#include "model/drawing.h"

namespace zel::metafile {

inline constexpr std::u16string_view kNotAMetafile = u"The file is not a Windows or Enhanced Metafile.";
inline constexpr std::u16string_view kMetafileDamaged = u"The metafile is damaged: nothing could be read from it.";

// True when the file starts with an enhanced metafile header (type 1 and
// the " EMF" signature in the first 88 bytes).
bool LooksLikeEmf(std::string_view file);

[[nodiscard]] bool ReadEmf(std::string_view file, Drawing& drawing, ImportReport& report);
[[nodiscard]] bool ReadWmf(std::string_view file, Drawing& drawing, ImportReport& report);

// Record framing shared by both readers: a record at pos of size bytes
// fits when it lies inside the file, in 64-bit arithmetic.
inline bool RecordFits(uint64_t pos, uint64_t size, uint64_t fileSize) {
  return pos <= fileSize && size <= fileSize - pos;
}

}  // namespace zel::metafile
