/*
 * Turns the convert inputs into BatchTasks. Inputs can be files, folders (walked recursively) or
 * @LIST files with one path per line. Walk removes duplicates by canonical path and sets readAs
 * from the extension, or from the content when the name names no readable format. Named inputs
 * that are missing or unreadable become tasks with a problem; unreadable files found inside
 * folders are only counted. NameOutputs then gives each task a distinct output path under the
 * output folder. ShardOf spreads tasks over machines by a hash of the relative path.
 */
#include "batch/batch_inputs.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

#include "interchange/file_dispatch.h"
#include "interchange/file_kind.h"

namespace zel {

namespace fs = std::filesystem;

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// The probe puts a name before the extension, because the lookups take paths. An empty extension
// is never readable.
bool ReadsExtension(const std::string& ext) {
  if (ext.empty()) return false;
  const std::string probe = "file" + ext;
  return IsBitmapPath(probe) || DrawingKindOf(probe, false) != FileKind::kNone;
}

// Output names: the relative path with the target extension, and, for
// inputs that would meet on one name, the source extension kept too.
std::string OutputStem(const std::string& relative, bool keepExtension) {
  const fs::path rel(relative);
  fs::path stem = rel.parent_path() / (keepExtension ? rel.filename() : rel.stem());
  return stem.string();
}

struct Walk {
  const BatchOptions& options;
  std::vector<BatchTask> tasks;
  std::set<std::string> seen;  // canonical paths, so a file named twice is done once
  fs::path outCanonical;
  size_t ignored = 0;

  // `named` is true for inputs given on the command line or in a list. A folder file of no
  // readable format is dropped and counted, and its path leaves `seen`, so a later explicit naming
  // still yields a task with a problem.
  void AddFile(const fs::path& path, const std::string& relative, bool named) {
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(path, ec);
    // If canonicalisation fails, the raw path is the key, so two spellings of that file are not
    // merged.
    if (!seen.insert(ec ? path.string() : canonical.string()).second) return;
    BatchTask task;
    task.path = path.string();
    task.relative = relative;
    task.readAs = ReadableExtension(task.path);
    if (task.readAs.empty()) {
      if (!named) {
        seen.erase(ec ? path.string() : canonical.string());
        ++ignored;
        return;
      }
      task.problem = "not a format zel reads";
    }
    tasks.push_back(std::move(task));
  }

  void AddFolder(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    // An iteration error ends the walk quietly; the files found so far are kept.
    for (; !ec && it != end; it.increment(ec)) {
      const fs::path& p = it->path();
      // Hidden entries (temporary files of a save under way among them) and
      // the output folder itself, when it lies inside, are no inputs.
      const bool hidden = p.filename().string().rfind('.', 0) == 0;
      std::error_code sameEc;
      if (hidden || (it->is_directory(sameEc) && !outCanonical.empty() &&
                     fs::weakly_canonical(p, sameEc) == outCanonical)) {
        if (it->is_directory(sameEc)) it.disable_recursion_pending();
        continue;
      }
      if (it->is_regular_file(sameEc)) files.push_back(p);
    }
    // Sorting makes the task order, and so the "-2" numbering in NameOutputs, the same on every
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) AddFile(f, f.lexically_relative(folder).string(), false);
  }

  void AddInput(const std::string& input) {
    std::error_code ec;
    if (fs::is_directory(input, ec)) {
      AddFolder(input);
    } else if (fs::exists(input, ec)) {
      // A named file's relative path is its file name alone, so its output lands directly in the
      // output folder.
      AddFile(input, fs::path(input).filename().string(), true);
    } else {
      // A missing input still becomes a task, so it appears in the report as a failure.
      BatchTask task;
      task.path = input;
      task.relative = fs::path(input).filename().string();
      task.problem = "no such file or folder";
      tasks.push_back(std::move(task));
    }
  }

  bool AddList(const std::string& listPath, std::string& error) {
    std::ifstream in(listPath);
    if (!in) {
      error = "cannot read the list " + listPath;
      return false;
    }
    std::string line;
    while (std::getline(in, line)) {
      // Strips the CR of CRLF lines and skips empty lines. Each line goes to AddInput, so a line
      // starting with '@' is taken as a path, not as another list.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) AddInput(line);
    }
    return true;
  }
};

