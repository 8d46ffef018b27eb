// Text details of the metafile readers: installed faces for the names in
// a file, character heights, and 8-bit strings in their code page.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "interchange/metafile/dc_state.h"

namespace zel::metafile {

// The installed face for each face name of a file, looked up once.
class FaceCache {
 public:
  const std::u16string& Resolve(const std::u16string& face);

 private:
  std::map<std::u16string, std::u16string> resolved_;
};

// A PostScript face name with an italic or oblique style part.
bool NamesItalic(const std::u16string& face);

// A positive font height names the cell (ascent + descent); the model's
// size is the character height. The share of the cell that the character
// height takes in the given face.
double EmShareOfCell(const std::u16string& face, const FontState& font);

// Character set byte of a font: symbol fonts and the Western code page are
// read; other code pages are read as Latin-1 and reported.
inline constexpr uint8_t kAnsiCharset = 0;
inline constexpr uint8_t kDefaultCharset = 1;
inline constexpr uint8_t kSymbolCharset = 2;

// Decodes an 8-bit string of a font. *approximated is set when the code
// page is not one the reader knows.
std::u16string DecodeAnsi(std::string_view bytes, const FontState& font, bool* approximated);

// A font of the symbol character set, or the face named Symbol.
bool IsSymbolFont(const FontState& font);

// Characters of the Symbol face (Greek letters and a few signs) as Unicode.
char16_t SymbolToUnicode(char16_t c);

}  // namespace zel::metafile
