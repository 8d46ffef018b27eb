/*
 * Connects the DXF reader and writer to the converter interface: each read builds its own
 * DxfReader, and a write passes the target name set beforehand, or the temporary path when none
 * was set, for naming companion pictures.
 */
#include "interchange/dxf/dxf_converter.h"

#include "interchange/dxf/dxf_reader_p.h"
#include "interchange/dxf/dxf_writer.h"

namespace zel {

bool DxfConverter::Read(const std::string& path, Drawing& drawing, ImportReport& report) {
  return DxfReader(drawing, report, path).Read();
}

bool DxfConverter::Write(const std::string& path, const Drawing& drawing, int page, int, int) {
  return WriteDxf(path, target_.empty() ? path : target_, drawing, page);
}

bool ReadDxfText(std::string text, const std::string& path, Drawing& drawing, ImportReport& report) {
  return DxfReader(drawing, report, path).ReadText(std::move(text));
}

}  // namespace zel
