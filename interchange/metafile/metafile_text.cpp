/*
 * Turns metafile text and fonts into what the drawing uses. DecodeAnsi maps single-byte text to
 * UTF-16: through the Symbol letter tables when IsSymbolFont holds, through the Windows-1252 table
 * for western charsets, and byte for byte otherwise. FaceCache resolves each face name to an
 * installed family once and reuses the answer. NamesItalic and EmShareOfCell read style and em
 * size for a chosen face.
 */
#include "interchange/metafile/metafile_text.h"

#include <memory>

#include "docformat/font_names.h"
#include "platform/font.h"

namespace zel::metafile {

namespace {

// Windows-1252 for 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Symbol font letters A..Z and a..z.
constexpr char16_t kSymbolUpper[26] = {0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399,
                                       0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1,
                                       0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396};
constexpr char16_t kSymbolLower[26] = {0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9,
                                       0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1,
                                       0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6};

}  // namespace

// True for the symbol charset, or for a face named SYMBOL in any ASCII case: "symbol" matches,
// "Symbol MT" does not.
bool IsSymbolFont(const FontState& font) {
  if (font.charset == kSymbolCharset) return true;
  std::u16string upper;
  for (char16_t c : font.face) upper += (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
  return upper == u"SYMBOL";
}

// The first lookup of a name resolves it and stores the result; later lookups of the same name
// return the stored string without resolving again.
const std::u16string& FaceCache::Resolve(const std::u16string& face) {
  auto it = resolved_.find(face);
  if (it == resolved_.end()) {
    // PostScript names ("LiberationSerif-Italic") name the family before
    // the style; the family match ignores case and spaces.
    const size_t dash = face.find(u'-');
    // No dash, or a dash at the very start, keeps the whole name. "LiberationSerif-Italic"
    // resolves as "LiberationSerif".
    const std::u16string family = dash == std::u16string::npos || dash == 0 ? face : face.substr(0, dash);
    it = resolved_.emplace(face, ResolveInstalled(family)).first;
  }
  return it->second;
}

// Only the text from the first dash on is searched, and the match is case-sensitive.
// "Arial-BoldItalic" is italic; a face with no dash never is.
bool NamesItalic(const std::u16string& face) {
  const size_t dash = face.find(u'-');
  if (dash == std::u16string::npos) return false;
  const std::u16string style = face.substr(dash);
  return style.find(u"Italic") != std::u16string::npos || style.find(u"Oblique") != std::u16string::npos;
}

// Opens the face at height 1000 with the font's weight and slant and returns em height over cell
// height. A font reporting 800 and 1000 gives 0.8. A font that fails to open, or that reports a
// non-positive height, gives 1.0.
double EmShareOfCell(const std::u16string& face, const FontState& font) {
  FontRequest request;
  request.height = 1000;
  request.weight = font.weight;
  request.italic = font.italic;
  request.faceName = face;
  std::shared_ptr<Font> f = Font::Open(request);
  if (!f || f->height() <= 0 || f->emHeight() <= 0) return 1.0;
  return double(f->emHeight()) / double(f->height());
}

char16_t SymbolToUnicode(char16_t c) {
  // Symbol fonts are often addressed through the private use area.
  if (c >= 0xF020 && c <= 0xF0FF) c = char16_t(c - 0xF000);
  if (c >= u'A' && c <= u'Z') return kSymbolUpper[c - u'A'];
  if (c >= u'a' && c <= u'z') return kSymbolLower[c - u'a'];
  // Only the codes listed below are remapped; any other code passes through unchanged.
  switch (c) {
    case 0xB0: return 0x00B0;
    case 0xB1: return 0x00B1;
    case 0xB4: return 0x00D7;
    case 0xB8: return 0x00F7;
    case 0xA5: return 0x221E;
    case 0xD6: return 0x221A;
    case 0xE5: return 0x2211;
    case 0xA3: return 0x2264;
    case 0xB3: return 0x2265;
    case 0xB9: return 0x2260;
    default: return c;
  }
}

std::u16string DecodeAnsi(std::string_view bytes, const FontState& font, bool* approximated) {
  std::u16string out;
  out.reserve(bytes.size());
  const bool symbol = IsSymbolFont(font);
  // Symbol fonts count as western, but the symbol branch comes first, so the 1252 table never
  // applies to them.
  const bool western = font.charset == kAnsiCharset || font.charset == kDefaultCharset || symbol;
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (symbol) {
      out += SymbolToUnicode(b);
    } else if (b >= 0x80 && b <= 0x9F && western) {
      out += kCp1252High[b - 0x80];
    } else {
      // Bytes are taken as Latin-1 code points. For non-western charsets, bytes from 0x80 up set
      // *approximated when a flag pointer was given.
      out += char16_t(b);
      if (b >= 0x80 && !western && approximated) *approximated = true;
    }
  }
  return out;
}

}  // namespace zel::metafile
