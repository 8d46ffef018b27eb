// Zlib streams joined from pieces compressed apart: every split, of text
// and of data that does not compress, inflates to the input with our
// inflater and with zlib's.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "docformat/byte_sink.h"
#include "docformat/deflate_pieces.h"
#include "docformat/flate.h"

namespace zel {
namespace {

std::string TextLike(size_t n, uint32_t seed) {
  std::string s;
  while (s.size() < n) {
    seed = seed * 1664525u + 1013904223u;
    s += std::to_string(seed % 100000) + "." + std::to_string(seed % 997) + (seed % 3 ? " l\r\n" : " c\r\n");
  }
  s.resize(n);
  return s;
}

std::string Noise(size_t n, uint32_t seed) {
  std::string s(n, '\0');
  for (char& c : s) {
    seed = seed * 1664525u + 1013904223u;
    c = char(seed >> 24);
  }
  return s;
}

// Splits data at the cuts, compresses the pieces and joins them.
std::string Joined(const std::string& data, const std::vector<size_t>& cuts) {
  std::vector<DeflatePiece> pieces(cuts.size() + 1);
  DeflateRoom room;
  size_t from = 0;
  for (size_t k = 0; k <= cuts.size(); ++k) {
    const size_t to = k < cuts.size() ? cuts[k] : data.size();
    const bool last = k == cuts.size();
    EXPECT_TRUE(DeflatePieceOf(std::string_view(data).substr(from, to - from), last, &pieces[k], &room));
    // A joinable piece ends in the four bytes of an empty stored block.
    if (!last) {
      const std::string_view raw = pieces[k].raw.view();
      EXPECT_EQ(raw.substr(raw.size() - 4), std::string_view("\x00\x00\xFF\xFF", 4));
    }
    from = to;
  }
  MemorySink sink;
  EXPECT_TRUE(JoinDeflatePieces(pieces, sink));
  EXPECT_EQ(sink.bytes().size(), JoinedDeflateSize(pieces));
  return sink.bytes();
}

TEST(DeflatePiecesTest, EverySplitInflatesToTheInput) {
  struct Case {
    const char* name;
    std::string data;
  };
  const Case cases[] = {
      {"text", TextLike(700000, 1)},
      {"noise", Noise(200000, 2)},  // stored blocks
      {"short text", TextLike(300, 3)},
      {"text then noise", TextLike(100000, 4) + Noise(70000, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t n = c.data.size();
    std::vector<std::vector<size_t>> splits = {
        {},                                  // one piece
        {n / 2},                             // two
        {0, n / 3, n / 3, n / 3 + 1, n - 1},  // empty and one-byte pieces
        {n / 7, 2 * n / 7, 3 * n / 7, 4 * n / 7, 5 * n / 7, 6 * n / 7},
    };
    // Cuts a byte apart end the first piece at every bit position, so the
    // stored block goes into the last byte's padding or a byte of its own.
    for (size_t cut = 100; cut < 132 && cut < n; ++cut) splits.push_back({cut});
    for (const std::vector<size_t>& cuts : splits) {
      const std::string packed = Joined(c.data, cuts);
      std::string back;
      ASSERT_EQ(Inflate(packed, n, &back), InflateResult::kOk) << cuts.size() << " cuts";
      EXPECT_TRUE(back == c.data) << cuts.size() << " cuts";
      // zlib checks the joined checksum too.
      std::string viaZlib(n + 1, '\0');
      uLongf size = uLongf(viaZlib.size());
      ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(viaZlib.data()), &size,
                           reinterpret_cast<const Bytef*>(packed.data()), uLong(packed.size())),
                Z_OK);
      viaZlib.resize(size);
      EXPECT_TRUE(viaZlib == c.data);
    }
  }
}

TEST(DeflatePiecesTest, OnePieceIsTheUsualZlibStream) {
  const std::string data = TextLike(50000, 9);
  std::string whole;
  ASSERT_TRUE(Deflate(data, FlateMode::kCompress, &whole));
  EXPECT_EQ(Joined(data, {}), whole);
}

}  // namespace
}  // namespace zel
