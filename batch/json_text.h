// Strings written into the JSON the command line prints (`zel --info`, the
// batch report).
#pragma once

#include <string>
#include <string_view>

namespace zel {

// Appends `utf8` as a JSON string: quotes and backslashes escaped, control
// characters as \n, \r, \t or \u00XX; other bytes pass through unchanged.
void AppendJsonString(std::string& out, std::string_view utf8);

}  // namespace zel