// Gives every task an output: the plain name where it is alone, the name
// with the source extension kept where several inputs would share it, and
// a number after that for what still meets (the same name below two INPUTs).
void NameOutputs(std::vector<BatchTask>& tasks, const std::string& outDir, const std::string& toExt) {
  std::map<std::string, int> stemUse;
  for (const BatchTask& t : tasks) ++stemUse[OutputStem(t.relative, false)];
  std::set<std::string> taken;
  for (BatchTask& t : tasks) {
    // Inputs "a.svg" and "a.dxf" share the stem "a" and become "a.svg.png" and "a.dxf.png". Two
    // folders that each hold "x.svg" both keep the extension, and the second then meets a taken
    // name and gets "x.svg-2.png".
    const std::string stem = OutputStem(t.relative, stemUse[OutputStem(t.relative, false)] > 1);
    std::string name = stem + toExt;
    // Converting a folder into itself must not replace an input.
    const auto isInput = [&](const std::string& candidate) {
      std::error_code ec;
      // fs::equivalent reports false with an error when the candidate does not exist yet, so only
      // an existing file that is this input counts.
      return fs::equivalent(fs::path(outDir) / candidate, t.path, ec);
    };
    for (int n = 2; taken.count(name) || isInput(name); ++n) name = stem + "-" + std::to_string(n) + toExt;
    taken.insert(name);
    t.output = (fs::path(outDir) / name).string();
  }
}

}  // namespace

// Looks at up to the first 1024 bytes. A file that cannot be opened gives n = 0, and nothing
// matches. u8 reads 0 past the end, and u32 reads four bytes little-endian. Binary signatures are
// tested first; text formats are tested after leading white space is skipped. An empty string
// means the content names no format.
std::string ContentExtension(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char buffer[1024] = {};
  in.read(buffer, sizeof buffer);
  const size_t n = size_t(in.gcount());
  const std::string_view head(buffer, n);
  const auto u8 = [&](size_t i) { return i < n ? static_cast<unsigned char>(buffer[i]) : 0u; };
  const auto u32 = [&](size_t i) { return u8(i) | u8(i + 1) << 8 | u8(i + 2) << 16 | uint32_t(u8(i + 3)) << 24; };
  if (StartsWith(head, "%PDF-")) return ".pdf";
  if (StartsWith(head, "%!PS-Adobe")) return ".ai";
  if (u32(0) == 1 && u32(40) == 0x464D4520u) return ".emf";  // header record and " EMF"
  if (u32(0) == 0x9AC6CDD7u || ((u8(0) == 1 || u8(0) == 2) && u8(1) == 0 && u8(2) == 9 && u8(3) == 0))
    return ".wmf";
  if (StartsWith(head, "\x89PNG\r\n\x1a\n")) return ".png";
  if (StartsWith(head, "\xff\xd8\xff")) return ".jpg";
  if (StartsWith(head, "GIF87a") || StartsWith(head, "GIF89a")) return ".gif";
  if (StartsWith(head, "BM") && n >= 26) return ".bmp";
  if (StartsWith(head, "AutoCAD Binary DXF")) return ".dxf";
  // Text formats: skip leading white space.
  size_t i = 0;
  while (i < n && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n')) ++i;
  const std::string_view text = head.substr(i);
  // A first line of "0" is accepted only when "SECTION" also appears within the bytes read.
  if (StartsWith(text, "0\n") || StartsWith(text, "0\r\n")) {
    if (text.find("SECTION") != std::string_view::npos) return ".dxf";
  }
  // "<svg" must occur somewhere in the bytes read, and the text must start with an XML
  // declaration, "<svg" or "<!".
  if (text.find("<svg") != std::string_view::npos && (StartsWith(text, "<?xml") || StartsWith(text, "<svg") ||
                                                        StartsWith(text, "<!")))
    return ".svg";
  if (StartsWith(text, "IN;") || StartsWith(text, "\x1b" "E") || StartsWith(text, "\x1b%")) return ".plt";
  return {};
}

// The name wins whenever its extension is readable; the file is opened only when it is not.
std::string ReadableExtension(const std::string& path) {
  std::string ext = LowerExtension(fs::path(path).filename().string());
  if (ReadsExtension(ext)) return ext;
  return ContentExtension(path);
}

// A fixed multiply-and-xor over the bytes with fixed constants, so the same relative path hashes
// the same on every machine and every run. This keeps the shards of one run over several machines
// disjoint.
uint64_t StableInputHash(const std::string& relative) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : relative) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

// A count of 0 or 1 puts every task in shard 0.
int ShardOf(const std::string& relative, int shardCount) {
  return shardCount <= 1 ? 0 : int(StableInputHash(relative) % uint64_t(shardCount));
}

// An input of '@' followed by a name is read as a list; a bare "@" is an ordinary input. The
// output folder is canonicalised before any walk, so a folder walk can leave it out. A list that
// cannot be read ends the collection with an empty vector and the error set.
std::vector<BatchTask> CollectTasks(const BatchOptions& options, size_t& ignored, std::string& error) {
  Walk walk{options, {}, {}, {}, 0};
  std::error_code ec;
  walk.outCanonical = fs::weakly_canonical(options.outDir, ec);
  for (const std::string& input : options.inputs) {
    if (input.size() > 1 && input[0] == '@') {
      if (!walk.AddList(input.substr(1), error)) return {};
    } else {
      walk.AddInput(input);
    }
  }
  NameOutputs(walk.tasks, options.outDir, options.toExtension);
  ignored = walk.ignored;
  return std::move(walk.tasks);
}

}  // namespace zel
