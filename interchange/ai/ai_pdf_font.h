// Fonts of PDF content: the face and style their base font names, and the
// character map that turns their codes into text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "interchange/ai/ai_pdf_objects.h"

namespace zel::ai {

struct FontInfo {
  std::u16string face = u"Tahoma";
  uint32_t style = 0;
  bool twoByte = false;
  std::map<uint32_t, std::u16string> toUnicode;
};

// The font `name` of a resource dictionary.
FontInfo ReadPdfFont(const PdfObjects& objects, std::string_view resources, const std::string& name);

}  // namespace zel::ai
