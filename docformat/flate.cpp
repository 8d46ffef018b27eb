#include "docformat/flate.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include <libdeflate.h>

namespace zel {

libdeflate_compressor* ThreadDeflateCompressor() {
  struct Compressor {
    libdeflate_compressor* c = libdeflate_alloc_compressor(kDeflateLevel);
    ~Compressor() { libdeflate_free_compressor(c); }
  };
  thread_local Compressor compressor;
  return compressor.c;
}

namespace {

// A stored deflate block holds at most this many bytes.
constexpr size_t kStoredBlockMax = 65535;

// The whole buffer in the zlib format.
bool CompressWhole(std::string_view in, PackedBytes* out) {
  libdeflate_compressor* compressor = ThreadDeflateCompressor();
  if (!compressor) return false;
  const size_t bound = libdeflate_zlib_compress_bound(compressor, in.size());
  out->data.reset(new (std::nothrow) char[bound]);
  if (!out->data) return false;
  out->size = libdeflate_zlib_compress(compressor, in.data(), in.size(), out->data.get(), bound);
  return out->size > 0;
}

// zlib's streaming inflation: decides what libdeflate cannot tell apart, a
// stream larger than the cap from a damaged one that seems to run on.
InflateResult InflateStreaming(std::string_view in, uint64_t cap, std::string* out) {
  out->clear();
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return InflateResult::kCorrupt;
  InflateResult result = InflateResult::kCorrupt;
  const auto* next = reinterpret_cast<const Bytef*>(in.data());
  size_t left = in.size();
  // Output grows in steps, never past cap plus one byte (the byte that tells
  // a stream of exactly cap bytes from a larger one).
  const uint64_t limit = cap + 1;
  for (;;) {
    if (z.avail_in == 0 && left > 0) {
      const size_t take = std::min<size_t>(left, size_t(1) << 30);
      z.next_in = const_cast<Bytef*>(next);
      z.avail_in = static_cast<uInt>(take);
      next += take;
      left -= take;
    }
    const uint64_t have = out->size();
    if (have >= limit) {
      result = InflateResult::kTooLarge;
      break;
    }
    const uint64_t step = std::min<uint64_t>(std::max<uint64_t>(have, 16 * 1024), limit - have);
    out->resize(size_t(have + step));
    z.next_out = reinterpret_cast<Bytef*>(out->data() + have);
    z.avail_out = static_cast<uInt>(std::min<uint64_t>(step, uint64_t(1) << 30));
    const uInt before = z.avail_out;
    const int rc = inflate(&z, Z_NO_FLUSH);
    out->resize(size_t(have + (before - z.avail_out)));
    if (rc == Z_STREAM_END) {
      result = out->size() > cap ? InflateResult::kTooLarge : InflateResult::kOk;
      break;
    }
    if (rc != Z_OK && rc != Z_BUF_ERROR) break;
    // No progress with all input consumed: the data stops short.
    if (rc == Z_BUF_ERROR && z.avail_in == 0 && left == 0) break;
  }
  inflateEnd(&z);
  if (result != InflateResult::kOk) out->clear();
  return result;
}

}  // namespace

FlateSink::FlateSink(ByteSink& next, FlateMode mode) : next_(next), mode_(mode) {
  if (mode_ == FlateMode::kStored) block_.reserve(kStoredBlockMax);
}

FlateSink::~FlateSink() = default;

bool FlateSink::Emit(const uint8_t* data, size_t n) {
  if (n == 0) return true;
  if (headerFlags_ >= 0 && emitted_ < 2) {
    // The header's flag byte may arrive in this piece; patch a copy.
    std::string piece(reinterpret_cast<const char*>(data), n);
    const uint64_t at = 1 - emitted_;
    if (at < n) piece[at] = char(headerFlags_);
    emitted_ += n;
    return next_.Write(piece.data(), piece.size());
  }
  emitted_ += n;
  return next_.Write(data, n);
}

bool FlateSink::EmitStoredBlock(bool final) {
  const size_t n = block_.size();
  const uint8_t head[5] = {uint8_t(final ? 1 : 0), uint8_t(n), uint8_t(n >> 8), uint8_t(~n),
                           uint8_t(~n >> 8)};
  bool ok = Emit(head, sizeof head) && Emit(block_.data(), n);
  block_.clear();
  return ok;
}

bool FlateSink::Write(const void* data, size_t n) {
  if (failed_ || finished_) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  if (mode_ == FlateMode::kCompress) {
    pending_.append(reinterpret_cast<const char*>(p), n);
    return true;
  }
  if (emitted_ == 0) {
    const uint8_t header[2] = {0x78, 0x01};
    failed_ = !Emit(header, 2);
  }
  while (n > 0 && !failed_) {
    const size_t take = std::min(n, kStoredBlockMax - block_.size());
    adler_ = adler32_z(adler_, p, take);
    block_.insert(block_.end(), p, p + take);
    p += take;
    n -= take;
    if (block_.size() == kStoredBlockMax) failed_ = !EmitStoredBlock(false);
  }
  return !failed_;
}

bool FlateSink::Finish() {
  if (failed_ || finished_) return false;
  finished_ = true;
  if (mode_ == FlateMode::kCompress) {
    PackedBytes packed;
    failed_ = !CompressWhole(pending_, &packed);
    std::string().swap(pending_);
    if (!failed_) failed_ = !Emit(reinterpret_cast<const uint8_t*>(packed.data.get()), packed.size);
  } else {
    if (emitted_ == 0) {
      const uint8_t header[2] = {0x78, 0x01};
      failed_ = !Emit(header, 2);
    }
    if (!failed_) failed_ = !EmitStoredBlock(true);
    const uint8_t trailer[4] = {uint8_t(adler_ >> 24), uint8_t(adler_ >> 16), uint8_t(adler_ >> 8),
                                uint8_t(adler_)};
    if (!failed_) failed_ = !Emit(trailer, 4);
  }
  // The next stage is finished by its owner: a flate sink usually feeds a
  // buffer that is written on afterwards.
  return !failed_;
}

bool Deflate(std::string_view in, FlateMode mode, std::string* out, int headerFlags) {
  if (mode == FlateMode::kCompress) {
    PackedBytes packed;
    if (!CompressWhole(in, &packed)) return false;
    if (headerFlags >= 0) packed.data[1] = char(headerFlags);
    out->assign(packed.data.get(), packed.size);
    return true;
  }
  MemorySink memory;
  FlateSink flate(memory, mode);
  if (headerFlags >= 0) flate.SetHeaderFlags(uint8_t(headerFlags));
  if (!flate.Write(in) || !flate.Finish()) return false;
  *out = std::move(memory.bytes());
  return true;
}

namespace {

// Inflates with libdeflate into a buffer room(size) gives, trying a guess of
// the size and doubling it. The buffer is never larger than cap plus one
// byte (the byte that tells a stream of exactly cap bytes from a larger
// one); it is the result itself, so no second copy of a large page exists.
// kTooLarge with *produced == SIZE_MAX: only streaming can tell.
template <class Room>
InflateResult InflateWhole(std::string_view in, uint64_t cap, Room room, size_t* produced) {
  struct Decompressor {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    ~Decompressor() { libdeflate_free_decompressor(d); }
  };
  thread_local Decompressor decompressor;
  if (!decompressor.d) return InflateResult::kCorrupt;
  const uint64_t limit = cap + 1;
  uint64_t size = std::min<uint64_t>(limit, uint64_t(in.size()) * 5 + 64 * 1024);
  for (;;) {
    if (size > SIZE_MAX / 2) return InflateResult::kTooLarge;
    char* buffer = room(size_t(size));
    if (!buffer) return InflateResult::kTooLarge;
    size_t inUsed = 0;
    const libdeflate_result r = libdeflate_zlib_decompress_ex(decompressor.d, in.data(), in.size(), buffer,
                                                              size_t(size), &inUsed, produced);
    if (r == LIBDEFLATE_SUCCESS) return *produced > cap ? InflateResult::kTooLarge : InflateResult::kOk;
    if (r != LIBDEFLATE_INSUFFICIENT_SPACE) return InflateResult::kCorrupt;
    if (size >= limit) {
      *produced = SIZE_MAX;
      return InflateResult::kTooLarge;
    }
    size = std::min(limit, size * 2);
  }
}

}  // namespace

InflateResult Inflate(std::string_view in, uint64_t cap, PackedBytes* out) {
  // Not cleared first: room beyond what the data fill is never touched.
  auto room = [out](size_t size) {
    out->data.reset(new (std::nothrow) char[size]);
    return out->data.get();
  };
  size_t produced = 0;
  InflateResult r = InflateWhole(in, cap, room, &produced);
  if (r == InflateResult::kTooLarge && produced == SIZE_MAX) {
    std::string text;
    r = InflateStreaming(in, cap, &text);
    if (r == InflateResult::kOk) {
      out->data = std::make_unique<char[]>(text.size());
      std::copy(text.begin(), text.end(), out->data.get());
      produced = text.size();
    }
  }
  if (r != InflateResult::kOk) {
    out->data.reset();
    produced = 0;
  }
  out->size = produced;
  return r;
}

InflateResult Inflate(std::string_view in, uint64_t cap, std::string* out) {
  auto room = [out](size_t size) {
    out->resize(size);
    return out->data();
  };
  size_t produced = 0;
  InflateResult r = InflateWhole(in, cap, room, &produced);
  if (r == InflateResult::kTooLarge && produced == SIZE_MAX) return InflateStreaming(in, cap, out);
  if (r == InflateResult::kOk) {
    out->resize(produced);
  } else {
    out->clear();
  }
  return r;
}

}  // namespace zel
