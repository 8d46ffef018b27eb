// Import of the corpus's largest enhanced metafile (Inkscape, 23,261
// records, 1500 path brackets), side by side with emf2svg converting the
// same file to SVG; and the export of what was read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "interchange/file_dispatch.h"
#include "interchange/metafile/emf_writer.h"
#include "interchange/metafile/metafile_readers.h"
#include "model/drawing.h"

namespace {

const std::string kBigEmf = std::string(ZEL_SOURCE_DIR) + "/tests/data/emf/inkscape_big_timing.emf";

std::string Bytes() {
  std::ifstream in(kBigEmf, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Through the program's own entry: reading the file and everything after.
void BM_ImportBigEmf(benchmark::State& state) {
  int shapes = 0;
  for (auto _ : state) {
    zel::Drawing d;
    if (!zel::ImportFile(d, kBigEmf)) state.SkipWithError("import failed");
    shapes = d.Count();
    benchmark::DoNotOptimize(shapes);
  }
  state.counters["shapes"] = shapes;
}
BENCHMARK(BM_ImportBigEmf)->Unit(benchmark::kMillisecond)->UseRealTime();

// The record loop alone, from bytes in memory.
void BM_ReadBigEmfFromMemory(benchmark::State& state) {
  const std::string bytes = Bytes();
  for (auto _ : state) {
    zel::Drawing d;
    zel::ImportReport report;
    if (!zel::metafile::ReadEmf(bytes, d, report)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(d.Count());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ReadBigEmfFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// emf2svg (Debian emf2svg) converting the same file, process start included.
void BM_Emf2svgConvertsBigEmf(benchmark::State& state) {
  const std::string out = (std::filesystem::temp_directory_path() / "zel-bench-big.svg").string();
  const std::string command = "emf2svg-conv -i '" + kBigEmf + "' -o '" + out + "' >/dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("emf2svg-conv failed or is missing (apt-get install emf2svg)");
      break;
    }
  }
  std::remove(out.c_str());
}
BENCHMARK(BM_Emf2svgConvertsBigEmf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteBigEmf(benchmark::State& state) {
  zel::Drawing d;
  if (!zel::ImportFile(d, kBigEmf)) state.SkipWithError("import failed");
  size_t size = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> bytes = zel::metafile::EncodeEmf(d, 0, -1, -1);
    size = bytes.size();
    benchmark::DoNotOptimize(size);
  }
  state.counters["bytes"] = double(size);
}
BENCHMARK(BM_WriteBigEmf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
