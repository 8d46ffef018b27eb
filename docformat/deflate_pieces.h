// One zlib stream compressed from pieces of its input made independently,
// in any order and on any thread, and joined in order.
//
// Each piece is compressed alone. A piece that is not the last has its
// final-block flag cleared and ends in an empty stored block, as a sync
// flush leaves a stream, so the next piece's blocks can follow it. The
// joined stream is ordinary zlib data any inflater reads; a piece cannot
// refer back into the one before it, which costs a few bytes per piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "docformat/byte_sink.h"
#include "docformat/flate.h"

namespace zel {

struct DeflatePiece {
  PackedBytes raw;      // raw deflate blocks
  uint32_t adler = 1;   // Adler-32 of the piece's input
  size_t length = 0;    // bytes of input
};

// Room a piece is compressed into before it is copied into a buffer of its
// own size. Kept by a caller from piece to piece, it spares the heap a
// worst-case buffer per piece.
struct DeflateRoom {
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
};

// Compresses one piece; last tells whether the stream ends with it.
[[nodiscard]] bool DeflatePieceOf(std::string_view in, bool last, DeflatePiece* out, DeflateRoom* room);

// Size of the zlib stream JoinDeflatePieces writes for these pieces.
size_t JoinedDeflateSize(const std::vector<DeflatePiece>& pieces);

// Writes the zlib stream of the pieces, the last of which was made with
// last = true: header, the pieces in order, the checksum of the whole.
[[nodiscard]] bool JoinDeflatePieces(const std::vector<DeflatePiece>& pieces, ByteSink& out);

}  // namespace zel
