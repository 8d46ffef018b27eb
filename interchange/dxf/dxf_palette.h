// The AutoCAD Color Index palette and the $INSUNITS unit table, shared by the
// DXF reader and writer.
#pragma once

#include "model/color.h"

namespace zel {

// The RGB colour of index 0 ... 255 (0 and anything outside give black).
ColorRef AciColor(int index);

// The index whose palette colour is nearest to c in squared RGB distance,
// the lowest index winning a tie. Index 0 means "by block" in a file, so it
// is never chosen, and index 7 stands for black as well as white (other
// programs show it in the contrast colour of their background).
int NearestAci(ColorRef c);

// Tenths of a millimetre per drawing unit for an $INSUNITS code; false for
// a code the table does not know.
bool UnitFactor(int code, double* factor);

}  // namespace zel
