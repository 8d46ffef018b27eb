// One class per interchange format. The dispatch constructs a converter for
// exactly one read or one write and destroys it before returning, so a
// converter may keep the state of that one conversion in members but never
// a reference to the drawing beyond the call.
#pragma once

#include <string>

#include "interchange/import_report.h"
#include "model/drawing.h"

namespace zel {

class Converter {
 public:
  virtual ~Converter() = default;

  // Reads the file at `path` into `drawing`: removes every shape first, then
  // adds what was read (on page 0 unless the format has pages). What was
  // skipped or approximated goes into `report`. False on failure, with the
  // drawing's last-error text set when the reader has something specific to
  // say; shapes read before the failure stay.
  virtual bool Read(const std::string& path, Drawing& drawing, ImportReport& report) = 0;

  // Writes page `page` (already clamped to the drawing's pages) to `path`,
  // a temporary file that the dispatch moves into place only when this
  // returns true. maxWidth and maxHeight are positive only for the metafile
  // writer, which then scales the page to fit them. False when a write
  // failed.
  virtual bool Write(const std::string& path, const Drawing& drawing, int page, int maxWidth,
                     int maxHeight) = 0;

  // The name the written file will finally have (Write sees a temporary
  // one), for writers that put companion files beside it.
  virtual void SetTargetPath(const std::string& path) { (void)path; }
};

}  // namespace zel
