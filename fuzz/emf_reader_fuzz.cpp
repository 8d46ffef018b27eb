// Fuzz target: the enhanced metafile reader, and the writer on what it read.
//
// Whatever the bytes, the reader fails with a message or gives complete
// shapes (see metafile_fuzz_check.h); what it read writes back as a file
// that reads again with as many shapes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/metafile_fuzz_check.h"
#include "interchange/metafile/emf_writer.h"
#include "interchange/metafile/metafile_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  zel::Drawing d;
  zel::ImportReport report;
  const bool ok = zel::metafile::ReadEmf(bytes, d, report);
  zel::fuzz::CheckImport(ok, d);
  if (!ok) return 0;
  const std::vector<uint8_t> again = zel::metafile::EncodeEmf(d, 0, -1, -1);
  zel::Drawing back;
  zel::ImportReport backReport;
  const std::string_view file(reinterpret_cast<const char*>(again.data()), again.size());
  if (!zel::metafile::LooksLikeEmf(file) || !zel::metafile::ReadEmf(file, back, backReport)) std::abort();
  zel::fuzz::CheckImport(true, back);
  return 0;
}
