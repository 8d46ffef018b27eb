// Writes the large-drawing benchmark's input: `count` shapes of the
// rendering benchmark's mix, 25,000 to a page, saved with our own writer.
// The first 10,000 shapes are the rendering benchmark's page.
//   make_bench_drawing OUT.pdf COUNT
#include <cstdio>
#include <cstdlib>
#include <random>

#include "bench_mix.h"
#include "docformat/pdf_writer.h"
#include "model/drawing.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_bench_drawing OUT.pdf COUNT\n");
    return 2;
  }
  constexpr int kPerPage = 25000;
  const int count = std::atoi(argv[2]);
  if (count <= 0) return 2;
  zel::Drawing drawing;
  drawing.SetPageSize(2000, 1500);
  drawing.SetPageCount((count + kPerPage - 1) / kPerPage);
  std::mt19937 rng(1234);
  for (int i = 0; i < count; ++i) {
    auto shape = zel::bench::MakeMixShape(i, rng);
    shape->setSelected(false);
    shape->pageIndex = i / kPerPage;
    drawing.Add(std::move(shape));
  }
  if (!zel::SavePdf(argv[1], drawing)) {
    std::fprintf(stderr, "make_bench_drawing: %s: cannot write\n", argv[1]);
    return 1;
  }
  return 0;
}
