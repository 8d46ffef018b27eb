#include "render/page_bands.h"

#include <algorithm>
#include <cstdint>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "render/shape_renderer.h"
#include "render/smooth_renderer.h"

namespace zel {

namespace {

// Below these a second thread costs more than it saves.
constexpr int kMinShapes = 100;
constexpr int kMinRows = 200;

// FreeType faces and glyph caches are shared by every surface and not
// thread-safe: text shapes of all bands are drawn one at a time.
std::mutex& TextLock() {
  static std::mutex m;
  return m;
}

// Whether the shape can put pixels in rows [top, bottom). Only paths are
// cut by rows: an outline reaches at most its pen width (in pixels, never
// more than the stored width) past the bounds. Text and pictures are always
// drawn; the band's clip keeps their pixels in.
bool MayReachRows(const Shape& shape, const Viewport& vp, int top, int bottom) {
  const PathContent* path = shape.path();
  if (!path) return true;
  int64_t y0 = vp.toScreenY(shape.bounds.ymin), y1 = vp.toScreenY(shape.bounds.ymax);
  if (y0 > y1) std::swap(y0, y1);
  const int64_t margin = int64_t(std::max(path->lineWidth, int32_t(0))) + 2;
  return y1 + margin >= top && y0 - margin < bottom;
}

template <class Renderer>
void DrawBand(const Drawing& drawing, const Surface& dc, const Viewport& vp, const IntRect& clip, int page,
              int top, int bottom) {
  Surface band(dc);  // same bitmap, pen, brush and modes; its own clip
  IntRect rows = dc.clip();
  rows.top = top;
  rows.bottom = bottom;
  band.SetClipRect(rows);
  Renderer renderer(band, vp);
  for (int i = 0; i < drawing.Count(); ++i) {
    const Shape* shape = drawing.GetShape(i);
    if (!shape || shape->pageIndex != page || !MayReachRows(*shape, vp, top, bottom)) continue;
    if (shape->text()) {
      std::lock_guard<std::mutex> hold(TextLock());
      renderer.DrawShape(*shape, clip);
    } else {
      renderer.DrawShape(*shape, clip);
    }
  }
}

template <class Renderer>
void DrawInBands(const Drawing& drawing, Surface& dc, const Viewport& vp, const IntRect& clip, int page, int bands) {
  const int top = dc.clip().top, bottom = dc.clip().bottom;
  bands = std::clamp(bands, 1, std::max(1, bottom - top));
  if (bands == 1) {
    Renderer renderer(dc, vp);
    DrawPageShapes(renderer, drawing, clip, page);
    return;
  }
  auto edge = [&](int k) { return top + int(int64_t(bottom - top) * k / bands); };
  std::vector<std::future<void>> others;
  for (int k = 1; k < bands; ++k) {
    others.push_back(std::async(std::launch::async, [&, k] {
      DrawBand<Renderer>(drawing, dc, vp, clip, page, edge(k), edge(k + 1));
    }));
  }
  DrawBand<Renderer>(drawing, dc, vp, clip, page, edge(0), edge(1));
  for (std::future<void>& f : others) f.get();  // rethrows a band's failure
}

}  // namespace

int BandsWorthDrawing(const Drawing& drawing, const Surface& dc, int page) {
  if (dc.clip().bottom - dc.clip().top <= kMinRows || std::thread::hardware_concurrency() < 2) return 1;
  int shapes = 0;
  for (int i = 0; i < drawing.Count() && shapes <= kMinShapes; ++i) {
    const Shape* shape = drawing.GetShape(i);
    if (shape && shape->pageIndex == page) ++shapes;
  }
  return shapes > kMinShapes ? 2 : 1;
}

void RenderPageInBands(const Drawing& drawing, Surface& dc, const Viewport& vp, const IntRect& clip, int page,
                       bool smooth, int bands) {
  if (page < 0 || page >= drawing.PageCount() || !dc.bitmap()) return;
  if (smooth) {
    DrawInBands<SmoothShapeRenderer>(drawing, dc, vp, clip, page, bands);
  } else {
    DrawInBands<ShapeRenderer>(drawing, dc, vp, clip, page, bands);
  }
}

}  // namespace zel
