/*
 * Shared helpers for both readers: which enhanced record types are passed over, short report names
 * for picture records, and builders that turn the picture forms metafiles carry into BMP file
 * images for the decoder. SplitPackedDib cuts a packed DIB into the header part and the pixel part
 * that BmpFileImage takes. BmpFileOfBitmap16 builds its own 40-byte header and padded rows and
 * ends in BmpFileImage.
 */
#include "interchange/metafile/metafile_records.h"

#include <algorithm>

namespace zel::metafile {

bool IsIgnoredEmfRecord(uint32_t type) {
  switch (type) {
    case 13:   // SETBRUSHORGEX
    case 15:   // SETPIXELV
    case 16:   // SETMAPPERFLAGS
    case 18:   // SETBKMODE
    case 19:   // SETPOLYFILLMODE
    case 20:   // SETROP2
    case 21:   // SETSTRETCHBLTMODE
    case 23:   // SETCOLORADJUSTMENT
    case 25:   // SETBKCOLOR
    case 28:   // SETMETARGN
    case 48:   // SELECTPALETTE
    case 50:   // SETPALETTEENTRIES
    case 51:   // RESIZEPALETTE
    case 52:   // REALIZEPALETTE
    case 53:   // EXTFLOODFILL
    case 58:   // SETMITERLIMIT
    case 65:   // FLATTENPATH
    case 66:   // WIDENPATH
    case 98:   // SETICMMODE
    case 99:   // CREATECOLORSPACE
    case 100:  // SETCOLORSPACE
    case 101:  // DELETECOLORSPACE
    case 111:  // SETICMPROFILEA
    case 112:  // SETICMPROFILEW
    case 115:  // SETLAYOUT
    case 119:  // SETLINKEDUFIS
    case 120:  // SETTEXTJUSTIFICATION
    case 121:  // COLORMATCHTOTARGETW
      return true;
    default:
      return false;
  }
}

const char* RecordName(uint32_t type) {
  switch (type) {
    case 76: return "BITBLT";
    case 77: return "STRETCHBLT";
    case 80: return "SETDIBITSTODEVICE";
    case 81: return "STRETCHDIBITS";
    case 114: return "ALPHABLEND";
    case 116: return "TRANSPARENTBLT";
    default: return "bitmap";
  }
}

// The 14-byte file header is "BM", the total size, four reserved zero bytes, and the offset of the
// pixels, all little-endian. Example: a 1064-byte bmi and 1000 bytes of bits give total 2078 and
// offset 1078.
std::string BmpFileImage(std::string_view bmi, std::string_view bits) {
  const uint64_t total = 14 + uint64_t(bmi.size()) + bits.size();
  const uint64_t offBits = 14 + uint64_t(bmi.size());
  std::string file;
  file.reserve(size_t(total));
  file += "BM";
  // Sizes past 32 bits are written as 0xFFFFFFFF, not wrapped.
  auto u32 = [&](uint64_t v) {
    const uint32_t x = v > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(v);
    for (int i = 0; i < 4; ++i) file += char((x >> (8 * i)) & 0xFF);
  };
  u32(total);
  u32(0);
  u32(offBits);
  file.append(bmi);
  file.append(bits);
  return file;
}

namespace {

uint32_t Le(std::string_view s, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint32_t(uint8_t(s[at + size_t(i)])) << (8 * i);
  return v;
}

void PutLe(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
}

}  // namespace

// A 12-byte header is the core form, with the bit count at offset 10 and 3-byte colour entries.
// Any other size must be at least 40. The split point is header plus masks plus colour table, so
// every read offset stays inside the first 40 bytes already checked.
bool SplitPackedDib(std::string_view dib, std::string_view* bmi, std::string_view* bits) {
  if (dib.size() < 12) return false;
  const uint32_t headerSize = Le(dib, 0, 4);
  uint64_t colors = 0, entry = 4, masks = 0;
  if (headerSize == 12) {
    const uint32_t bitCount = Le(dib, 10, 2);
    // An 8-bit core header gives 256 entries of 3 bytes, so the split falls at 12 + 768 = 780.
    colors = bitCount <= 8 ? (uint64_t(1) << bitCount) : 0;
    entry = 3;
  } else {
    if (headerSize < 40 || dib.size() < 40) return false;
    const uint32_t bitCount = Le(dib, 14, 2), compression = Le(dib, 16, 4), used = Le(dib, 32, 4);
    // A non-zero colours-used field wins; otherwise depths up to 8 bits get the full 2^bits table,
    // and deeper ones get none.
    colors = used != 0 ? used : (bitCount <= 8 ? (uint64_t(1) << bitCount) : 0);
    // Only a bare 40-byte header with compression 3 or 6 has its three or four 4-byte masks stored
    // after it; longer headers already hold them.
    if (compression == 3 && headerSize == 40) masks = 12;
    if (compression == 6 && headerSize == 40) masks = 16;
  }
  // Capping at 256 bounds the table. A huge colours-used field then cannot push the split past the
  // data unchecked.
  if (colors > 256) colors = 256;
  const uint64_t total = uint64_t(headerSize) + masks + colors * entry;
  if (total > dib.size()) return false;
  *bmi = dib.substr(0, size_t(total));
  *bits = dib.substr(size_t(total));
  return true;
}

// The old bitmap keeps width at offset 2 and height at 4 (signed 16-bit), bytes per row at 6, bits
// per pixel in byte 9, and rows from byte 10.
std::string BmpFileOfBitmap16(std::string_view bitmap) {
  if (bitmap.size() < 10) return {};
  const int width = int16_t(Le(bitmap, 2, 2)), height = int16_t(Le(bitmap, 4, 2));
  const uint32_t widthBytes = Le(bitmap, 6, 2), depth = uint8_t(bitmap[9]);
  if (width <= 0 || height <= 0 || (depth != 1 && depth != 24 && depth != 32)) return {};
  // The stored row length must hold a full row. Example: width 10 at 1 bit needs (10 + 7) / 8 = 2
  // bytes.
  if (widthBytes < (uint64_t(width) * depth + 7) / 8) return {};
  const std::string_view rows = bitmap.substr(10);
  if (uint64_t(widthBytes) * uint64_t(height) > rows.size()) return {};
  // BMP rows are padded to 4 bytes. Example: width 10 at 24 bits is 240 bits, (240 + 31) / 32 = 7
  // words, so 28 bytes.
  const uint64_t stride = ((uint64_t(width) * depth + 31) / 32) * 4;
  std::string bmi;
  PutLe(bmi, 40, 4);
  PutLe(bmi, uint32_t(width), 4);
  // A negative height marks a top-down BMP, matching the source row order without reversing rows.
  PutLe(bmi, uint32_t(-height), 4);  // the rows come top first
  PutLe(bmi, 1, 2);
  PutLe(bmi, depth, 2);
  // Compression, image size, both resolutions and both colour counts are zero; for 1 bit a zero
  // colour count means a two-entry table.
  for (int i = 0; i < 6; ++i) PutLe(bmi, 0, 4);
  // The two entries give black for 0 bits and white for 1 bits.
  if (depth == 1) {
    PutLe(bmi, 0x000000, 4);
    PutLe(bmi, 0xFFFFFF, 4);
  }
  std::string bits;
  bits.reserve(size_t(stride * uint64_t(height)));
  for (int y = 0; y < height; ++y) {
    // Each row is cut to at most the stride and zero-filled up to it. Example: 30 stored bytes
    // against a 32-byte stride gives 30 copied and 2 zeros.
    bits.append(rows.substr(size_t(uint64_t(y) * widthBytes), size_t(std::min<uint64_t>(widthBytes, stride))));
    bits.append(size_t(stride - std::min<uint64_t>(widthBytes, stride)), '\0');
  }
  return BmpFileImage(bmi, bits);
}

}  // namespace zel::metafile
