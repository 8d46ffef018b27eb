// Pictures in PDF content: inline images and image XObjects with 8-bit
// grey, RGB or CMYK samples, stored plainly, Flate-compressed (with or
// without PNG predictors) or as JPEG, decoded into a 24-bit picture.
#pragma once

#include <string>
#include <string_view>

#include "model/dib.h"

namespace zel::ai {

// `dict` is the image's dictionary text ("<< ... >>"; inline images may use
// the abbreviated keys), `data` its stream bytes. False with *why set when
// the picture is of a kind not read here or damaged.
[[nodiscard]] bool DecodePdfImage(std::string_view dict, std::string_view data, DibImage* out, std::string* why);

}  // namespace zel::ai
