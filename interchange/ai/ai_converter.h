// Adobe Illustrator files (".ai"): the writer of Illustrator 7 PostScript
// and the reader of PostScript-based and PDF-based files.
#pragma once

#include <string>

#include "interchange/converter.h"

namespace zel {

class AiConverter final : public Converter {
 public:
  bool Read(const std::string& path, Drawing& drawing, ImportReport& report) override;
  bool Write(const std::string& path, const Drawing& drawing, int page, int maxWidth, int maxHeight) override;
  void SetTargetPath(const std::string& path) override { target_ = path; }

 private:
  std::string target_;  // the file's final name, for its title
};

}  // namespace zel
