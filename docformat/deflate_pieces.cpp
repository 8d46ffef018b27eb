#include "docformat/deflate_pieces.h"

#include <cstring>
#include <memory>
#include <new>

#include <libdeflate.h>
#include <zlib.h>

namespace zel {

namespace {

// An empty stored block after the last bits of a piece, as a sync flush
// writes it: header bits 000, padding to the byte, LEN 0 and NLEN 0xFFFF.
constexpr uint8_t kStoredEmpty[4] = {0x00, 0x00, 0xFF, 0xFF};

// Where the last block of a complete raw deflate stream starts, and where
// the stream's bits end, both in bits from its start. Walks the blocks with
// zlib's block-by-block inflation; the output is thrown away.
bool FindLastBlock(std::string_view raw, uint64_t* lastStart, uint64_t* end) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  z.avail_in = uInt(raw.size());
  unsigned char scratch[1 << 15];
  uint64_t start = 0;  // the first block starts at bit 0
  bool ok = false;
  for (;;) {
    z.next_out = scratch;
    z.avail_out = sizeof scratch;
    const int r = inflate(&z, Z_BLOCK);
    if (r == Z_STREAM_END) {
      ok = z.avail_in == 0;
      break;
    }
    if (r != Z_OK) break;
    // Between blocks, zlib holds fewer than eight bits of the last byte.
    const int held = z.data_type & 63;
    if ((z.data_type & 128) && held < 8) {
      const uint64_t at = uint64_t(raw.size() - z.avail_in) * 8 - uint64_t(held);
      if (z.data_type & 64) {
        *end = at;  // the final block just ended
      } else {
        start = at;  // the next block starts here
      }
    }
  }
  inflateEnd(&z);
  *lastStart = start;
  return ok;
}

}  // namespace

bool DeflatePieceOf(std::string_view in, bool last, DeflatePiece* out, DeflateRoom* room) {
  libdeflate_compressor* compressor = ThreadDeflateCompressor();
  if (!compressor || in.size() > uInt(-1)) return false;
  // With room for the stored block a piece that is not the last ends in.
  const size_t bound = libdeflate_deflate_compress_bound(compressor, in.size()) + 1 + sizeof kStoredEmpty;
  if (room->size < bound) {
    room->bytes.reset(new (std::nothrow) char[bound]);
    room->size = room->bytes ? bound : 0;
    if (!room->bytes) return false;
  }
  char* const packed = room->bytes.get();
  size_t n = libdeflate_deflate_compress(compressor, in.data(), in.size(), packed, bound);
  if (n == 0) return false;
  auto* bytes = reinterpret_cast<uint8_t*>(packed);
  if (!last) {
    uint64_t lastStart = 0, end = 0;
    if (!FindLastBlock(std::string_view(packed, n), &lastStart, &end) || (end + 7) / 8 != n) return false;
    bytes[lastStart / 8] &= uint8_t(~(1u << (lastStart % 8)));
    // Bits after the end are padding; the stored block's three header bits
    // (all zero) go there when they fit, else into a byte of their own.
    const unsigned used = unsigned(end % 8);
    if (used != 0) bytes[n - 1] &= uint8_t((1u << used) - 1);
    if (used == 0 || used > 5) bytes[n++] = 0;
    for (uint8_t b : kStoredEmpty) bytes[n++] = b;
  }
  out->raw.data.reset(new (std::nothrow) char[n]);
  if (!out->raw.data) return false;
  std::memcpy(out->raw.data.get(), bytes, n);
  out->raw.size = n;
  out->adler = libdeflate_adler32(1, in.data(), in.size());
  out->length = in.size();
  return true;
}

size_t JoinedDeflateSize(const std::vector<DeflatePiece>& pieces) {
  size_t size = 2 + 4;
  for (const DeflatePiece& piece : pieces) size += piece.raw.size;
  return size;
}

bool JoinDeflatePieces(const std::vector<DeflatePiece>& pieces, ByteSink& out) {
  // The header libdeflate and zlib write for the default level.
  const uint8_t header[2] = {0x78, 0x9C};
  if (!out.Write(header, 2)) return false;
  uLong adler = 1;
  for (const DeflatePiece& piece : pieces) {
    if (!out.Write(piece.raw.data.get(), piece.raw.size)) return false;
    adler = adler32_combine(adler, piece.adler, z_off_t(piece.length));
  }
  const uint8_t trailer[4] = {uint8_t(adler >> 24), uint8_t(adler >> 16), uint8_t(adler >> 8), uint8_t(adler)};
  return out.Write(trailer, 4);
}

}  // namespace zel
