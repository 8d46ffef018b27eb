/*
 * Connects plotter files to the converter interface: Read clears the drawing, loads the whole file
 * into one string and parses it with ReadHpgl, while Write builds one page's program text with
 * HpglProgram and writes it in one go.
 */
#include "interchange/hpgl/hpgl_converter.h"

#include <cstdio>
#include <string>

#include "interchange/hpgl/hpgl_reader.h"
#include "interchange/hpgl/hpgl_writer.h"

namespace zel {

namespace {

// Plotter files beyond this size are not drawings anyone plots.
constexpr long kMaxFileSize = 256L * 1024 * 1024;

bool ReadWholeFile(const std::string& path, std::string* out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  // A failed seek, an ftell of -1 or a size over the limit all fail before anything is allocated.
  ok = ok && size >= 0 && size <= kMaxFileSize && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    out->resize(static_cast<size_t>(size));
    ok = std::fread(out->data(), 1, out->size(), f) == out->size();
  }
  std::fclose(f);
  return ok;
}

}  // namespace

bool HpglConverter::Read(const std::string& path, Drawing& drawing, ImportReport& report) {
  drawing.RemoveAll();
  std::string data;
  if (!ReadWholeFile(path, &data)) return false;
  return ReadHpgl(data, drawing, report);
}

bool HpglConverter::Write(const std::string& path, const Drawing& drawing, int page, int, int) {
  const std::string program = HpglProgram(drawing, page);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(program.data(), 1, program.size(), f) == program.size();
  // Flush and close run even after a failed write, so the file is always closed; an error from
  // either also makes the write fail.
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace zel
