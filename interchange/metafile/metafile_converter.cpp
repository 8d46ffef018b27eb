/*
 * Reads a metafile whole into memory and passes it to the enhanced or the plain Windows reader,
 * chosen by LooksLikeEmf on the content rather than by the file name. Writing always goes through
 * the enhanced metafile writer.
 */
#include "interchange/metafile/metafile_converter.h"

#include <fstream>
#include <iterator>

#include "interchange/metafile/emf_writer.h"
#include "interchange/metafile/metafile_readers.h"

namespace zel {

namespace {

// Metafiles larger than this are not drawings a user would open.
constexpr std::streamoff kMaxMetafileBytes = std::streamoff(512) * 1024 * 1024;

// Finds the size by seeking to the end. A failed tellg (negative) and files over the 512 MiB cap
// both give false. True only when every byte was read.
bool ReadWholeFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxMetafileBytes) return false;
  in.seekg(0, std::ios::beg);
  out->resize(size_t(size));
  in.read(out->data(), size);
  return in.gcount() == size;
}

}  // namespace

bool MetafileConverter::Read(const std::string& path, Drawing& drawing, ImportReport& report) {
  // The drawing is emptied first, so a file that cannot be read leaves it empty.
  drawing.RemoveAll();
  std::string file;
  if (!ReadWholeFile(path, &file)) return false;
  if (metafile::LooksLikeEmf(file)) return metafile::ReadEmf(file, drawing, report);
  return metafile::ReadWmf(file, drawing, report);
}

bool MetafileConverter::Write(const std::string& path, const Drawing& drawing, int page, int maxWidth,
                              int maxHeight) {
  return metafile::WriteEmf(path, drawing, page, maxWidth, maxHeight);
}

}  // namespace zel
