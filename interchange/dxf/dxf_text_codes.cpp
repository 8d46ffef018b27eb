/*
 * Converts DXF text values between file bytes and UTF-16. DecodeDxfText reads raw bytes, resolving
 * "\U+XXXX" escapes and then decoding UTF-8 or Windows-1252 byte by byte. ResolvePercentCodes and
 * ParseMText then turn the TEXT "%%" codes and the MTEXT formatting codes into plain characters
 * and style flags; ParseMText calls ResolvePercentCodes on its result. EscapeMText goes the other
 * way and writes only printable ASCII.
 */
#include "interchange/dxf/dxf_text_codes.h"

#include <cstdio>

namespace zel {

namespace {

// Windows-1252 in 0x80 ... 0x9F; the rest of the upper half is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes 0x80 to 0x9F come from the table; every other byte keeps its value as a code unit.
char16_t FromCp1252(unsigned char c) { return c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : char16_t(c); }

// Returns -1 for any non-hex character, which callers treat as a failed escape.
int HexValue(char16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendCodePoint(std::u16string* out, char32_t cp) {
  // Code points above 0xFFFF become a surrogate pair, and anything past 0x10FFFF is dropped.
  if (cp >= 0x10000 && cp <= 0x10FFFF) {
    cp -= 0x10000;
    out->push_back(char16_t(0xD800 + (cp >> 10)));
    out->push_back(char16_t(0xDC00 + (cp & 0x3FF)));
  } else if (cp < 0x10000) {
    out->push_back(char16_t(cp));
  }
}

// One UTF-8 sequence at *i; false (and *i untouched) for a malformed one.
bool DecodeUtf8(std::string_view s, size_t* i, char32_t* cp) {
  const unsigned char c = static_cast<unsigned char>(s[*i]);
  // The lead byte sets the count of continuation bytes: C2–DF one, E0–EF two, F0–F4 three. Any
  // other byte, including a stray continuation byte, is rejected.
  const int extra = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
  // Also rejects a sequence cut off by the end of s, so no read goes past it.
  if (extra < 0 || *i + size_t(extra) >= s.size()) return false;
  char32_t v = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : c & 0x1F;
  for (int k = 1; k <= extra; ++k) {
    const unsigned char d = static_cast<unsigned char>(s[*i + size_t(k)]);
    if ((d & 0xC0) != 0x80) return false;
    v = (v << 6) | (d & 0x3F);
  }
  *i += size_t(extra) + 1;
  *cp = v;
  return true;
}

}  // namespace

std::u16string DecodeDxfText(std::string_view raw, bool utf8) {
  std::u16string out;
  // Output never has more units than input bytes: an escape shrinks 7 bytes to 1 and UTF-8 shrinks
  // 2–4 bytes to 1 or 2.
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size();) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c == '\\' && i + 6 < raw.size() && (raw[i + 1] == 'U' || raw[i + 1] == 'u') && raw[i + 2] == '+') {
      int v = 0;
      bool ok = true;
      for (size_t k = 3; k < 7 && ok; ++k) {
        const int h = HexValue(char16_t(raw[i + k]));
        ok = h >= 0;
        v = v * 16 + h;
      }
      if (ok) {
        out.push_back(char16_t(v));
        i += 7;
        continue;
      }
    }
    if (c < 0x80) {
      out.push_back(char16_t(c));
      ++i;
      continue;
    }
    char32_t cp = 0;
    // If UTF-8 decoding fails, only the lead byte is taken as Windows-1252, so a malformed
    // sequence turns into one character per byte.
    if (utf8 && DecodeUtf8(raw, &i, &cp)) {
      AppendCodePoint(&out, cp);
      continue;
    }
    out.push_back(FromCp1252(c));
    ++i;
  }
  return out;
}

