// HPGL plotter files (".plt"): the page's outlines out, pen moves in.
#pragma once

#include "interchange/converter.h"

namespace zel {

class HpglConverter final : public Converter {
 public:
  bool Read(const std::string& path, Drawing& drawing, ImportReport& report) override;
  bool Write(const std::string& path, const Drawing& drawing, int page, int maxWidth, int maxHeight) override;
};

}  // namespace zel
