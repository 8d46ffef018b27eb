// What both metafile fuzz targets check after a read: a failed read says
// why, and every shape that was read is complete, finite and drawable.
#pragma once

#include <cmath>
#include <cstdlib>

#include "model/drawing.h"
#include "model/shape.h"

namespace zel::fuzz {

inline bool Finite(const RectF& r) {
  return std::isfinite(r.xmin) && std::isfinite(r.xmax) && std::isfinite(r.ymin) && std::isfinite(r.ymax);
}

inline void CheckImport(bool ok, const Drawing& d) {
  if (!ok && d.LastError().empty()) std::abort();
  if (!d.IsFinite()) std::abort();
  for (int i = 0; i < d.Count(); ++i) {
    const Shape* s = d.GetShape(i);
    if (!s || !s->content || !Finite(s->bounds)) std::abort();
    if (const PathContent* p = s->path()) {
      for (const SubPath& sp : p->subPaths) {
        if (sp.size() < 2) std::abort();
      }
      if (p->lineWidth < 0 || p->lineWidth > 10) std::abort();
    }
    if (const ImageContent* img = s->image()) {
      const DibImage& dib = img->dib;
      if (dib.header.bitCount != 24 || dib.header.height <= 0 || !dib.IsDrawable()) std::abort();
      if (dib.header.width > 220 || dib.header.height > 220) std::abort();
    }
    if (const TextContent* t = s->text()) {
      if (t->text.empty() || !(t->size > 0) || t->faceName.empty()) std::abort();
    }
  }
}

}  // namespace zel::fuzz
