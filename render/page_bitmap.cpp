#include "render/page_bitmap.h"

#include "model/viewport.h"
#include "render/shape_renderer.h"
#include "render/smooth_renderer.h"
#include "render/surface.h"

namespace zel {

std::unique_ptr<DibImage> RenderPageThrough(const Drawing& drawing, int width, int height, bool antialias, int page,
                                            const Viewport& vp, const IntRect& clip) {
  if (page < 0 || page >= drawing.PageCount()) return nullptr;
  std::unique_ptr<DibImage> section = CreateSection24(width, height);
  if (!section) return nullptr;
  Surface dc(section.get());
  dc.FillRect(IntRect{0, 0, width, height}, 0xFFFFFF);
  if (antialias) {
    RenderPageSmooth(drawing, dc, vp, clip, page);
  } else {
    RenderPage(drawing, dc, vp, clip, page);
  }
  return section;
}

std::unique_ptr<DibImage> RenderPageToBitmap(const Drawing& drawing, int width, int height, bool antialias,
                                             int page) {
  // The content never touches the edge of the picture. Outlines cover the
  // pixel their last coordinate falls in, so the fitted area ends one pixel
  // short of the last row and column: white on all four sides.
  const IntRect target{1, 1, width - 2, height - 2};
  Viewport vp;
  if (page >= 0 && page < drawing.PageCount()) {
    const RectF bounds = drawing.PageBounds(page);
    vp.fitRect(bounds.xmin, bounds.ymin, bounds.xmax, bounds.ymax, target);
  }
  return RenderPageThrough(drawing, width, height, antialias, page, vp, target);
}

}  // namespace zel
