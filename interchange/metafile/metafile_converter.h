// Enhanced Metafile export and import, and Windows Metafile import: the
// reader decides by the content, so a Windows metafile named ".emf" is
// read as what it is.
#pragma once

#include "interchange/converter.h"

namespace zel {

class MetafileConverter final : public Converter {
 public:
  bool Read(const std::string& path, Drawing& drawing, ImportReport& report) override;
  bool Write(const std::string& path, const Drawing& drawing, int page, int maxWidth, int maxHeight) override;
};

}  // namespace zel
