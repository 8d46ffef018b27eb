// The zlib stage of the writers and capped inflation for the readers.
//
// Compression and inflation of whole buffers go through libdeflate, which
// makes the same zlib format two to three times faster than zlib itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

#include "docformat/byte_sink.h"

struct libdeflate_compressor;

namespace zel {

// zlib's default level: the balance of size and time documents are saved
// with.
inline constexpr int kDeflateLevel = 6;

enum class FlateMode {
  // Deflate at level 6, zlib's default: what documents are saved with.
  kCompress,
  // Stored (uncompressed) deflate blocks framed by our own code: valid Flate
  // data whose bytes depend on nothing but the input, not on the zlib build.
  // For outputs that are compared byte for byte.
  kStored,
};

// Compresses everything written to it into the zlib format and passes the
// result on. kStored output is produced as input arrives; kCompress collects
// the input and compresses it in one go at Finish.
class FlateSink final : public ByteSink {
 public:
  FlateSink(ByteSink& next, FlateMode mode);
  ~FlateSink() override;
  FlateSink(const FlateSink&) = delete;
  FlateSink& operator=(const FlateSink&) = delete;

  // Replaces the flag byte of the zlib header (the second byte) with one
  // that declares another compression level. It must keep the header's
  // check bits valid; 0xDA does with the usual first byte 0x78.
  void SetHeaderFlags(uint8_t flags) { headerFlags_ = flags; }

  using ByteSink::Write;
  bool Write(const void* data, size_t n) override;
  bool Finish() override;

 private:
  bool Emit(const uint8_t* data, size_t n);
  bool EmitStoredBlock(bool final);

  ByteSink& next_;
  FlateMode mode_;
  std::string pending_;  // kCompress: the input so far
  bool failed_ = false;
  bool finished_ = false;
  uint64_t emitted_ = 0;
  int headerFlags_ = -1;
  // kStored: the block being filled and the running checksum.
  std::vector<uint8_t> block_;
  uLong adler_ = 1;
};

// The calling thread's libdeflate compressor at kDeflateLevel, made on first
// use and kept with the thread: its tables are reused from stream to stream.
// Null when it cannot be made.
libdeflate_compressor* ThreadDeflateCompressor();

// Bytes in a buffer of which only the written part was ever touched: the
// room compression and inflation must be given can be far more than the
// data take, and a zero-filled string would take all of it.
struct PackedBytes {
  std::unique_ptr<char[]> data;
  size_t size = 0;
  std::string_view view() const { return {data.get(), size}; }
};

// Compresses a buffer in one go. headerFlags, when not negative, replaces
// the zlib header's flag byte as FlateSink::SetHeaderFlags does.
[[nodiscard]] bool Deflate(std::string_view in, FlateMode mode, std::string* out, int headerFlags = -1);

enum class InflateResult {
  kOk,
  kCorrupt,   // not zlib data, or it ends before the end of the stream
  kTooLarge,  // the data would inflate to more than the cap
};

// Inflates zlib data into out, never growing out beyond cap bytes. Bytes
// after the end of the compressed stream are ignored.
InflateResult Inflate(std::string_view in, uint64_t cap, PackedBytes* out);
InflateResult Inflate(std::string_view in, uint64_t cap, std::string* out);

}  // namespace zel
