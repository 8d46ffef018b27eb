// SVG files: export of one page, import of a drawing.
#pragma once

#include "interchange/converter.h"

namespace zel {

// SVG files larger than this are not read.
inline constexpr size_t kMaxSvgFileBytes = size_t(256) << 20;

class SvgConverter final : public Converter {
 public:
  bool Read(const std::string& path, Drawing& drawing, ImportReport& report) override;
  bool Write(const std::string& path, const Drawing& drawing, int page, int maxWidth, int maxHeight) override;
};

}  // namespace zel
