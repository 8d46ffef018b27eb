// DXF files: the AutoCAD 2000 writer and the reader of ASCII DXF of any
// release.
#pragma once

#include <string>

#include "interchange/converter.h"

namespace zel {

class DxfConverter final : public Converter {
 public:
  bool Read(const std::string& path, Drawing& drawing, ImportReport& report) override;
  bool Write(const std::string& path, const Drawing& drawing, int page, int maxWidth, int maxHeight) override;
  // The pictures of a DXF file are JPEG files named after it.
  void SetTargetPath(const std::string& path) override { target_ = path; }

 private:
  std::string target_;
};

// Reads DXF text already in memory; pictures are looked for beside `path`.
[[nodiscard]] bool ReadDxfText(std::string text, const std::string& path, Drawing& drawing, ImportReport& report);

}  // namespace zel