std::u16string ResolvePercentCodes(std::u16string_view text, bool* underline) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A lone "%" or a "%%" at the very end is copied as is.
    if (text[i] != '%' || i + 2 >= text.size() || text[i + 1] != '%') {
      out.push_back(text[i]);
      continue;
    }
    const char16_t code = text[i + 2];
    switch (code) {
      case 'd': case 'D': out.push_back(0x00B0); break;
      case 'p': case 'P': out.push_back(0x00B1); break;
      case 'c': case 'C': out.push_back(0x00D8); break;
      case '%': out.push_back('%'); break;
      // Only sets the flag, never clears it, so a second "%%u" still leaves *underline true.
      case 'u': case 'U':
        if (underline) *underline = true;
        break;
      case 'o': case 'O': case 'k': case 'K': break;
      default:
        // "%%065" gives the code unit 65 ('A'). The extra two steps plus the shared two plus the
        // loop's one skip all five characters.
        if (code >= '0' && code <= '9' && i + 4 < text.size() && text[i + 3] >= '0' && text[i + 3] <= '9' &&
            text[i + 4] >= '0' && text[i + 4] <= '9') {
          out.push_back(char16_t((code - '0') * 100 + (text[i + 3] - '0') * 10 + (text[i + 4] - '0')));
          i += 2;
          break;
        }
        // An unknown code such as "%%x" keeps its three characters.
        out.append(text.substr(i, 3));
        break;
    }
    i += 2;
  }
  return out;
}

MTextContent ParseMText(std::u16string_view s) {
  MTextContent m;
  bool fontSeen = false;
  auto toSemicolon = [&](size_t from) { return s.find(u';', from); };
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    // Unescaped braces only group formatting, so they are dropped.
    if (c == '{' || c == '}') continue;
    // A backslash as the last character is kept as text.
    if (c != '\\' || i + 1 >= s.size()) {
      m.text.push_back(c);
      continue;
    }
    const char16_t code = s[++i];
    switch (code) {
      case 'P': case 'N': m.text += u"\r\n"; break;
      case '~': m.text.push_back(u' '); break;
      case '\\': case '{': case '}': m.text.push_back(code); break;
      case 'L': m.underline = true; break;
      case 'l': case 'O': case 'o': case 'K': case 'k': break;
      case 'f': case 'F': {
        const size_t end = toSemicolon(i + 1);
        if (end == std::u16string_view::npos) {
          // A font code that never ends is no code: keep it as text.
          m.text.append(s.substr(i - 1));
          // Returns before ResolvePercentCodes, so "%%" codes in such a string stay unresolved.
          return m;
        }
        // Later font codes are skipped up to their semicolon but leave the face and style alone.
        if (!fontSeen) {
          fontSeen = true;
          const std::u16string_view spec = s.substr(i + 1, end - i - 1);
          const size_t bar = spec.find(u'|');
          m.face = std::u16string(spec.substr(0, bar));
          if (bar != std::u16string_view::npos) {
            // The bold and italic flags are searched only after the first '|', so a face name
            // containing "|b1" cannot set them.
            const std::u16string_view rest = spec.substr(bar);
            m.bold = rest.find(u"|b1") != std::u16string_view::npos;
            m.italic = rest.find(u"|i1") != std::u16string_view::npos;
          }
        }
        i = end;
        break;
      }
      case 'S': {
        const size_t end = toSemicolon(i + 1);
        const std::u16string_view stack = s.substr(i + 1, end == std::u16string_view::npos ? s.npos : end - i - 1);
        // "\S1#2;" gives "1/2". Without a semicolon the stack runs to the end of the string.
        for (char16_t k : stack) m.text.push_back(k == '^' || k == '#' ? u'/' : k);
        i = end == std::u16string_view::npos ? s.size() : end;
        break;
      }
      // These codes take a parameter up to the next semicolon, and it is discarded.
      case 'H': case 'W': case 'Q': case 'T': case 'A': case 'C': case 'c': case 'p': {
        const size_t end = toSemicolon(i + 1);
        i = end == std::u16string_view::npos ? s.size() : end;
        break;
      }
      // Unknown codes keep their backslash and letter.
      default:
        m.text.push_back(u'\\');
        m.text.push_back(code);
        break;
    }
  }
  // Passes nullptr, so "%%u" is removed here without setting underline.
  m.text = ResolvePercentCodes(m.text, nullptr);
  return m;
}

std::string EscapeMText(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A CR LF pair becomes a single "\P"; a lone CR or LF also becomes "\P".
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "\\P";
      ++i;
    } else if (c == '\\' || c == '{' || c == '}') {
      out.push_back('\\');
      out.push_back(char(c));
    } else if (c == '\n' || c == '\r') {
      out += "\\P";
    } else if (c < 0x20 || c > 0x7E) {
      char buf[12];
      std::snprintf(buf, sizeof buf, "\\U+%04X", unsigned(c));
      out += buf;
    } else {
      out.push_back(char(c));
    }
  }
  return out;
}

}  // namespace zel
