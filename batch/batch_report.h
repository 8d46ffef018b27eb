// What a run says about each input: one JSON object a line, and the counts
// behind the summary and the progress bar.
#pragma once

#include <string>
#include <vector>

namespace zel {

// The outcome of one input. "converted" and "skipped" are successes;
// "failed" (read or write refused), "timeout" and "crashed" are not.
struct BatchResult {
  std::string status;
  std::string error;                  // for the failures: why
  std::vector<std::string> warnings;  // what the reader skipped or approximated
  std::vector<std::string> outputs;   // every file written (several pages: one each)
  double seconds = 0;
  int pages = -1;   // -1: unknown (not read)
  int shapes = -1;
};

// {"path":...,"output":...,"status":...,"warnings":[...],"seconds":...,"pages":...,"shapes":...}
// with "error" for failures and "outputs" when a page each went to its own file.
std::string BatchRecordJson(const std::string& path, const std::string& output, const BatchResult& result);

// The result back from a record line (the worker's answer to the run).
bool ParseBatchStatus(const std::string& record, std::string& status);

struct BatchCounts {
  size_t total = 0;  // inputs of this run (this shard)
  size_t converted = 0, skipped = 0, failed = 0, timedOut = 0, crashed = 0;
  size_t Done() const { return converted + skipped + failed + timedOut + crashed; }
  size_t Failures() const { return failed + timedOut + crashed; }
  void Count(const std::string& status);
};

// "40 inputs: 35 converted, 2 skipped, 3 failed (1 timed out, 1 crashed) in 3.2 s (12.5 files/s)"
std::string BatchSummary(const BatchCounts& counts, double seconds);
// The progress bar, one terminal line: bar, counts, rate and time left.
std::string BatchProgressLine(const BatchCounts& counts, double seconds, int width);

}  // namespace zel
