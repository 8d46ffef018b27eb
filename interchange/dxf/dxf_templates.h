// The fixed parts of the files the DXF writer makes: tables, blocks and the
// object dictionary of an AutoCAD 2000 drawing with the layers "0" and
// "Layer 1". Each text lists one group per line as "code value".
#pragma once

#include <string>
#include <string_view>

namespace zel {

extern const std::string_view kDxfTablesTemplate;
extern const std::string_view kDxfBlocksTemplate;
// The object dictionary: the head, then the "Model" and "Layout1" layouts
// (AppendObjects puts them together), then the tail, not closed by ENDSEC.
extern const std::string_view kDxfObjectsHeadTemplate;
extern const std::string_view kDxfLayoutTemplate;
extern const std::string_view kDxfObjectsTailTemplate;

// Appends the groups of such a text in the canonical layout: codes
// right-aligned in three characters, the integers of 16-bit codes in six,
// every line ended by CR LF.
void AppendTemplate(std::string_view groups, std::string* out);
// One LAYOUT object from kDxfLayoutTemplate.
void AppendLayout(std::string_view handle, std::string_view name, int plotFlags, int order, std::string_view owner,
                  std::string* out);
// One group in the canonical layout.
void AppendCanonical(int code, std::string_view value, std::string* out);

}  // namespace zel
