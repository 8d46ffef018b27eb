// A read position over the bytes of a plotter file, with the small scanning
// steps the reader is made of. Every look-ahead checks the end of the
// buffer: a file may stop anywhere, in a mnemonic, a number or an escape.
#pragma once

#include <cstddef>
#include <string_view>

namespace zel {

inline constexpr int kEsc = 27;
inline constexpr int kEtx = 3;

class HpglCursor {
 public:
  explicit HpglCursor(std::string_view data) : data_(data) {}

  bool AtEnd() const { return pos_ >= data_.size(); }
  size_t offset() const { return pos_; }
  // The byte `ahead` places on (0..255), or -1 past the end.
  int Peek(size_t ahead = 0) const {
    return ahead < data_.size() - pos_ ? static_cast<unsigned char>(data_[pos_ + ahead]) : -1;
  }
  void Skip(size_t n = 1) { pos_ = n < data_.size() - pos_ ? pos_ + n : data_.size(); }
  // Takes the next byte (-1 at the end).
  int Next() {
    const int c = Peek();
    Skip();
    return c;
  }

  // The bytes from..to (offsets taken from this cursor).
  std::string_view Span(size_t from, size_t to) const { return data_.substr(from, to - from); }

  // True when the bytes here start with `word`, compared without case.
  bool StartsWith(std::string_view word) const;

  // Reads one number parameter. Separators and stray characters before it
  // are passed over; ";" or the end mean there is none, and so does a letter
  // or an escape, which stay for the instruction scan. A sign or point
  // without digits is passed over as a stray character.
  bool ReadNumber(double* value);

  // Passes over the rest of an instruction's parameters: up to and including
  // ";", or up to the next letter or escape. Quoted strings are passed over
  // whole, so letters inside them are never read as instructions.
  void SkipParameters();

  // Passes over label text up to and including `terminator`. False when the
  // file ends first.
  bool SkipLabel(int terminator);

  // Passes over the rest of the line (PJL commands).
  void SkipLine();

 private:
  std::string_view data_;
  size_t pos_ = 0;
};

inline bool IsAsciiLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsAsciiDigit(int c) { return c >= '0' && c <= '9'; }
inline int UpperAscii(int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

}  // namespace zel
