// Writes the templates shipped with the program (installed to
// share/zel/templates and copied into a user's templates folder on the
// first start).
//
//   make_templates --out DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "docformat/pdf_writer.h"
#include "model/drawing.h"
#include "model/shape.h"

namespace {

using zel::Drawing;
using zel::RectF;

constexpr float kW = 1480.0f, kH = 2100.0f;  // the default page, mm/10

void Box(Drawing& d, float x0, float y0, float x1, float y1, zel::ColorRef fill, bool filled) {
  auto s = zel::MakeRectangle(RectF{x0, x1, y0, y1});
  s->fillColor = fill;
  if (!filled) s->path()->brushStyle = zel::kBrushNull;
  s->UpdateBounds();
  d.Add(std::move(s));
}

// A border 10 mm in from the edges with a title block in the lower right.
void TitleBlock(Drawing& d) {
  const float m = 100.0f;
  Box(d, -kW / 2 + m, -kH / 2 + m, kW / 2 - m, kH / 2 - m, 0xFFFFFF, false);
  Box(d, kW / 2 - m - 700, kH / 2 - m - 250, kW / 2 - m, kH / 2 - m, 0xF2F2F2, true);
  Box(d, kW / 2 - m - 700, kH / 2 - m - 250, kW / 2 - m, kH / 2 - m - 150, 0xF2F2F2, false);
}

// Six frames of a storyboard, two across and three down.
void Storyboard(Drawing& d) {
  const float fw = 560.0f, fh = 420.0f, gapX = 120.0f, gapY = 200.0f;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 2; ++col) {
      const float x = -fw - gapX / 2 + float(col) * (fw + gapX);
      const float y = -kH / 2 + 220.0f + float(row) * (fh + gapY);
      Box(d, x, y, x + fw, y + fh, 0xFFFFFF, false);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--out") {
    std::fprintf(stderr, "usage: make_templates --out DIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  struct Template {
    const char* name;
    void (*make)(Drawing&);
  };
  int failures = 0;
  for (const Template& t : {Template{"Title Block.tpl", TitleBlock}, Template{"Storyboard.tpl", Storyboard}}) {
    Drawing d;
    d.SetPageSize(kW, kH);
    t.make(d);
    zel::PdfWriteOptions options;
    options.deterministic = true;
    if (!zel::SavePdf((out / t.name).string(), d, options)) {
      std::fprintf(stderr, "%s: cannot be written\n", (out / t.name).c_str());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
