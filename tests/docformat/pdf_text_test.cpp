// Numbers as documents write them: the quick way must write exactly what
// to_chars writes, ties and signs included.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "docformat/pdf_text.h"

namespace zel {
namespace {

std::string ToChars(double v, int decimals) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

TEST(PdfTextTest, FixedNumbersAreWrittenAsToCharsWritesThem) {
  const double values[] = {0.0, -0.0, 0.125, -0.125, 2.5, 0.5, 1.5, -2.5, 1e-7, -1e-7, 0.0000005, 999999.9999995,
                           123.4567895, 364.07193, -91.265015, 1e14, 1e15, 1e16, -9.99999999e14, 4.35, 0.045,
                           2.675, 1.005, 72.0, 1e300, 5e-324};
  for (double v : values) {
    for (int decimals : {0, 2, 4, 6, 9}) {
      std::string s;
      AppendFixed(s, v, decimals);
      EXPECT_EQ(s, ToChars(v, decimals)) << v << " with " << decimals;
    }
  }
  // Coordinates in points and colour parts, and numbers that sit on halves
  // of the last decimal.
  uint64_t seed = 11;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    double v;
    switch (i % 3) {
      case 0: v = double(int64_t(seed >> 20) % 200000000) / 1e5; break;   // -1000..1000
      case 1: v = double(seed >> 40) / double(1 << 24); break;             // 0..1
      default: v = (double(int64_t(seed >> 30) % 20000001) + 0.5) / 1e6;  // halves at 6 decimals
    }
    const int decimals = i % 2 ? 6 : 4;
    std::string s;
    AppendFixed(s, v, decimals);
    ASSERT_EQ(s, ToChars(v, decimals)) << v;
  }
  // What no reader takes is written as zero.
  std::string s;
  AppendFixed(s, std::nan(""), 2);
  EXPECT_EQ(s, "0.00");
}

}  // namespace
}  // namespace zel
