// Editing and undo on large drawings: select all + move + undo + redo of
// 100,000 shapes; delete + undo of 50,000 shapes out of 100,000.
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "model/drawing.h"
#include "model/edit_ops.h"
#include "model/drawing_editor.h"

namespace zel {
namespace {

// Shape count for both benchmarks; BM_DeleteUndo50k also checks that d.Count() comes back to it
// after each undo.
constexpr int kShapes = 100000;

// A grid of small rectangles and ellipses, every tenth one grouped with its
// neighbour.
void Fill(Drawing& d, int n) {
  for (int i = 0; i < n; ++i) {
    // Shapes sit 3 units apart in rows of 300, so i = 301 lands at x = -447, y = -497; with
    // 100,000 shapes the rows run up to i / 300 = 333, so y reaches 499.
    const float x = static_cast<float>(i % 300) * 3.0f - 450.0f;
    const float y = static_cast<float>(i / 300) * 3.0f - 500.0f;
    const RectF box{x, x + 2.5f, y, y + 2.5f};
    auto s = (i % 2) ? MakeEllipse(box) : MakeRectangle(box);
    s->fillColor = static_cast<ColorRef>(i);
    // Only indices ending in 0 or 1 are grouped, in pairs that share i / 10 + 1, so group ids
    // start at 1 and all other shapes get 0; shapes 20 and 21 both get 3.
    s->groupId = (i % 10 < 2) ? i / 10 + 1 : 0;
    d.Add(std::move(s));
  }
}

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

void BM_SelectAllMoveUndoRedo(benchmark::State& state) {
  Drawing d;
  Fill(d, kShapes);
  Selection sel;
  int page = 0;
  DrawingEditor history;
  // The editor is handed pointers to d, sel and page; these are declared before it, so they are
  // destroyed after it.
  history.Attach(&d, &sel, &page);
  double selectMs = 0, moveMs = 0, undoMs = 0, redoMs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    // The selection is rebuilt on each iteration and timed apart from the move.
    sel = SelectAll(d, page);
    selectMs += Ms(t0);

    t0 = Clock::now();
    Transform move;
    move.Translate(-12.0f, -7.5f);
    history.TransformSelection(move);
    moveMs += Ms(t0);

    t0 = Clock::now();
    if (!history.Undo()) state.SkipWithError("undo failed");
    undoMs += Ms(t0);

    t0 = Clock::now();
    if (!history.Redo()) state.SkipWithError("redo failed");
    redoMs += Ms(t0);
  }
  // kAvgIterations divides each summed time by the iteration count, so the counters are
  // per-iteration averages.
  const auto avg = benchmark::Counter::kAvgIterations;
  state.counters["select_ms"] = benchmark::Counter(selectMs, avg);
  state.counters["move_ms"] = benchmark::Counter(moveMs, avg);
  state.counters["undo_ms"] = benchmark::Counter(undoMs, avg);
  state.counters["redo_ms"] = benchmark::Counter(redoMs, avg);
  state.counters["undo_bytes"] = static_cast<double>(history.UndoBytes());
}
BENCHMARK(BM_SelectAllMoveUndoRedo)->Unit(benchmark::kMillisecond);

void BM_DeleteUndo50k(benchmark::State& state) {
  Drawing d;
  Fill(d, kShapes);
  Selection sel;
  int page = 0;
  DrawingEditor history;
  history.Attach(&d, &sel, &page);
  Selection every;  // every other shape: 50,000 runs of one
  // Odd indices from 99,999 down to 1, in descending order: 50,000 entries.
  for (int i = kShapes - 1; i >= 0; i -= 2) every.push_back(i);
  double deleteMs = 0, undoMs = 0;
  size_t recordBytes = 0;
  for (auto _ : state) {
    // Refilled on each iteration so that every delete starts from the same 50,000 indices.
    sel = every;
    auto t0 = Clock::now();
    history.DeleteSelection();
    deleteMs += Ms(t0);
    // Read after the delete and before the undo, so it reports the history while it holds the
    // delete.
    recordBytes = history.UndoBytes();

    t0 = Clock::now();
    // Undo must also bring the count back to all 100,000 shapes, or the run is marked failed.
    if (!history.Undo() || d.Count() != kShapes) state.SkipWithError("undo failed");
    undoMs += Ms(t0);
  }
  const auto avg = benchmark::Counter::kAvgIterations;
  state.counters["delete_ms"] = benchmark::Counter(deleteMs, avg);
  state.counters["undo_ms"] = benchmark::Counter(undoMs, avg);
  state.counters["record_bytes"] = static_cast<double>(recordBytes);
}
BENCHMARK(BM_DeleteUndo50k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel
