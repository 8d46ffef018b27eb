// The fixed parts of the files the DXF writer makes: tables, blocks and the
// object dictionary of an AutoCAD 2000 drawing with the layers "0" and
// "Layer 1". Each text lists one group per line as "code value".
#pragma once

#include <string>
#include <string_view>

namespace zel {

extern const std::string_view kDxfTablesTemplate;
extern const std::string_view kDxfBlocksTemplate;
extern const std::string_view kDxfObjectsTemplate;  // not closed by ENDSEC

// Appends the groups of such a text in the canonical layout: codes
// right-aligned in three characters, the integers of 16-bit codes in six,
// every line ended by CR LF.
void AppendTemplate(std::string_view groups, std::string* out);
// One group in the canonical layout.
void AppendCanonical(int code, std::string_view value, std::string* out);

}  // namespace zel
