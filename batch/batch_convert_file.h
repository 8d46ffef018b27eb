// Converting one input in a worker process: read it (by its extension, or
// by its content when the name says nothing), write the target format
// through the safe replacement, and say what happened.
#pragma once

#include <string>

#include "batch/batch_inputs.h"
#include "batch/batch_report.h"

namespace zel {

// `scratch` is a folder of the worker's own: an input read by its content is
// reached there under a name with the right extension.
BatchResult ConvertOneFile(const BatchTask& task, const std::string& toExtension, const std::string& scratch);

// The files that exist once the task's output is complete: the output, or
// for a single-page format and several pages the first numbered page
// (pages are written last to first, so the first one is the last written).
bool OutputComplete(const std::string& output);

}  // namespace zel
