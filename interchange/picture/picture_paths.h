// How an exported picture's name is made from the name asked for. Which
// names are pictures is for the file-kind module to say.
#pragma once

#include <string>
#include <string_view>

#include "interchange/file_kind.h"

namespace zel {

// The path up to the last "." of its file name with ext appended after a
// "."; a name without a "." gets "." and ext.
std::string ReplaceExtension(std::string_view path, std::string_view ext);

}  // namespace zel
