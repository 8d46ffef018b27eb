#include "interchange/hpgl/hpgl_cursor.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace zel {

namespace {

bool StartsNumber(int c) { return c == '+' || c == '-' || c == '.' || IsAsciiDigit(c); }

}  // namespace

bool HpglCursor::StartsWith(std::string_view word) const {
  if (word.size() > data_.size() - pos_) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (UpperAscii(static_cast<unsigned char>(data_[pos_ + i])) != UpperAscii(static_cast<unsigned char>(word[i])))
      return false;
  }
  return true;
}

bool HpglCursor::ReadNumber(double* value) {
  for (;;) {
    const int c = Peek();
    if (c < 0 || c == ';' || c == kEsc || IsAsciiLetter(c)) return false;
    if (!StartsNumber(c)) {
      Skip();
      continue;
    }
    // The number: its first character and every following digit or point.
    size_t end = pos_ + 1;
    while (end < data_.size() && (IsAsciiDigit(data_[end]) || data_[end] == '.')) ++end;
    std::string_view text = data_.substr(pos_, end - pos_);
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
      negative = text[0] == '-';
      text.remove_prefix(1);
    }
    double v = 0.0;
    const auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (stop == text.data()) {
      // "-" or "." alone, or "-." : no digits, a stray character.
      Skip();
      continue;
    }
    if (ec == std::errc::result_out_of_range) {
      // Too many digits: huge when the whole part has a non-zero digit,
      // otherwise too small to matter.
      const std::string_view whole = text.substr(0, text.find('.'));
      v = whole.find_first_not_of('0') != std::string_view::npos ? HUGE_VAL : 0.0;
    }
    // "1.2.3" gives 1.2; the rest is the next number.
    pos_ = static_cast<size_t>(stop - data_.data());
    *value = negative ? -v : v;
    return true;
  }
}

void HpglCursor::SkipParameters() {
  for (;;) {
    const int c = Peek();
    if (c < 0 || c == kEsc || IsAsciiLetter(c)) return;
    Skip();
    if (c == ';') return;
    if (c == '"') {
      while (!AtEnd() && Next() != '"') {
      }
    }
  }
}

bool HpglCursor::SkipLabel(int terminator) {
  if (AtEnd()) return false;
  const void* found = std::memchr(data_.data() + pos_, terminator, data_.size() - pos_);
  if (!found) {
    pos_ = data_.size();
    return false;
  }
  pos_ = static_cast<size_t>(static_cast<const char*>(found) - data_.data()) + 1;
  return true;
}

void HpglCursor::SkipLine() {
  while (!AtEnd() && Next() != '\n') {
  }
}

}  // namespace zel
