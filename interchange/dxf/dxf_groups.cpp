/*
 * Turns DXF text into a flat list of code and value groups whose values are views into the
 * caller's buffer, so that buffer must outlive the list. SplitGroups reads the text two lines at a
 * time through NextLine, and the Parse functions read numbers out of values. EntityAt cuts the
 * list into ranges that each start at a code 0. FindGroup, ReadReal and ReadInt then look up the
 * first group of a code inside such a range.
 */
#include "interchange/dxf/dxf_groups.h"

#include <charconv>
#include <cmath>

namespace zel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The next line of text from *pos (without its CR LF or LF); false at the end.
bool NextLine(std::string_view text, size_t* pos, std::string_view* line) {
  // Once *pos reaches the end, no further line is returned, so a final newline does not yield an
  // extra empty line: "0\nEOF\n" gives exactly two lines.
  if (*pos >= text.size()) return false;
  const size_t start = *pos;
  const size_t nl = text.find('\n', start);
  const size_t stop = nl == std::string_view::npos ? text.size() : nl;
  *pos = nl == std::string_view::npos ? text.size() : nl + 1;
  *line = text.substr(start, stop - start);
  return true;
}

}  // namespace

DxfGroupList SplitGroups(std::string_view text) {
  DxfGroupList list;
  // About 20 bytes per group in typical files: one allocation in most cases.
  list.groups.reserve(text.size() / 20 + 16);
  size_t pos = 0;
  uint32_t lineNo = 0;
  std::string_view line;
  while (NextLine(text, &pos, &line)) {
    ++lineNo;
    const std::string_view codeText = Trim(line);
    if (codeText.empty()) continue;
    DxfGroup g;
    g.line = lineNo;
    std::string_view value;
    // A code line with no value line after it is dropped, and the list is marked incomplete.
    if (!NextLine(text, &pos, &value)) {
      list.incomplete = true;
      break;
    }
    ++lineNo;
    // The value line has already been consumed even when the code is bad, so the pairs that follow
    // stay aligned.
    if (!ParseInt(codeText, &g.code)) {
      if (list.badCodes++ == 0) list.firstBadLine = g.line;
      g.code = 0;
      list.groups.push_back(g);
      continue;
    }
    // Text values keep their blanks (an MTEXT chunk may end in one); the
    // others are trimmed.
    if (g.code == 1 || g.code == 3) {
      while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.remove_suffix(1);
      g.value = value;
    } else {
      g.value = Trim(value);
    }
    list.groups.push_back(g);
  }
  return list;
}

bool IsBinaryDxf(std::string_view text) { return text.substr(0, 18) == "AutoCAD Binary DXF"; }

bool ParseReal(std::string_view text, double* out) {
  text = Trim(text);
  // from_chars accepts a leading minus but not a plus, so a plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double v = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Out-of-range text gives a non-zero ec, and from_chars also reads inf and nan, which isfinite
  // refuses.
  if (ec != std::errc() || end == text.data() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

bool ParseInt(std::string_view text, int* out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end == text.data()) return false;
  // "70\n  1.0" style reals where an integer belongs read as their whole part.
  if (end != text.data() + text.size() && *end != '.') return false;
  *out = v;
  return true;
}

bool ParseHandle(std::string_view text, uint64_t* out) {
  text = Trim(text);
  uint64_t v = 0;
  // Reads hexadecimal digits with no sign; a value too large for 64 bits fails.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
  if (ec != std::errc() || end == text.data()) return false;
  *out = v;
  return true;
}

DxfRange EntityAt(const DxfGroup* at, const DxfGroup* end) {
  DxfRange r{at, at};
  // An empty input gives an empty range. Otherwise the range holds at and every following group up
  // to, but not including, the next code 0. The group at need not be code 0, so callers check
  // e.begin->code themselves.
  if (at == end) return r;
  r.end = at + 1;
  while (r.end != end && r.end->code != 0) ++r.end;
  return r;
}

const DxfGroup* FindGroup(DxfRange r, int code) {
  for (const DxfGroup* g = r.begin; g != r.end; ++g) {
    // Only the first match counts; later repeats of the same code in the range are ignored.
    if (g->code == code) return g;
  }
  return nullptr;
}

bool ReadReal(DxfRange r, int code, double* out) {
  const DxfGroup* g = FindGroup(r, code);
  // A missing group and an unreadable value both give false, with *out left unchanged.
  return g && ParseReal(g->value, out);
}

bool ReadInt(DxfRange r, int code, int* out) {
  const DxfGroup* g = FindGroup(r, code);
  return g && ParseInt(g->value, out);
}

}  // namespace zel
