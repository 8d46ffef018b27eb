// Fuzz target: the Windows metafile reader.
//
// Whatever the bytes, the reader ends (record sizes of any value included),
// and fails with a message or gives complete shapes (see
// metafile_fuzz_check.h).
#include <cstdint>
#include <string_view>

#include "fuzz/metafile_fuzz_check.h"
#include "interchange/metafile/metafile_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  zel::Drawing d;
  zel::ImportReport report;
  zel::fuzz::CheckImport(zel::metafile::ReadWmf(bytes, d, report), d);
  return 0;
}
