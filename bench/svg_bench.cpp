// SVG import and export.
//
// Import of the corpus's big drawing (1500 shapes) beside the peer renderer
// rsvg-convert reading and drawing the same file (a process per run, so its
// figure includes start-up), and our import plus a page picture at the same
// size; export of a page of 10,000 shapes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "interchange/svg/svg_reader.h"
#include "interchange/svg/svg_writer.h"
#include "model/drawing.h"
#include "render/page_bitmap.h"

namespace {

std::string BigSvgPath() { return ZEL_TEST_DATA "/svg-sources/big.svg"; }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_SvgImportBig(benchmark::State& state) {
  const std::string bytes = ReadAll(BigSvgPath());
  for (auto _ : state) {
    zel::Drawing d;
    zel::ImportReport report;
    if (!zel::ReadSvg(bytes, ".", d, report)) state.SkipWithError("import failed");
    benchmark::DoNotOptimize(d.Count());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_SvgImportBig)->Unit(benchmark::kMillisecond);

// 400 x 400 mm at 96 dpi: 1512 x 1512 pixels, for both.
constexpr int kPixels = 1512;

void BM_SvgImportAndDrawBig(benchmark::State& state) {
  const std::string bytes = ReadAll(BigSvgPath());
  for (auto _ : state) {
    zel::Drawing d;
    zel::ImportReport report;
    if (!zel::ReadSvg(bytes, ".", d, report)) state.SkipWithError("import failed");
    auto picture = zel::RenderPageToBitmap(d, kPixels, kPixels, false, 0);
    benchmark::DoNotOptimize(picture.get());
  }
}
BENCHMARK(BM_SvgImportAndDrawBig)->Unit(benchmark::kMillisecond);

void BM_RsvgConvertDrawsBig(benchmark::State& state) {
  const std::string command = "rsvg-convert -w " + std::to_string(kPixels) + " -h " + std::to_string(kPixels) +
                              " '" + BigSvgPath() + "' 2>/dev/null";
  for (auto _ : state) {
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) {
      state.SkipWithError("rsvg-convert cannot run");
      break;
    }
    char buf[65536];  // the PNG it writes to its standard output
    while (std::fread(buf, 1, sizeof buf, p) > 0) {
    }
    if (::pclose(p) != 0) {
      state.SkipWithError("rsvg-convert failed (sh tools/install-deps.sh installs it)");
      break;
    }
  }
}
BENCHMARK(BM_RsvgConvertDrawsBig)->Unit(benchmark::kMillisecond);

// A page of 10,000 shapes: rectangles, ellipses, curves and texts in turn.
void FillPage(zel::Drawing& d) {
  d.SetPageSize(4000, 4000);
  for (int i = 0; i < 10000; ++i) {
    const float x = float((i % 100) * 38 - 1900), y = float((i / 100) * 38 - 1900);
    std::unique_ptr<zel::Shape> s;
    switch (i % 4) {
      case 0:
        s = zel::MakeRectangle({x, x + 30, y, y + 20});
        break;
      case 1:
        s = zel::MakeEllipse({x, x + 30, y, y + 30});
        break;
      case 2: {
        s = std::make_unique<zel::Shape>(zel::KindPath);
        s->path()->subPaths.push_back({zel::PathNode{{x, y}, {x, y}, {x + 10, y - 10}},
                                       zel::PathNode{{x + 20, y + 30}, {x + 30, y}, {x + 30, y}}});
        s->path()->brushStyle = zel::kBrushNull;
        break;
      }
      default:
        s = std::make_unique<zel::Shape>(zel::KindText);
        s->text()->text = u"Label " + std::u16string(1, char16_t(u'A' + i % 26));
        s->text()->faceName = u"DejaVu Sans";
        s->text()->size = 10;
        s->text()->anchor = {x, y};
        break;
    }
    s->fillColor = zel::MakeColor(i % 256, (i / 7) % 256, 128);
    s->groupId = (i / 10) % 3 == 0 ? i / 10 + 1 : 0;
    s->UpdateBounds();
    d.Add(std::move(s));
  }
}

void BM_SvgExportTenThousandShapes(benchmark::State& state) {
  zel::Drawing d;
  FillPage(d);
  size_t bytes = 0;
  for (auto _ : state) {
    std::string svg;
    if (!zel::WriteSvgPage(d, 0, &svg)) state.SkipWithError("export failed");
    bytes = svg.size();
    benchmark::DoNotOptimize(svg.data());
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_SvgExportTenThousandShapes)->Unit(benchmark::kMillisecond);

}  // namespace
