#include "view/sheets/sheet_numbers.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace zel {

namespace {

// The leading ASCII part of text with blanks skipped and a '+' dropped, as
// from_chars takes neither.
bool Blank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// rest: whether anything but blanks follows the token.
std::string Leading(std::u16string_view text, bool* rest = nullptr) {
  size_t i = 0;
  while (i < text.size() && Blank(text[i])) ++i;
  std::string out;
  if (i < text.size() && text[i] == u'+') ++i;
  for (; i < text.size() && text[i] < 0x80 && text[i] > 0x20; ++i) out.push_back(static_cast<char>(text[i]));
  while (i < text.size() && Blank(text[i])) ++i;
  if (rest) *rest = i < text.size();
  return out;
}

}  // namespace

std::optional<double> ScanNumber(std::u16string_view text) {
  const std::string s = Leading(text);
  double v = 0.0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // A value out of double's range reads as infinity, as the scan does.
  if (r.ec == std::errc::result_out_of_range) return (!s.empty() && s[0] == '-') ? -HUGE_VAL : HUGE_VAL;
  if (r.ec != std::errc()) return std::nullopt;
  return v;
}

std::optional<int> ScanInteger(std::u16string_view text) {
  bool rest = false;
  const std::string s = Leading(text, &rest);
  if (rest) return std::nullopt;
  long long v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // Only blanks may follow: a size of "1e9" must not read as 1.
  if (r.ec == std::errc() && r.ptr != s.data() + s.size()) return std::nullopt;
  if (r.ec == std::errc::result_out_of_range) return (!s.empty() && s[0] == '-') ? INT_MIN : INT_MAX;
  if (r.ec != std::errc()) return std::nullopt;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

std::u16string FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) return u"0";
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return u"0";
  return std::u16string(buf, r.ptr);
}

std::u16string FormatInteger(long long value) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::u16string(buf, r.ptr);
}

}  // namespace zel
