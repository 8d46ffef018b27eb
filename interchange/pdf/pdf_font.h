// Fonts of PDF text: the installed face their base font names stand for,
// how their codes turn into characters (the character map, the standard
// encodings, /Differences and glyph names) and how far each code advances.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/pdf/qpdf_api.h"

namespace zel::pdf {

class Document;

struct PdfFont {
  std::u16string face = u"Tahoma";
  uint32_t style = 0;
  bool twoByte = false;      // a composite font read two bytes per code
  bool type3 = false;        // glyphs drawn by content procedures
  bool unicodeKnown = true;  // some way from codes to characters exists
  double fontMatrixA = 0.001, fontMatrixD = 0.001;  // glyph space to text space
  std::map<uint32_t, std::u16string> toUnicode;
  std::array<char16_t, 256> simple{};  // a simple font's encoding
  std::map<uint32_t, double> widths;   // glyph-space widths by code
  double defaultWidth = 0;             // for codes without a width
  bool haveWidths = false;

  // The codes of a shown string.
  std::vector<uint32_t> Codes(std::string_view bytes) const;
  // The characters a code stands for (empty when unknown).
  std::u16string Text(uint32_t code) const;
  // The advance of a code in text space, per unit of font size; negative
  // when the file does not say.
  double Advance(uint32_t code) const;
};

// The character of a glyph name ("A", "eacute", "uni00E9", "u1F600" and
// "g32"-style names aside); 0 when unknown.
char16_t GlyphNameToUnicode(std::string_view name);

PdfFont ReadFont(Document& doc, QPDFObjectHandle font);

// Face and style bits from a PostScript base font name, subset prefix
// removed, mapped to an installed face.
void FaceAndStyleOf(std::string name, std::u16string* face, uint32_t* style);

}  // namespace zel::pdf
