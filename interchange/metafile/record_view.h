// Bounds-checked little-endian reads inside one metafile record.
//
// Every offset and length is checked against the record in 64 bits before
// anything is read, so counts and offsets taken from a file can never reach
// past the record that carries them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace zel::metafile {

class RecordView {
 public:
  RecordView() = default;
  explicit RecordView(std::string_view bytes) : bytes_(bytes) {}

  size_t size() const { return bytes_.size(); }
  std::string_view bytes() const { return bytes_; }

  // True when [offset, offset + length) lies inside the record.
  bool Fits(uint64_t offset, uint64_t length) const {
    return offset <= bytes_.size() && length <= bytes_.size() - offset;
  }
  // The same for count items of itemSize bytes each; the product is formed
  // only once it cannot overflow.
  bool FitsArray(uint64_t offset, uint64_t count, uint64_t itemSize) const {
    if (offset > bytes_.size()) return false;
    const uint64_t room = bytes_.size() - offset;
    return itemSize == 0 || count <= room / itemSize;
  }
  [[nodiscard]] bool Slice(uint64_t offset, uint64_t length, std::string_view* out) const {
    if (!Fits(offset, length)) return false;
    *out = bytes_.substr(size_t(offset), size_t(length));
    return true;
  }

  [[nodiscard]] bool U8(uint64_t offset, uint8_t* v) const {
    if (!Fits(offset, 1)) return false;
    *v = uint8_t(bytes_[size_t(offset)]);
    return true;
  }
  [[nodiscard]] bool U16(uint64_t offset, uint16_t* v) const {
    if (!Fits(offset, 2)) return false;
    *v = uint16_t(Byte(offset) | (Byte(offset + 1) << 8));
    return true;
  }
  [[nodiscard]] bool I16(uint64_t offset, int16_t* v) const {
    uint16_t u;
    if (!U16(offset, &u)) return false;
    *v = int16_t(u);
    return true;
  }
  [[nodiscard]] bool U32(uint64_t offset, uint32_t* v) const {
    if (!Fits(offset, 4)) return false;
    *v = Byte(offset) | (Byte(offset + 1) << 8) | (Byte(offset + 2) << 16) | (Byte(offset + 3) << 24);
    return true;
  }
  [[nodiscard]] bool I32(uint64_t offset, int32_t* v) const {
    uint32_t u;
    if (!U32(offset, &u)) return false;
    *v = int32_t(u);
    return true;
  }
  [[nodiscard]] bool F32(uint64_t offset, float* v) const {
    uint32_t u;
    if (!U32(offset, &u)) return false;
    std::memcpy(v, &u, 4);
    return true;
  }

 private:
  uint32_t Byte(uint64_t offset) const { return uint8_t(bytes_[size_t(offset)]); }
  std::string_view bytes_;
};

}  // namespace zel::metafile
