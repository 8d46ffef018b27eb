// Helpers of the metafile tests: fonts pinned to the ones the install
// script installs, small builders of enhanced and plain metafiles, and
// reading bytes through the program's own import.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "interchange/file_dispatch.h"
#include "interchange/import_report.h"
#include "model/drawing.h"

namespace zel::test {


inline std::string DataPath(const std::string& name) { return std::string(ZEL_TEST_DATA) + "/" + name; }

// Little-endian record bytes.
class Bytes {
 public:
  Bytes& U8(uint8_t v) { b_.push_back(char(v)); return *this; }
  Bytes& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
  Bytes& I16(int16_t v) { return U16(uint16_t(v)); }
  Bytes& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
  Bytes& I32(int32_t v) { return U32(uint32_t(v)); }
  Bytes& F32(float v) { uint32_t u; std::memcpy(&u, &v, 4); return U32(u); }
  Bytes& Raw(const std::string& s) { b_ += s; return *this; }
  Bytes& Zeros(size_t n) { b_.append(n, '\0'); return *this; }
  const std::string& str() const { return b_; }
  size_t size() const { return b_.size(); }

 private:
  std::string b_;
};

// An enhanced metafile whose reference device has 10 pixels per
// millimetre, so that one logical unit in MM_TEXT is one tenth of a
// millimetre, the drawing's own unit.
class EmfBuilder {
 public:
  EmfBuilder() {
    head_.U32(1).U32(88).I32(0).I32(0).I32(1000).I32(1000).I32(0).I32(0).I32(10000).I32(10000);
    head_.Raw(" EMF").U32(0x10000).U32(0).U32(0).U16(8).U16(0).U32(0).U32(0).U32(0);
    head_.I32(1000).I32(1000).I32(100).I32(100);
  }
  EmfBuilder& Record(uint32_t type, const Bytes& body) {
    records_.U32(type).U32(uint32_t(8 + body.size())).Raw(body.str());
    return *this;
  }
  EmfBuilder& Record(uint32_t type) { return Record(type, Bytes()); }
  // The file, closed by an EOF record unless open is set.
  std::string File(bool open = false) const {
    std::string f = head_.str() + records_.str();
    if (!open) f += Bytes().U32(14).U32(20).U32(0).U32(16).U32(20).str();
    return f;
  }

 private:
  Bytes head_, records_;
};

// A Windows metafile, with a placeable header when box is given.
class WmfBuilder {
 public:
  WmfBuilder& Placeable(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t inch) {
    placeable_ = Bytes().U32(0x9AC6CDD7u).U16(0).I16(left).I16(top).I16(right).I16(bottom).U16(inch).U32(0).U16(0).str();
    return *this;
  }
  // Words are given in file order.
  WmfBuilder& Record(uint16_t function, const std::vector<int>& words) {
    records_.U32(uint32_t(3 + words.size())).U16(function);
    for (int w : words) records_.U16(uint16_t(w));
    return *this;
  }
  WmfBuilder& RecordBytes(uint16_t function, const Bytes& params) {
    records_.U32(uint32_t(3 + (params.size() + 1) / 2)).U16(function).Raw(params.str());
    if (params.size() % 2) records_.U8(0);
    return *this;
  }
  std::string File() const {
    Bytes header;
    header.U16(1).U16(9).U16(0x300).U32(0).U16(16).U32(0).U16(0);
    return placeable_ + header.str() + records_.str() + Bytes().U32(3).U16(0).str();
  }

 private:
  std::string placeable_;
  Bytes records_;
};

// Writes bytes to a temporary file named with ext and imports it.
struct Imported {
  bool ok = false;
  Drawing drawing;
  ImportReport report;
};

inline std::string TempFile(const std::string& name) {
  return ::testing::TempDir() + "zel-metafile-" + std::to_string(::getpid()) + "-" + name;
}

inline Imported ImportBytes(const std::string& bytes, const std::string& ext = ".emf") {
  const std::string path = TempFile("import" + ext);
  std::ofstream(path, std::ios::binary) << bytes;
  Imported r;
  r.ok = ImportFile(r.drawing, path, &r.report);
  std::remove(path.c_str());
  return r;
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace zel::test
