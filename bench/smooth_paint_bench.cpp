// Repainting the window after a drag, with "Smooth display" on (argument 1)
// and off (0): a 1024 x 768 view of a page of 10,000 rectangles and ellipses
// (the stylus tools' benchmark page). Each iteration drags one shape a few
// pixels with the selection tool, untimed, then times the paint that
// follows: the page rendered into the off-screen bitmap, copied to the
// window surface and presented.
#include <memory>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "model/shape.h"
#include "tests/view/fake_view_host.h"
#include "view/command_ids.h"
#include "view/setting_names.h"

namespace zel {
namespace {

void BM_RepaintAfterDrag(benchmark::State& state) {
  testing::MemorySettings store;
  store.dwords[std::string(setting::kSmoothDisplay)] = uint32_t(state.range(0));
  testing::FakeViewHost host;
  host.client = {0, 0, 1024, 768};
  testing::FakeDocument doc;
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(-525.0f, 250.0f), y(-740.0f, 700.0f), size(5.0f, 40.0f);
  for (int i = 0; i < 10000; ++i) {
    const float x0 = x(random), y0 = y(random);
    auto s = (i % 2) ? MakeEllipse({x0, x0 + size(random), y0, y0 + size(random)})
                     : MakeRectangle({x0, x0 + size(random), y0, y0 + size(random)});
    s->setSelected(false);
    doc.drawing().Add(std::move(s));
  }
  int32_t unit = 0;
  CZelView view(host, store, unit);
  host.OpenView(view, doc);
  view.FitPageCommand();
  view.OnPaint();
  view.OnCommand(cmd::kToolSelect);
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Select the shape on top by a tap on its centre, then drag it.
    const Shape& target = *doc.drawing().GetShape(doc.drawing().Count() - 1);
    const IntPoint c = view.viewport().toScreen(
        PointF{(target.bounds.xmin + target.bounds.xmax) / 2, (target.bounds.ymin + target.bounds.ymax) / 2});
    const int dx = (step++ % 2) ? -6 : 6;
    view.OnStylusDown(0, c);
    view.OnStylusUp(0, c);
    view.OnStylusDown(0, c);
    view.OnStylusMove(0, {c.x + dx / 2, c.y});
    view.OnStylusMove(0, {c.x + dx, c.y});
    view.OnStylusUp(0, {c.x + dx, c.y});
    state.ResumeTiming();
    view.OnPaint();
    benchmark::DoNotOptimize(host.screen.bits.data());
  }
  state.counters["shapes"] = double(doc.drawing().Count());
}
BENCHMARK(BM_RepaintAfterDrag)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
// The page is drawn in bands on more than one thread: wall time is what the
// user waits, the CPU time of the whole process the work done.
BENCHMARK(BM_RepaintAfterDrag)
    ->Name("BM_RepaintAfterDrag/wall")
    ->Arg(1)
    ->Arg(0)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel
