// Pictures inside SVG files: base64 "data:" URIs and linked files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/dib.h"

namespace zel::svg {

std::string Base64Encode(std::span<const uint8_t> data);
// Skips spaces and line breaks; false on any other character outside the
// alphabet or a length that is not a whole number of quads.
bool Base64Decode(std::string_view text, std::vector<uint8_t>* out);

// The picture an <image> refers to: a "data:" URI holding a PNG, JPEG, GIF
// or BMP, or a local file named relative to baseDir ("file:" URIs too).
// Always a 24-bit bottom-up picture. False with *why for the import report.
bool LoadHrefPicture(std::string_view href, const std::string& baseDir, DibImage* out, std::string* why);

}  // namespace zel::svg
