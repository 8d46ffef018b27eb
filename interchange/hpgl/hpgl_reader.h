// Reading plotter files: HP-GL and HP-GL/2 as real programs write them,
// also inside PCL and PJL wrappers.
#pragma once

#include <string_view>

#include "interchange/import_report.h"
#include "model/drawing.h"

namespace zel {

// Adds the shapes that the file's pen moves draw to `drawing` (on page 0),
// centred on the origin. Text labels are skipped and counted in `report`
// together with every instruction that is not understood. Malformed input
// never fails: unreadable parts are passed over. False only for empty data.
bool ReadHpgl(std::string_view data, Drawing& drawing, ImportReport& report);

}  // namespace zel
