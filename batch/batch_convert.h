// `zel convert`: many inputs converted to one format on every core, with a
// report, a progress display, resuming and sharding across machines.
#pragma once

#include <string>
#include <vector>

namespace zel {

// Runs the verb on the arguments after "convert" and returns the exit code:
// 0 when every input was converted or skipped, 1 when some failed, 2 on bad
// arguments, 130 when a signal stopped the run.
int RunBatchConvert(const std::vector<std::string>& args);

}  // namespace zel
