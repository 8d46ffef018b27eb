/*
 * Converts copied shapes to clipboard formats and back. A copy is first moved into a one-page
 * drawing whose page is the shapes' bounds plus a margin, then written as SVG or rendered to PNG.
 * Pasted SVG is read with no folder for linked pictures. A pasted picture becomes one image shape
 * centred on the origin, replacing whatever the target drawing held.
 */
#include "interchange/svg/svg_clipboard.h"

#include <algorithm>
#include <cmath>

#include "interchange/picture/bitmap_export.h"
#include "interchange/picture/picture_decoder.h"
#include "interchange/picture/png_writer.h"
#include "interchange/svg/svg_reader.h"
#include "interchange/svg/svg_writer.h"
#include "model/viewport.h"
#include "render/page_bitmap.h"

namespace zel {

namespace {

constexpr float kMargin = 10.0f;  // mm/10 around copied shapes

// A copy of the shapes on one page just as large as they are, centred.
bool TightCopy(const Drawing& copied, Drawing& tight) {
  // No shapes means neither SVG nor PNG is offered.
  if (copied.Count() == 0) return false;
  tight.CopyFrom(copied);
  const RectF b = tight.Bounds(false);
  // The tests are written negated so that NaN bounds also fail.
  if (!(b.xmax >= b.xmin) || !(b.ymax >= b.ymin)) return false;
  Transform t;
  // Every shape gets the same translation, built from the bounds' centre, and goes to page 0, so
  // the shapes keep their places relative to each other.
  t.Translate((b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2);
  for (int i = 0; i < tight.Count(); ++i) {
    Shape* s = tight.GetShape(i);
    s->pageIndex = 0;
    s->Transform(t);
  }
  tight.SetPageCount(1);
  // Each side is at least 1 before the margin, so a line still gets a page: a 0 by 50 copy gets a
  // 21 by 70 page.
  tight.SetPageSize(std::max(1.0f, b.xmax - b.xmin) + 2 * kMargin, std::max(1.0f, b.ymax - b.ymin) + 2 * kMargin);
  return true;
}

}  // namespace

bool CopiedShapesToSvg(const Drawing& copied, std::string* svg) {
  Drawing tight;
  return TightCopy(copied, tight) && WriteSvgPage(tight, 0, svg);
}

bool CopiedShapesToPng(const Drawing& copied, std::vector<uint8_t>* png) {
  Drawing tight;
  if (!TightCopy(copied, tight)) return false;
  const PageSize page = tight.GetPageSize();
  const float scale = ScreenDeviceScale();
  const int w = std::max(1, int(std::lround(page.width * scale)));
  const int h = std::max(1, int(std::lround(page.height * scale)));
  // The same pixel cap as bitmap export, checked in 64 bits before anything is rendered.
  if (int64_t(w) * h > kMaxExportPixels) return false;
  std::unique_ptr<DibImage> picture = RenderPageToBitmap(tight, w, h, false, 0);
  PictureError error;
  return picture && EncodePng(*picture, png, &error);
}

bool ShapesFromClipboardSvg(std::string_view svg, Drawing& out, ImportReport& report) {
  // Pictures linked by name have no folder to be found in.
  return ReadSvg(svg, "/nonexistent", out, report);
}

bool ShapesFromClipboardPicture(std::span<const uint8_t> bytes, Drawing& out) {
  DibImage picture;
  PictureError error;
  if (!DecodePicture(bytes, &picture, &error)) return out.Fail(error.message);
  const float scale = ScreenDeviceScale();
  // Pixels divided by the screen scale give drawing units. The abs allows a header that stores its
  // height negative.
  const float w = float(picture.header.width) / scale, h = float(std::abs(picture.header.height)) / scale;
  auto shape = std::make_unique<Shape>(KindImage);
  shape->image()->dib = std::move(picture);
  shape->image()->placement = RectF{-w / 2, w / 2, -h / 2, h / 2};
  shape->UpdateBounds();
  // out is cleared only once decoding has succeeded, so a failed paste leaves it as it was.
  out.RemoveAll();
  out.Add(std::move(shape));
  return true;
}

PasteSource ChoosePasteSource(bool ownHasShapes, bool desktopHoldsOurs, bool desktopHasSvg, bool desktopHasPicture) {
  // While the desktop holds the program's own copy, its SVG or picture is ignored in favour of the
  // own clipboard.
  if (!desktopHoldsOurs) {
    if (desktopHasSvg) return PasteSource::kSvg;
    if (desktopHasPicture) return PasteSource::kPicture;
  }
  return ownHasShapes ? PasteSource::kOwn : PasteSource::kNothing;
}

}  // namespace zel
