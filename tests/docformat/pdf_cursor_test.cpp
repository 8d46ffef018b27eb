// Numbers of document text: the quick reading of plain decimals must give
// the very double, and stop at the very character, that from_chars does.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "docformat/pdf_cursor.h"

namespace zel {
namespace {

// What ParseNumber must do, spelled out with from_chars alone.
bool Reference(std::string_view s, double* v, size_t* rest) {
  size_t at = 0;
  while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
  if (at < s.size() && s[at] == '+') ++at;
  const auto r = std::from_chars(s.data() + at, s.data() + s.size(), *v);
  if (r.ec != std::errc() || !std::isfinite(*v)) return false;
  *rest = size_t(s.data() + s.size() - r.ptr);
  return true;
}

void ExpectSameAsFromChars(const std::string& text) {
  SCOPED_TRACE("\"" + text + "\"");
  double want = 0, got = 0;
  size_t rest = 0;
  std::string_view cursor = text;
  const bool ok = ParseNumber(&cursor, &got);
  ASSERT_EQ(ok, Reference(text, &want, &rest));
  if (!ok) return;
  EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << got << " vs " << want;  // -0 too
  EXPECT_EQ(cursor.size(), rest);
}

TEST(PdfCursorTest, NumbersReadExactlyAsFromCharsReadsThem) {
  for (const char* s : {"0", "-0.000000", "12.5 l", "  -364.071930 91.2", ".5", "5.", "-.5", "+3.25", "1.2.3",
                        "1e5", "2.5E-3 w", "123456789012345", "1234567890123456", "0.1234567890123456",
                        "9007199254740993", "-", ".", "", "abc", "-x", "1.797693134862315e308", "1e400",
                        "0.000000000000001", "00000000000000012.5"}) {
    ExpectSameAsFromChars(s);
  }
  // Random numbers of the writer's shapes: up to 15 digits, 0 to 9 decimals.
  uint64_t seed = 7;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    const int digits = 1 + int(seed >> 60) % 15;
    const int decimals = int(seed >> 56) % 10 % digits;
    std::string s = (seed >> 33) % 2 ? "-" : "";
    for (int k = 0; k < digits; ++k) {
      if (k == digits - decimals) s += '.';
      s += char('0' + (seed >> (k * 4 % 32)) % 10);
    }
    ExpectSameAsFromChars(s + " c");
  }
}

}  // namespace
}  // namespace zel
