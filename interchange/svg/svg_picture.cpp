/*
 * Reads the pictures an SVG <image> refers to, plus base64 in both directions. LoadHrefPicture
 * splits a data URI into its header and payload, decodes base64 or percent escapes into bytes and
 * hands them to DecodePicture. Any other reference is taken as a local file name, joined to
 * baseDir when relative, checked to be a regular file and loaded with LoadPictureFile. Every
 * failure writes a short reason into *why.
 */
#include "interchange/svg/svg_picture.h"

#include <sys/stat.h>

#include "interchange/picture/picture_decoder.h"
#include "interchange/svg/svg_grammar.h"

namespace zel::svg {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  // '-' and '_', the URL-safe forms of 62 and 63, are accepted alongside '+' and '/'.
  if (c == '+' || c == '-') return 62;
  if (c == '/' || c == '_') return 63;
  return -1;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%41" escapes of a URI, for file names and non-base64 data.
std::string PercentDecoded(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      out += char(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool Decode(std::span<const uint8_t> bytes, DibImage* out, std::string* why) {
  PictureError error;
  if (DecodePicture(bytes, out, &error)) return true;
  *why = error.detail.empty() ? "picture not readable" : "picture not readable: " + error.detail;
  return false;
}

}  // namespace

std::string Base64Encode(std::span<const uint8_t> data) {
  std::string out;
  // Every started group of three bytes gives four characters.
  out.reserve((data.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= data.size(); i += 3) {
    const uint32_t v = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  if (i < data.size()) {
    uint32_t v = uint32_t(data[i]) << 16;
    if (i + 1 < data.size()) v |= uint32_t(data[i + 1]) << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    // One leftover byte gives two characters and "=="; two leftover bytes give three characters
    // and "=".
    out += i + 1 < data.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

bool Base64Decode(std::string_view text, std::vector<uint8_t>* out) {
  out->clear();
  out->reserve(text.size() / 4 * 3);
  uint32_t acc = 0;
  int bits = 0;
  int padding = 0;
  for (char c : text) {
    // Spaces and line breaks are skipped anywhere in the text.
    if (IsSvgSpace(c)) continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    const int v = Base64Value(c);
    // Any symbol after a '=' fails.
    if (v < 0 || padding > 0) return false;
    // Only the low bits are read below, so the bits shifted out of the 32-bit value are never
    // needed.
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    // Each 8 collected bits give one byte: four symbols are 24 bits and three bytes.
    if (bits >= 8) {
      bits -= 8;
      out->push_back(uint8_t((acc >> bits) & 0xFF));
    }
  }
  // More than two '=' fails, as does a single leftover symbol, whose 6 bits cannot make a byte.
  return padding <= 2 && bits < 6;
}

bool LoadHrefPicture(std::string_view href, const std::string& baseDir, DibImage* out, std::string* why) {
  href = Trim(href);
  if (href.substr(0, 5) == "data:") {
    const size_t comma = href.find(',');
    if (comma == std::string_view::npos) {
      *why = "picture data URI without data";
      return false;
    }
    const std::string_view meta = href.substr(5, comma - 5);
    const std::string_view payload = href.substr(comma + 1);
    std::vector<uint8_t> bytes;
    // ";base64" must end the header, as in "image/png;base64"; any other header means
    // percent-escaped bytes.
    if (meta.size() >= 7 && meta.substr(meta.size() - 7) == ";base64") {
      if (!Base64Decode(payload, &bytes)) {
        *why = "picture data is not valid base64";
        return false;
      }
    } else {
      const std::string raw = PercentDecoded(payload);
      bytes.assign(raw.begin(), raw.end());
    }
    return Decode(bytes, out, why);
  }
  if (href.find("://") != std::string_view::npos && href.substr(0, 7) != "file://") {
    *why = "linked picture on the network not loaded";
    return false;
  }
  std::string name = PercentDecoded(href.substr(0, 7) == "file://" ? href.substr(7) : href);
  if (name.empty()) {
    *why = "picture without a reference";
    return false;
  }
  if (name[0] != '/') name = baseDir + "/" + name;
  // Only plain files: a name that leads to a device or a pipe could block
  // the reader or never end.
  struct stat info;
  if (::stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    *why = "linked picture not found or not readable";
    return false;
  }
  PictureError error;
  // The detail in error is not passed on; the report gets the same reason as for a missing file.
  if (!LoadPictureFile(name, out, &error)) {
    *why = "linked picture not found or not readable";
    return false;
  }
  return true;
}

}  // namespace zel::svg
