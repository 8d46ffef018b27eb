// What saving adds to the memory of an open document: opens IN.pdf, notes
// the resident memory, resets the peak, saves to OUT.pdf and prints the
// peak during the save against the memory before it. Linux only (it reads
// and resets the peak through /proc/self).
//   save_memory IN.pdf OUT.pdf
#include <cstdio>
#include <fstream>
#include <string>

#include "docformat/pdf_reader.h"
#include "docformat/pdf_writer.h"
#include "model/drawing.h"

namespace {

// A "VmRSS:"-style line of /proc/self/status, in kB; -1 when missing.
long StatusKb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, key.size(), key) == 0) return std::stol(line.substr(key.size()));
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: save_memory IN.pdf OUT.pdf\n");
    return 2;
  }
  zel::Drawing drawing;
  if (!zel::LoadPdf(argv[1], drawing)) {
    std::fprintf(stderr, "save_memory: %s: cannot open\n", argv[1]);
    return 1;
  }
  const long open = StatusKb("VmRSS:");
  // "5" resets the peak resident size to the current one.
  if (!(std::ofstream("/proc/self/clear_refs") << "5") || open <= 0) {
    std::fprintf(stderr, "save_memory: cannot measure memory here\n");
    return 1;
  }
  if (!zel::SavePdf(argv[2], drawing)) {
    std::fprintf(stderr, "save_memory: %s: cannot write\n", argv[2]);
    return 1;
  }
  const long peak = StatusKb("VmHWM:");
  std::printf("%ld %ld %.1f\n", open, peak, 100.0 * double(peak - open) / double(open));
  return 0;
}
