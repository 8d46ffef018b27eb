// Writes the starter library (items and thumbnails, stored as Send to
// Library stores a selection) and optionally compares it with the
// checked-in copy.
//
//   make_library --out DIR [--compare DIR]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "library/library_store.h"
#include "starter_library.h"

namespace fs = std::filesystem;

namespace {

// Returns false when the file cannot be opened or a hard read error occurs.
bool ReadWhole(const fs::path& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The files below dir, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& dir) {
  std::set<std::string> out;
  std::error_code ec;
  // An error, including a missing directory, ends the walk quietly, leaving what was collected so
  // far; only regular files are listed.
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file()) out.insert(fs::relative(it->path(), dir).string());
  }
  return out;
}

}  // namespace

// Options are read in pairs; an unknown option skips its value and an unpaired last argument is
// ignored. Without --out the tool prints usage and exits with 2.
int main(int argc, char** argv) {
  fs::path out, compare;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--out") out = argv[i + 1];
    else if (arg == "--compare") compare = argv[i + 1];
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: make_library --out DIR [--compare DIR]\n");
    return 2;
  }
  int failures = 0;
  for (const zel::StarterItem& item : zel::StarterLibrary()) {
    std::error_code ec;
    // Errors from directory creation are ignored here; StoreItem then fails and the item counts as
    // a failure.
    fs::create_directories(out / item.category, ec);
    const fs::path target = out / item.category / (item.name + ".ai");
    zel::Selection all;
    // Every shape of the item is selected, so the whole starter drawing is stored.
    for (int i = 0; i < item.drawing->Count(); ++i) all.push_back(i);
    std::u16string message;
    if (!zel::StoreItem(*item.drawing, all, target.string(), true, &message)) {
      std::fprintf(stderr, "%s: cannot be written\n", target.c_str());
      ++failures;
    }
  }
  // The comparison runs only with --compare and only when every item was written.
  if (compare.empty() || failures) return failures ? 1 : 0;
  const std::set<std::string> written = FilesBelow(out);
  const std::set<std::string> expected = FilesBelow(compare);
  // Compares both ways: checked-in files no longer made, then new or differing files.
  for (const std::string& f : expected) {
    if (!written.count(f)) {
      std::fprintf(stderr, "%s is no longer made\n", f.c_str());
      ++failures;
    }
  }
  for (const std::string& f : written) {
    std::string a, b;
    if (!expected.count(f)) {
      std::fprintf(stderr, "%s is new (not checked in)\n", f.c_str());
      ++failures;
    } else if (!ReadWhole(out / f, &a) || !ReadWhole(compare / f, &b) || a != b) {
      std::fprintf(stderr, "%s differs from the checked-in copy\n", f.c_str());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
