// Text values of DXF files: code pages, "\U+XXXX" escapes, the "%%" codes
// of TEXT and the formatting codes of MTEXT.
#pragma once

#include <string>
#include <string_view>

namespace zel {

// Bytes of a value as UTF-16: UTF-8 for files from R2007 on, Windows-1252
// before (other code pages are read as 1252 too); "\U+XXXX" escapes are
// resolved either way.
std::u16string DecodeDxfText(std::string_view raw, bool utf8);

// Resolves %%d, %%p, %%c, %%%, %%nnn and drops %%u, %%o and %%k; *underline
// is set when a %%u turned underlining on.
std::u16string ResolvePercentCodes(std::u16string_view text, bool* underline);

struct MTextContent {
  std::u16string text;      // lines joined by "\r\n"
  std::u16string face;      // from the first font code; empty when none
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

// Strips the formatting codes of an MTEXT string: paragraphs become line
// breaks, braces and formatting codes go, "\\", "\{" and "\}" give their
// character, stacked fractions read "a/b", the first font code gives the
// face and style and the first "\L" the underline.
MTextContent ParseMText(std::u16string_view raw);

// The MTEXT string for a text: "\", "{" and "}" escaped, line breaks as
// "\P" and characters beyond ASCII as "\U+XXXX", so every reader sees the
// same characters whatever code page it assumes.
std::string EscapeMText(std::u16string_view text);

}  // namespace zel
