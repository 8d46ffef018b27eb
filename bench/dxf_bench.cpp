// Importing a DXF file of 100,000 entities (made by ezdxf, see
// dxf_bench_gen.py), side by side with ezdxf reading the same file and with
// dxflib parsing it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "interchange/file_dispatch.h"
#include "model/drawing.h"

#ifdef ZEL_HAVE_DXFLIB
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#endif

namespace {

constexpr int kEntities = 100000;

// Made once per machine and kept in the temporary folder.
const std::string& BenchFile() {
  // Runs once per process. The file name holds the entity count, so a different kEntities makes
  // and uses a different file.
  static const std::string path = [] {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("zel_dxf_bench_" + std::to_string(kEntities) + ".dxf");
    if (!std::filesystem::exists(file)) {
      // The generator writes to ".part", and mv renames it only after success (&&). A stopped
      // generation therefore leaves no partial file under the final name, which the exists() check
      // above would later accept.
      const std::string command = "/usr/bin/python3 '" + std::string(ZEL_SOURCE_DIR) + "/bench/dxf_bench_gen.py' " +
                                  std::to_string(kEntities) + " '" + file.string() + ".part' && mv '" +
                                  file.string() + ".part' '" + file.string() + "'";
      // The path is returned even on failure; the benchmarks then report their own errors.
      if (std::system(command.c_str()) != 0) std::fprintf(stderr, "ezdxf could not make %s\n", file.c_str());
    }
    return file.string();
  }();
  return path;
}

void BM_ZelImport(benchmark::State& state) {
  const std::string& file = BenchFile();
  int shapes = 0;
  for (auto _ : state) {
    zel::Drawing d;
    zel::ImportReport report;
    // The counter shows the shape count of the last iteration.
    if (!zel::ImportFile(d, file, &report)) state.SkipWithError("import failed");
    shapes = d.Count();
    benchmark::DoNotOptimize(shapes);
  }
  state.counters["shapes"] = shapes;
}
BENCHMARK(BM_ZelImport)->Unit(benchmark::kMillisecond)->Iterations(3);

// ezdxf's own clock around readfile, so the interpreter's start is not counted.
void BM_EzdxfRead(benchmark::State& state) {
  // Python prints the seconds spent in readfile alone, and fscanf reads them back.
  const std::string command = "/usr/bin/python3 -c \"import sys, time, ezdxf; t = time.perf_counter(); "
                              "ezdxf.readfile(sys.argv[1]); print(time.perf_counter() - t)\" '" +
                              BenchFile() + "'";
  for (auto _ : state) {
    std::FILE* p = ::popen(command.c_str(), "r");
    double seconds = -1.0;
    // When popen fails or no number is printed, the iteration is marked as skipped and seconds
    // stays at -1.
    if (!p || std::fscanf(p, "%lf", &seconds) != 1) state.SkipWithError("ezdxf not available");
    if (p) ::pclose(p);
    // With UseManualTime this value, not the wall clock, is the iteration's time.
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_EzdxfRead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

#ifdef ZEL_HAVE_DXFLIB
// Counts these six entity kinds; any other entity falls to the adapter's own default handlers.
struct Counter : DL_CreationAdapter {
  long entities = 0;
  void addLine(const DL_LineData&) override { ++entities; }
  void addCircle(const DL_CircleData&) override { ++entities; }
  void addArc(const DL_ArcData&) override { ++entities; }
  void addPolyline(const DL_PolylineData&) override { ++entities; }
  void addText(const DL_TextData&) override { ++entities; }
  void addSpline(const DL_SplineData&) override { ++entities; }
};

// The count from the last iteration is reported, for comparison with the shape count of
// BM_ZelImport.
void BM_DxflibRead(benchmark::State& state) {
  const std::string& file = BenchFile();
  long entities = 0;
  for (auto _ : state) {
    Counter c;
    DL_Dxf dxf;
    if (!dxf.in(file, &c)) state.SkipWithError("dxflib failed");
    entities = c.entities;
  }
  state.counters["entities"] = double(entities);
}
BENCHMARK(BM_DxflibRead)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace
