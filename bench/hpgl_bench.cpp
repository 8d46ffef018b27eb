// Writing the outlines of 20,000 shapes as a plotter program and reading
// the program back.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "interchange/hpgl/hpgl_reader.h"
#include "interchange/hpgl/hpgl_writer.h"
#include "model/drawing.h"

namespace {

using namespace zel;

constexpr int kShapes = 20000;

// Built on the first call and kept for the program's life, so both benchmarks work on the same
// 20,000 shapes.
const Drawing& Shapes() {
  static const std::unique_ptr<Drawing> d = [] {
    auto drawing = std::make_unique<Drawing>();
    for (int i = 0; i < kShapes; ++i) {
      // 200 shapes per row, 5 apart, so i = 201 lands at x = -495, y = -245; odd indices are
      // ellipses and even ones rectangles.
      const float x = float(i % 200) * 5 - 500, y = float(i / 200) * 5 - 250;
      drawing->Add(i % 2 ? MakeEllipse({x, x + 25, y, y + 25}) : MakeRectangle({x, x + 30, y, y + 20}));
    }
    return drawing;
  }();
  return *d;
}

void BM_WriteProgram(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string program = HpglProgram(Shapes(), 0);
    // Only the last program's size is kept; every run writes the same drawing, so this size gives
    // the byte rate.
    bytes = program.size();
    benchmark::DoNotOptimize(program.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_WriteProgram)->Unit(benchmark::kMillisecond);

void BM_ReadProgram(benchmark::State& state) {
  // The program is made once, outside the timed loop; each iteration reads it into a fresh
  // Drawing.
  const std::string program = HpglProgram(Shapes(), 0);
  for (auto _ : state) {
    Drawing d;
    ImportReport report;
    ReadHpgl(program, d, report);
    benchmark::DoNotOptimize(d.Count());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(program.size()));
}
BENCHMARK(BM_ReadProgram)->Unit(benchmark::kMillisecond);

}  // namespace
