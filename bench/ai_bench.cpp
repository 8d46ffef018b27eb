// Writing and reading an Illustrator file of 20,000 shapes (paths, curves,
// texts and a picture), and reading a PDF-based file of the corpus.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "interchange/ai/ai_reader.h"
#include "interchange/ai/ai_writer.h"
#include "model/drawing.h"

namespace {

using namespace zel;

constexpr int kShapes = 20000;

// Built on the first call and kept in a static, so every benchmark shares it and the building time
// is never measured. By i % 5 the shapes are 8000 rectangles, 8000 ellipses and 4000 texts.
const Drawing& BigDrawing() {
  static const std::unique_ptr<Drawing> d = [] {
    auto drawing = std::make_unique<Drawing>();
    for (int i = 0; i < kShapes; ++i) {
      // x steps by 4 from -400 with i % 200, and y by 10 from -500 with (i / 200) % 100. For
      // example, i = 201 gives x = -396 and y = -490.
      const float x = float(i % 200) * 4 - 400, y = float(i / 200 % 100) * 10 - 500;
      std::unique_ptr<Shape> s;
      switch (i % 5) {
        case 0:
        case 1:
          s = MakeRectangle({x, x + 30, y, y + 20});
          break;
        case 2:
        case 3:
          s = MakeEllipse({x, x + 25, y, y + 25});
          break;
        default:
          s = std::make_unique<Shape>(KindText);
          s->text()->text = u"Text (" + std::u16string(1, char16_t('a' + i % 26)) + u")";
          s->text()->faceName = u"Liberation Sans";
          s->text()->anchor = {x, y};
          s->text()->size = 40;
          break;
      }
      // Every tenth shape gets its own group number, i / 10 + 1: i = 0 gets 1 and i = 10 gets 2.
      // All other shapes get 0.
      s->groupId = i % 10 == 0 ? i / 10 + 1 : 0;
      s->UpdateBounds();
      drawing->Add(std::move(s));
    }
    // One picture of 200 x 150 is added last, which makes the count kShapes + 1.
    auto picture = std::make_unique<Shape>(KindImage);
    (void)picture->image()->dib.Create24(200, 150);
    picture->image()->placement = {-300, 300, -200, 250};
    picture->UpdateBounds();
    drawing->Add(std::move(picture));
    return drawing;
  }();
  return *d;
}

void BM_WriteAi(benchmark::State& state) {
  const Drawing& d = BigDrawing();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = AiFileText(d, 0, "big.ai");
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = double(bytes);
  // Items per iteration include the picture.
  state.SetItemsProcessed(int64_t(state.iterations()) * (kShapes + 1));
}
BENCHMARK(BM_WriteAi)->Unit(benchmark::kMillisecond);

void BM_ReadAi(benchmark::State& state) {
  const std::string text = AiFileText(BigDrawing(), 0, "big.ai");
  for (auto _ : state) {
    Drawing d;
    ImportReport report;
    // The file read back must give every shape and the picture again; anything else marks the run
    // as failed.
    if (!ReadAiBytes(text, d, report) || d.Count() != kShapes + 1) state.SkipWithError("read failed");
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * (kShapes + 1));
}
BENCHMARK(BM_ReadAi)->Unit(benchmark::kMillisecond);

void BM_ReadPdfBasedAi(benchmark::State& state) {
  // The stream is not checked; if the file cannot be opened, `bytes` is empty.
  std::ifstream in(std::string(ZEL_SOURCE_DIR) + "/tests/data/ai/pdfai_libreoffice_shapes.ai", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (auto _ : state) {
    Drawing d;
    ImportReport report;
    if (!ReadAiBytes(bytes, d, report)) state.SkipWithError("read failed");
  }
}
BENCHMARK(BM_ReadPdfBasedAi)->Unit(benchmark::kMicrosecond);

}  // namespace
