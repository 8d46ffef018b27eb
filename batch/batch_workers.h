// The worker processes of a run: each a fork of the converter that takes
// task numbers on one pipe and answers with a report line on another, so a
// crash, a hang or a runaway allocation costs that worker and that file only.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "batch/batch_inputs.h"

namespace zel {

struct BatchWorker {
  pid_t pid = -1;
  int toWorker = -1;    // task numbers, one a line
  int fromWorker = -1;  // "STATUS\tJSON" lines
  int task = -1;        // the task under way; -1 when idle
  double deadline = 0;  // when the task under way is given up (seconds on the run's clock)
  std::string pending;  // a partial line read so far
};

// Starts a worker over the run's task list; false when fork or pipe fail.
// The worker limits its address space to memoryMegabytes (0: no limit),
// ignores SIGINT and SIGTERM (the run decides when it stops), and dies with
// the run.
[[nodiscard]] bool StartWorker(BatchWorker& worker, const std::vector<BatchTask>& tasks,
                               const std::string& toExtension, long memoryMegabytes);

// Ends a worker: closes its pipes, kills it when `kill` (or it is stuck) and reaps it.
// Returns the wait status.
int StopWorker(BatchWorker& worker, bool kill);

// Removes what a killed writer left of its temporary files beside `output`.
void RemoveStrayTemporaries(const std::string& output);

}  // namespace zel
