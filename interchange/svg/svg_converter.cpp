/*
 * Reads an SVG file whole, up to a size cap, and hands it to the SVG reader with the file's folder
 * for relative links. Writes one page's SVG text to a file, checking each step.
 */
#include "interchange/svg/svg_converter.h"

#include <cstdio>
#include <memory>

#include "interchange/svg/svg_reader.h"
#include "interchange/svg/svg_writer.h"

namespace zel {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

bool ReadWholeFile(const std::string& path, std::string* out) {
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
  if (!f) return false;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
    // A file beyond the cap fails as a whole instead of being read in part.
    if (out->size() + n > kMaxSvgFileBytes) return false;
    out->append(buf, n);
  }
  return !std::ferror(f.get());
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // "a.svg" gives ".", "/a.svg" gives "/", and "d/a.svg" gives "d".
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool SvgConverter::Read(const std::string& path, Drawing& drawing, ImportReport& report) {
  std::string bytes;
  if (!ReadWholeFile(path, &bytes)) return false;  // the dispatch says "Failed to open file!"
  return ReadSvg(bytes, FolderOf(path), drawing, report);
}

bool SvgConverter::Write(const std::string& path, const Drawing& drawing, int page, int, int) {
  std::string text;
  if (!WriteSvgPage(drawing, page, &text)) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // The file is closed even when writing failed, and a short write, a failed flush or a failed
  // close each make the result false.
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  const bool flushed = std::fflush(f) == 0;
  return (std::fclose(f) == 0) && written && flushed;
}

}  // namespace zel
