// The list of work of one `zel convert` run: every input found, the output
// it gets and whether this run's shard takes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "batch/batch_options.h"

namespace zel {

struct BatchTask {
  std::string path;          // the input as found: given, or the folder joined with the walk
  std::string relative;      // its path below the INPUT it was found under; the shard hashes this
  std::string readAs;        // the extension the file is read as (".dxf"); empty: no format zel reads
  std::string problem;       // why the input cannot be read at all (missing ...); empty when fine
  std::string output;        // the output path below the output folder
};

// The drawing or picture format a file holds, found from its first bytes:
// ".pdf", ".ai", ".emf", ".wmf", ".dxf", ".svg", ".plt", ".png", ".jpg",
// ".gif" or ".bmp"; empty when none is recognised.
std::string ContentExtension(const std::string& path);

// The extension a file is read as: its own when zel reads it, otherwise the
// one its content shows (empty when neither).
std::string ReadableExtension(const std::string& path);

// Every input of the run, in the order given (folders in path order), each
// file once, with distinct outputs below options.outDir. A file of another
// kind met in a folder walk is left out and counted in `ignored`; one named
// on its own (or in a list) is kept, so the report says why it failed.
std::vector<BatchTask> CollectTasks(const BatchOptions& options, size_t& ignored, std::string& error);

// The shard an input belongs to: the 64-bit FNV-1a hash of its relative path
// (UTF-8 bytes) modulo the shard count. It depends on nothing but that path,
// so machines given the same inputs agree on it.
uint64_t StableInputHash(const std::string& relative);
int ShardOf(const std::string& relative, int shardCount);

}  // namespace zel
