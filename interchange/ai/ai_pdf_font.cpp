/*
 * Reads one font from a PDF resource dictionary. The font name is looked up under the dictionary's
 * Font entry and resolved to the font object. Its BaseFont, stripped of a leading slash and of any
 * subset prefix up to "+", gives the face and style. A Type0 subtype marks two-byte codes. When a
 * ToUnicode reference leads to a readable stream, the lexer walks it, gathering operands until an
 * operator. bfchar pairs and bfrange triples then fill the code-to-text map.
 */
#include "interchange/ai/ai_pdf_font.h"

#include <vector>

#include "interchange/ai/ai_pdf_lexer.h"
#include "interchange/ai/ai_reader_p.h"

namespace zel::ai {

FontInfo ReadPdfFont(const PdfObjects& objects, std::string_view resources, const std::string& name) {
  FontInfo info;
  const std::string_view fontDict = objects.Resolve(PdfObjects::Value(resources, "Font"));
  const std::string_view font = objects.Resolve(PdfObjects::Value(fontDict, name));
  std::string base(PdfObjects::Value(font, "BaseFont"));
  if (!base.empty() && base[0] == '/') base.erase(0, 1);
  // "/ABCDEF+Arial-Bold" becomes "Arial-Bold" here.
  if (const size_t plus = base.find('+'); plus != std::string::npos) base.erase(0, plus + 1);
  if (!base.empty()) FaceAndStyle(base, &info.face, &info.style);
  info.twoByte = PdfObjects::Value(font, "Subtype") == "/Type0";
  std::string cmap;
  if (const int ref = PdfObjects::Reference(PdfObjects::Value(font, "ToUnicode")); ref && objects.Stream(ref, &cmap)) {
    // "<src> <dst>" pairs and "<lo> <hi> <dst>" ranges.
    Lexer lexer(cmap);
    std::vector<Operand> args;
    Operand o;
    std::string op;
    bool ranges = false;
    while (!lexer.AtEnd()) {
      if (lexer.Next(&o, &op)) {
        args.push_back(o);
      } else {
        // Other operators, such as the end ones, only drop the operands gathered; the pair or
        // range mode stays until the next begin operator.
        if (op == "beginbfchar" || op == "beginbfrange") ranges = op == "beginbfrange";
        args.clear();
      }
      const auto code = [](const std::string& b) {
        uint32_t v = 0;
        // Big-endian value of at most the first four bytes: bytes 0x01 0x02 give 258.
        for (unsigned char ch : b.substr(0, 4)) v = v * 256 + ch;
        return v;
      };
      const auto text = [](const std::string& b) {
        std::u16string u;
        // Byte pairs become big-endian UTF-16 units; an odd last byte is dropped.
        for (size_t k = 0; k + 1 < b.size(); k += 2) u += char16_t((uint8_t(b[k]) << 8) | uint8_t(b[k + 1]));
        return u;
      };
      if (!ranges && args.size() == 2 && args[0].kind == Operand::kString && args[1].kind == Operand::kString) {
        info.toUnicode[code(args[0].text)] = text(args[1].text);
        args.clear();
      } else if (ranges && args.size() == 3) {
        const uint32_t lo = code(args[0].text), hi = code(args[1].text);
        // At most 256 codes are mapped per range; when hi is below lo nothing is added.
        for (uint32_t k = lo; k <= hi && k - lo < 256; ++k) {
          if (args[2].kind == Operand::kString) {
            std::u16string u = text(args[2].text);
            // A string destination has its last unit raised by the code's offset in the range: lo
            // 0x20 with <0041> maps 0x21 to 0x0042.
            if (!u.empty()) u.back() = char16_t(u.back() + (k - lo));
            info.toUnicode[k] = u;
          } else if (k - lo < args[2].items.size()) {
            info.toUnicode[k] = text(args[2].items[k - lo].text);
          }
        }
        args.clear();
      }
    }
  }
  return info;
}

}  // namespace zel::ai
