// What a reader of a foreign file skipped or approximated. Each kind of
// problem is counted once per occurrence and remembers where it first
// happened (a line number, an offset, a record index), so a user sees
// "3 unknown operators, the first at line 12" and not the same line a
// thousand times. The number of kinds is capped, so a hostile file cannot
// make the report grow without bound.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

class ImportReport {
 public:
  struct Entry {
    std::string what;     // "unknown operator 'xyz'", "gradient fill approximated", ...
    std::string firstAt;  // "line 12", "offset 0x1a0", "record 7"; may be empty
    size_t count = 0;
  };

  static constexpr size_t kMaxKinds = 64;
  static constexpr size_t kMaxTextLength = 120;

  // Counts one occurrence of `what`, found at `where`. Texts longer than
  // kMaxTextLength are cut. Past kMaxKinds distinct kinds, further new
  // kinds are only counted in DroppedCount().
  void Note(std::string_view what, std::string_view where = {});

  const std::vector<Entry>& Entries() const { return entries_; }
  bool Empty() const { return entries_.empty() && dropped_ == 0; }
  size_t DroppedCount() const { return dropped_; }
  void Clear();

  // One line per entry: "what (N times, first at WHERE)".
  std::vector<std::string> Lines() const;

 private:
  std::vector<Entry> entries_;
  size_t dropped_ = 0;
};

}  // namespace zel
