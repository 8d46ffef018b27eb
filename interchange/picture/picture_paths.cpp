#include "interchange/picture/picture_paths.h"

namespace zel {

std::string ReplaceExtension(std::string_view path, std::string_view ext) {
  // Only a dot in the file's own name counts: "a.d/picbmp" must not become
  // "a.bmp", another file in another folder.
  const size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot != std::string_view::npos && slash != std::string_view::npos && dot < slash) dot = std::string_view::npos;
  std::string out(dot == std::string_view::npos ? path : path.substr(0, dot));
  out += '.';
  out += ext;
  return out;
}

}  // namespace zel
