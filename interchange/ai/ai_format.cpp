/*
 * Turns model values into the text pieces the Illustrator writer emits: fixed-point numbers that
 * never show a negative zero, colours as three unit-scaled components, PostScript font names with
 * style suffixes, and escaped string bodies. The case helpers map only ASCII letters, so the
 * font-name tests do not depend on the user's locale.
 */
#include "interchange/ai/ai_format.h"

#include <cmath>

#include "docformat/font_names.h"
#include "docformat/pdf_text.h"

namespace zel {

namespace {

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return s;
}

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return s;
}

}  // namespace

void AppendAiFixed(std::string& s, double v, int decimals) {
  // A value that rounds to zero keeps no sign: "-0.0000" reads oddly.
  const double scale = std::pow(10.0, decimals);
  // With four decimals, -0.00004 scales to 0.4, under 0.5, so it is written as "0.0000";
  // infinities and NaN are passed on to AppendFixed as they are.
  if (std::isfinite(v) && std::fabs(v) * scale < 0.5) v = 0.0;
  AppendFixed(s, v, decimals);
}

void AppendAiNumber(std::string& s, double v) { AppendAiFixed(s, v, 4); }

void AppendAiColor(std::string& s, ColorRef c) {
  AppendAiNumber(s, float(RedOf(c)) * kByteToUnit);
  s += ' ';
  AppendAiNumber(s, float(GreenOf(c)) * kByteToUnit);
  s += ' ';
  AppendAiNumber(s, float(BlueOf(c)) * kByteToUnit);
}

std::string AiFontName(std::u16string_view face, uint32_t styleBits) {
  std::string name;
  AppendLatin1(name, FaceToPostScript(face));
  // Tahoma takes no italic suffix: bold italic gives "-Bold" and italic alone gives nothing.
  const bool tahoma = Upper(name).find("TAHOMA") != std::string::npos;
  const bool bold = (styleBits & 1) != 0;
  const bool italic = (styleBits & 2) != 0;
  std::string suffix;
  if (bold && italic) {
    suffix = tahoma ? "-Bold" : "-BoldItalic";
  } else if (bold) {
    suffix = "-Bold";
  } else if (italic && !tahoma) {
    suffix = "-Italic";
  }
  // The suffix goes in front of the first "MT", so "ArialMT" in bold becomes "Arial-BoldMT".
  const size_t mt = name.find("MT");
  if (mt != std::string::npos) {
    name.insert(mt, suffix);
  } else {
    name += suffix;
  }
  // For these families the first "mt" is moved to the end; lower keeps name's indices because the
  // case mapping keeps the length. A name such as "CourierNew-Bold" becomes "CourierNew-BoldMT".
  const std::string lower = Lower(name);
  if ((lower.find("arial") != std::string::npos && lower.find("mt") != std::string::npos) ||
      lower.find("couriernew") != std::string::npos || lower.find("timesnewroman") != std::string::npos) {
    const size_t at = lower.find("mt");
    if (at != std::string::npos) name.erase(at, 2);
    name += "MT";
  }
  return name;
}

void AppendAiString(std::string& s, std::u16string_view text) {
  for (char16_t unit : text) {
    // Only the low byte of each unit is written; a line feed, byte 10, becomes "\012".
    const auto c = static_cast<unsigned char>(unit & 0xFF);
    if (c == '(' || c == ')' || c == '\\') {
      s += '\\';
      s += char(c);
    } else if (c < 32) {
      s += '\\';
      s += char('0' + ((c >> 6) & 7));
      s += char('0' + ((c >> 3) & 7));
      s += char('0' + (c & 7));
    } else {
      s += char(c);
    }
  }
}

}  // namespace zel
