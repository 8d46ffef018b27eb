// DXF group pairs: a code line and a value line. The whole file is split
// into groups once; entities, tables and blocks are ranges of them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zel {

struct DxfGroup {
  int code = 0;
  std::string_view value;  // trimmed of blanks at both ends, except texts (1, 3)
  uint32_t line = 0;       // 1-based line of the code
};

struct DxfGroupList {
  std::vector<DxfGroup> groups;
  uint32_t badCodes = 0;       // code lines that did not read as integers
  uint32_t firstBadLine = 0;
  bool incomplete = false;     // the file ends inside a group pair
};

// Splits text into group pairs. Empty lines before a code are skipped; a
// code line that does not read as an integer becomes a group 0 with an
// empty value, which ends the entity it interrupts.
DxfGroupList SplitGroups(std::string_view text);

// The binary form starts with this sentinel.
bool IsBinaryDxf(std::string_view text);

// Value readers: false (and *out untouched) for text that is not a number
// or not finite, so unreadable values leave defaults.
bool ParseReal(std::string_view text, double* out);
bool ParseInt(std::string_view text, int* out);
bool ParseHandle(std::string_view text, uint64_t* out);

// A range of groups: one entity, one table record, one block.
struct DxfRange {
  const DxfGroup* begin = nullptr;
  const DxfGroup* end = nullptr;
  size_t size() const { return size_t(end - begin); }
  bool empty() const { return begin == end; }
};

// The range from `at` (a group 0) up to the next group 0 or `end`.
DxfRange EntityAt(const DxfGroup* at, const DxfGroup* end);

// The first value of a code in a range, or null.
const DxfGroup* FindGroup(DxfRange r, int code);
bool ReadReal(DxfRange r, int code, double* out);
bool ReadInt(DxfRange r, int code, int* out);

}  // namespace zel
