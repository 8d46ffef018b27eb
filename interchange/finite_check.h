// The one check every writer makes before it writes: a drawing holding an
// infinite or undefined number is refused whole, never written with the
// number clamped, dropped or spelled "nan".
#pragma once

#include "model/drawing.h"

namespace zel {

// True when the drawing holds finite numbers only; otherwise false with the
// drawing's last-error text naming the first shape (or the page size).
[[nodiscard]] bool CheckFiniteForWriting(Drawing& drawing);

}  // namespace zel
