// The command line of `zel convert`: what to convert, where, and how.
#pragma once

#include <string>
#include <vector>

namespace zel {

struct BatchOptions {
  std::string toExtension;          // ".pdf", ".svg", ".png" ...: lower case, with the dot
  std::string outDir;               // outputs keep their folder layout below it
  int jobs = 0;                     // worker processes; 0: one per core the process may use
  std::string reportPath;           // JSON lines; empty: standard output
  bool skipExisting = false;        // an output already there counts as done
  int shardIndex = 0;               // this run takes the inputs of shard shardIndex ...
  int shardCount = 1;               // ... of shardCount
  int timeoutSeconds = 120;         // per file; the worker is killed past it
  long memoryMegabytes = 4096;      // address space per worker; 0: no limit
  std::vector<std::string> inputs;  // files, folders and @LIST files as given
};

// Reads the arguments after "convert". False with a message for the user in
// `error` when they are not usable (the caller exits with 2).
[[nodiscard]] bool ParseBatchOptions(const std::vector<std::string>& args, BatchOptions& options,
                                     std::string& error);

// The lines of `zel convert --help`.
extern const char kBatchUsage[];

}  // namespace zel
