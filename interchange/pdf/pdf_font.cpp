/*
 * Turns a PDF font dictionary into a PdfFont that maps character codes to text and advance widths.
 * ReadFont picks a one-byte encoding table and applies /Differences through glyph names. It also
 * reads widths from /Widths or from a descendant's /W, parses any /ToUnicode map, and takes face
 * and style from the font's name. When text is drawn, Codes splits a string into codes, Text
 * prefers the ToUnicode map over the encoding table, and Advance scales a width by the font
 * matrix.
 */
#include "interchange/pdf/pdf_font.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "docformat/font_names.h"
#include "interchange/pdf/pdf_content_tokens.h"
#include "interchange/pdf/pdf_document.h"
#include "interchange/pdf/pdf_glyph_tables.h"
#include "model/shape.h"

namespace zel::pdf {

namespace {

// The big-endian value of up to the first four bytes: the bytes 00 41 give 65.
uint32_t CodeOf(const std::string& bytes) {
  uint32_t v = 0;
  for (unsigned char ch : bytes.substr(0, 4)) v = v * 256 + ch;
  return v;
}

// Pairs of bytes read as big-endian UTF-16 units; an odd last byte is dropped.
std::u16string Utf16Be(const std::string& bytes) {
  std::u16string u;
  for (size_t k = 0; k + 1 < bytes.size(); k += 2) u += char16_t((uint8_t(bytes[k]) << 8) | uint8_t(bytes[k + 1]));
  return u;
}

// "<src> <dst>" pairs and "<lo> <hi> <dst>" or "<lo> <hi> [...]" ranges of a
// character map stream.
void ReadToUnicode(const std::string& cmap, std::map<uint32_t, std::u16string>* out) {
  ContentTokens tokens(cmap);
  std::vector<Operand> args;
  std::string op;
  bool ranges = false;
  size_t entries = 0;
  // Operands arrive together before the keyword that ends their section.
  while (tokens.Next(&args, &op)) {
    // The operand before a begin keyword is the entry count and is ignored; at the matching end
    // keyword, args holds all of the section's entries.
    if (op == "beginbfchar") ranges = false;
    if (op == "beginbfrange") ranges = true;
    if (op != "endbfchar" && op != "endbfrange") continue;
    const size_t step = ranges ? 3 : 2;
    // An entry whose source is not a string is skipped a whole step at a time; no more entries are
    // taken once 200000 have been counted across all sections.
    for (size_t i = 0; i + step <= args.size() && entries < 200000; i += step) {
      if (args[i].kind != Operand::kString) continue;
      if (!ranges) {
        if (args[i + 1].kind == Operand::kString) (*out)[CodeOf(args[i].text)] = Utf16Be(args[i + 1].text);
        ++entries;
        continue;
      }
      // With a string target, the last UTF-16 unit rises with the code: lo 20, hi 22 and target
      // 0041 map 20, 21 and 22 to A, B and C. An array target gives each code its own string, and
      // one range covers at most 65536 codes.
      const uint32_t lo = CodeOf(args[i].text), hi = CodeOf(args[i + 1].text);
      for (uint32_t k = lo; k <= hi && k - lo < 65536; ++k, ++entries) {
        if (args[i + 2].kind == Operand::kString) {
          std::u16string u = Utf16Be(args[i + 2].text);
          if (!u.empty()) u.back() = char16_t(u.back() + (k - lo));
          (*out)[k] = u;
        } else if (k - lo < args[i + 2].items.size() && args[i + 2].items[k - lo].kind == Operand::kString) {
          (*out)[k] = Utf16Be(args[i + 2].items[k - lo].text);
        }
      }
    }
  }
}

}  // namespace

char16_t GlyphNameToUnicode(std::string_view name) {
  const size_t dot = name.find('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);  // "a.sc"
  const auto* end = std::end(kGlyphNames);
  // kGlyphNames must be sorted by name for this binary search.
  const auto* it = std::lower_bound(std::begin(kGlyphNames), end, name,
                                    [](const GlyphName& g, std::string_view n) { return std::string_view(g.name) < n; });
  if (it != end && std::string_view(it->name) == name) return it->code;
  // Accepts four to six uppercase hex digits; lowercase, surrogates and values above FFFF give 0,
  // so uni00E9 gives 00E9 and u1F600 gives 0.
  const auto hex = [](std::string_view digits) -> char16_t {
    if (digits.size() < 4 || digits.size() > 6) return 0;
    uint32_t v = 0;
    for (char c : digits) {
      const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return 0;
      v = v * 16 + uint32_t(d);
    }
    return v < 0xD800 || (v >= 0xE000 && v <= 0xFFFF) ? char16_t(v) : 0;
  };
  // uni takes exactly the next four digits, so uni00410042 reads only 0041; a name starting with u
  // but not uni takes all the rest as digits.
  if (name.substr(0, 3) == "uni") return hex(name.substr(3, 4));
  if (name.size() > 1 && name[0] == 'u') return hex(name.substr(1));
  return 0;
}

void FaceAndStyleOf(std::string name, std::u16string* face, uint32_t* style) {
  // A subset tag is dropped only when the plus sign is the seventh character, after six others.
  if (const size_t plus = name.find('+'); plus != std::string::npos && plus == 6) name.erase(0, plus + 1);
  *style = 0;
  const auto removeFirst = [&](std::string_view word) {
    const size_t pos = name.find(word);
    if (pos == std::string::npos) return false;
    name.erase(pos, word.size());
    return true;
  };
  // Each word is removed once, wherever it stands: ABCDEF+Arial,BoldItalic becomes Arial,Italic,
  // then Arial, and finally Arial, with bold and italic; Helvetica-BoldOblique becomes Helvetica.
  removeFirst("Regular");
  removeFirst("Roman");
  if (removeFirst("Bold")) *style |= kTextBold;
  if (removeFirst("Italic") || removeFirst("Oblique")) *style |= kTextItalic;
  while (!name.empty() && (name.back() == '-' || name.back() == ',')) name.pop_back();
  if (const size_t comma = name.find(','); comma != std::string::npos) name.erase(comma);
  // Only the first remaining dash is removed, and never one at the start.
  if (const size_t dash = name.find('-'); dash != std::string::npos && dash != 0) name.erase(dash, 1);
  if (name.empty()) name = "Helvetica";
  std::u16string wide;
  // Each byte widens to one UTF-16 unit.
  for (unsigned char c : name) wide += char16_t(c);
  *face = PostScriptToFace(wide);
}

std::vector<uint32_t> PdfFont::Codes(std::string_view bytes) const {
  std::vector<uint32_t> codes;
  if (twoByte) {
    for (size_t k = 0; k + 1 < bytes.size(); k += 2) codes.push_back((uint32_t(uint8_t(bytes[k])) << 8) | uint8_t(bytes[k + 1]));
  } else {
    for (unsigned char c : bytes) codes.push_back(c);
  }
  return codes;
}

std::u16string PdfFont::Text(uint32_t code) const {
  if (const auto it = toUnicode.find(code); it != toUnicode.end()) return it->second;
  // A zero in the encoding table means no known character, so Text gives an empty string.
  if (!twoByte && code < 256 && simple[code]) return std::u16string(1, simple[code]);
  return {};
}

double PdfFont::Advance(uint32_t code) const {
  // -1 tells the caller there are no widths; otherwise the width is scaled by the font matrix, so
  // 50 with a Type 3 matrix of 0.01 gives 0.5.
  if (!haveWidths) return -1;
  const auto it = widths.find(code);
  const double w = it != widths.end() ? it->second : defaultWidth;
  return w * fontMatrixA;
}

PdfFont ReadFont(Document& doc, QPDFObjectHandle font) {
  PdfFont f;
  try {
    if (!font.isDictionary()) return f;
    const std::string subtype = NameOf(font.getKey("/Subtype"));
    f.type3 = subtype == "Type3";
    f.twoByte = subtype == "Type0";
    std::string base = NameOf(font.getKey("/BaseFont"));
    if (f.type3 && base.empty()) base = NameOf(font.getKey("/Name"));
    FaceAndStyleOf(base, &f.face, &f.style);

    // Standard encodings, then /Differences with glyph names.
    const char16_t* table = kStandard;
    QPDFObjectHandle enc = font.getKey("/Encoding");
    // Symbolic TrueType fonts without an encoding use their codes as they
    // are; so do Type 3 fonts until their differences say otherwise.
    if (subtype == "TrueType" || f.type3) table = kWinAnsi;
    const auto named = [&](const std::string& n) {
      if (n == "WinAnsiEncoding") table = kWinAnsi;
      else if (n == "MacRomanEncoding") table = kMacRoman;
      else if (n == "StandardEncoding") table = kStandard;
    };
    if (enc.isName()) named(NameOf(enc));
    if (enc.isDictionary()) named(NameOf(enc.getKey("/BaseEncoding")));
    for (int c = 0; c < 256; ++c) f.simple[size_t(c)] = table[c];
    if (enc.isDictionary()) {
      QPDFObjectHandle diffs = enc.getKey("/Differences");
      if (diffs.isArray()) {
        int code = 0;
        const int n = std::min(diffs.getArrayNItems(), 4096);
        for (int i = 0; i < n; ++i) {
          QPDFObjectHandle item = diffs.getArrayItem(i);
          double v = 0;
          if (NumberOf(item, &v)) {
            // A number sets the next code, and one outside 0 to 255 sets 256, so names are ignored
            // until a valid number comes: [32 /space /exclam 65 /A] fills codes 32, 33 and 65.
            code = v >= 0 && v < 256 ? int(v) : 256;
          } else if (item.isName() && code < 256) {
            f.simple[size_t(code++)] = GlyphNameToUnicode(NameOf(item));
          }
        }
      }
    }

    if (f.type3) {
      std::vector<double> m;
      // A matrix with a zero scale is ignored and the defaults stay.
      if (Numbers(font.getKey("/FontMatrix"), &m) && m.size() == 6 && m[0] != 0 && m[3] != 0) {
        f.fontMatrixA = m[0];
        f.fontMatrixD = m[3];
      }
    }

    // Widths: a simple font's /FirstChar and /Widths, a composite font's /W.
    std::vector<double> widths;
    if (!f.twoByte && Numbers(font.getKey("/Widths"), &widths)) {
      const double first = NumberOr(font.getKey("/FirstChar"), 0);
      // Codes count up from /FirstChar: FirstChar 32 with [250 333] gives 250 for code 32 and 333
      // for code 33; codes not listed use /MissingWidth, or 0.
      for (size_t i = 0; i < widths.size(); ++i) f.widths[uint32_t(ClampedInt(first + double(i), 0, 1 << 24))] = widths[i];
      f.defaultWidth = NumberOr(Get(font.getKey("/FontDescriptor"), "/MissingWidth"), 0);
      f.haveWidths = !widths.empty();
    }
    if (f.twoByte) {
      QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
      QPDFObjectHandle cid = descendants.isArray() && descendants.getArrayNItems() > 0
                                 ? descendants.getArrayItem(0)
                                 : QPDFObjectHandle::newNull();
      if (base.empty()) FaceAndStyleOf(NameOf(Get(cid, "/BaseFont")), &f.face, &f.style);
      // A composite font defaults to /DW or 1000, and its widths are always counted as present.
      f.defaultWidth = NumberOr(Get(cid, "/DW"), 1000);
      f.haveWidths = true;
      QPDFObjectHandle w = Get(cid, "/W");
      if (w.isArray()) {
        const int n = std::min(w.getArrayNItems(), 100000);
        size_t entries = 0;
        // /W holds runs written as c [w ...] and ranges written as first last w: [1 [500 600] 10
        // 20 700] gives 500 for 1, 600 for 2 and 700 for 10 to 20. A malformed entry ends the
        // list; items are capped at 100000 and widths at 200000.
        for (int i = 0; i + 1 < n && entries < 200000;) {
          double first = 0, last = 0, width = 0;
          if (!NumberOf(w.getArrayItem(i), &first)) break;
          QPDFObjectHandle next = w.getArrayItem(i + 1);
          std::vector<double> list;
          if (Numbers(next, &list)) {
            for (size_t k = 0; k < list.size(); ++k, ++entries) f.widths[uint32_t(ClampedInt(first + double(k), 0, 1 << 24))] = list[k];
            i += 2;
          } else if (i + 2 < n && NumberOf(next, &last) && NumberOf(w.getArrayItem(i + 2), &width)) {
            for (double c = std::max(first, 0.0); c <= last && entries < 200000; ++c, ++entries)
              f.widths[uint32_t(ClampedInt(c, 0, 1 << 24))] = width;
            i += 3;
          } else {
            break;
          }
        }
      }
    }

    std::string cmap;
    if (doc.StreamData(font.getKey("/ToUnicode"), &cmap)) ReadToUnicode(cmap, &f.toUnicode);
    // A composite font gets text only from ToUnicode, so without that map unicodeKnown is cleared.
    if (f.twoByte && f.toUnicode.empty()) f.unicodeKnown = false;
    if (f.type3 && f.toUnicode.empty()) {
      bool any = false;
      for (char16_t c : f.simple) any = any || c > 32;
      // Type 3 codes without names say nothing about their characters.
      f.unicodeKnown = any && enc.isDictionary();
    }
  } catch (const std::exception& e) {
    // A font that throws part way keeps what was read before the exception.
    doc.report().Note("font that does not read", e.what());
  }
  return f;
}

}  // namespace zel::pdf
