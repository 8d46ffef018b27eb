/*
 * Scans a document held whole in memory as string_views: finding a pattern inside a byte range,
 * reading lines, trimming and comparing text, and parsing numbers. ParseNumber and ParseInteger
 * skip leading spaces and tabs and one plus sign, then move the cursor past the digits they used.
 * OperatorOf and OperandsOf split a content line into its last word and the numbers in front of
 * it.
 */
#include "docformat/pdf_cursor.h"

#include <charconv>
#include <cmath>

namespace zel {

namespace {

// NUL and form feed count as blanks here, for Trim; SkipBlanks passes over spaces and tabs only.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0'; }

void SkipBlanks(std::string_view* cursor) {
  size_t i = 0;
  while (i < cursor->size() && ((*cursor)[i] == ' ' || (*cursor)[i] == '\t')) ++i;
  cursor->remove_prefix(i);
}

}  // namespace

// The search starts one byte after `from`, and any `from` below -1 starts at 0. `to` is the last
// byte a match may cover; a negative `to`, or one past the end, means the end of the bytes.
size_t FindIn(std::string_view bytes, std::string_view pattern, int64_t from, int64_t to) {
  if (bytes.empty() || pattern.empty()) return kNotFound;
  const int64_t last = (to < 0 || to >= int64_t(bytes.size())) ? int64_t(bytes.size()) - 1 : to;
  const int64_t start = from < -1 ? 0 : from + 1;
  // This is the last start that still fits the pattern before `last`: with last 9 and a pattern of
  // 3 bytes, it is 7.
  const int64_t lastStart = last - int64_t(pattern.size()) + 1;
  if (start > lastStart) return kNotFound;
  const std::string_view window = bytes.substr(size_t(start), size_t(last - start + 1));
  const size_t at = window.find(pattern);
  return at == std::string_view::npos ? kNotFound : size_t(start) + at;
}

// Runs of CR, LF and NUL before a line are skipped, so blank lines never come back. The result is
// false only when no line bytes remain, and *pos is left on the byte that ended the line.
bool ReadLine(std::string_view bytes, size_t* pos, std::string_view* line) {
  size_t i = *pos;
  while (i < bytes.size() && (bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\0')) ++i;
  const size_t begin = i;
  while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != '\0') ++i;
  *pos = i;
  *line = Trim(bytes.substr(begin, i - begin));
  return i > begin;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

namespace {

// The numbers documents are made of, "-123.456789": at most 15 digits and
// no exponent. Their digits as an integer and the power of ten are both
// exact doubles, so one division rounds as correctly as from_chars does.
// Anything else is left to from_chars.
bool ParsePlainDecimal(std::string_view c, double* v, size_t* used) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  size_t i = 0;
  const bool negative = !c.empty() && c[0] == '-';
  if (negative) ++i;
  uint64_t digits = 0;
  int count = 0, decimals = 0;
  bool point = false;
  for (; i < c.size(); ++i) {
    const char ch = c[i];
    if (ch >= '0' && ch <= '9') {
      // Leading zeros count as digits too; a 16th digit hands the number to from_chars.
      if (++count > 15) return false;
      digits = digits * 10 + uint64_t(ch - '0');
      if (point) ++decimals;
    } else if (ch == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (count == 0) return false;
  // Input such as "1e5" or "1.2.3" goes to from_chars instead of stopping short. For "-12.50",
  // 1250 / 1e2 = 12.5, which is then negated.
  if (i < c.size() && (c[i] == 'e' || c[i] == 'E' || c[i] == '.')) return false;
  const double value = double(digits) / kPowers[decimals];
  *v = negative ? -value : value;
  *used = i;
  return true;
}

}  // namespace

bool ParseNumber(std::string_view* cursor, double* v) {
  SkipBlanks(cursor);
  std::string_view c = *cursor;
  if (!c.empty() && c.front() == '+') c.remove_prefix(1);
  size_t used = 0;
  if (ParsePlainDecimal(c, v, &used)) {
    // `c` may start after a skipped '+', so the amount used is measured from the cursor's own
    // start.
    cursor->remove_prefix(size_t(c.data() - cursor->data()) + used);
    return true;
  }
  const auto r = std::from_chars(c.data(), c.data() + c.size(), *v);
  // Infinities and NaN are no coordinates.
  if (r.ec != std::errc() || !std::isfinite(*v)) return false;
  cursor->remove_prefix(size_t(r.ptr - cursor->data()));
  return true;
}

bool ParseInteger(std::string_view* cursor, int64_t* v) {
  SkipBlanks(cursor);
  std::string_view c = *cursor;
  if (!c.empty() && c.front() == '+') c.remove_prefix(1);
  const auto r = std::from_chars(c.data(), c.data() + c.size(), *v);
  if (r.ec != std::errc()) return false;
  cursor->remove_prefix(size_t(r.ptr - cursor->data()));
  return true;
}

std::string_view OperatorOf(std::string_view line) {
  const size_t space = line.find_last_of(" \t");
  return space == std::string_view::npos ? line : line.substr(space + 1);
}

// Every one of `count` numbers must be present, and nothing else may stand before the operator.
// With "1 2 m", a count of 2 gives 1 and 2, while a count of 1 fails because "2" is left over.
bool OperandsOf(std::string_view line, size_t count, double* out) {
  std::string_view rest = line.substr(0, line.size() - OperatorOf(line).size());
  for (size_t i = 0; i < count; ++i) {
    if (!ParseNumber(&rest, &out[i])) return false;
    // A number must end at a blank, not run into other characters.
    if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t') return false;
  }
  return Trim(rest).empty();
}

}  // namespace zel
