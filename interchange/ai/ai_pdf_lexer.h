// Tokens of PDF content streams and character maps: numbers, names,
// strings, arrays (flattened) and operators.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace zel::ai {

struct Operand {
  enum Kind { kNumber, kName, kString, kArray } kind = kNumber;
  double number = 0;
  std::string text;              // name without "/", or string bytes
  std::vector<Operand> items;    // array elements (numbers and strings)
};

inline bool IsWhite(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f' || c == '\0'; }

// Tokens of a content stream, one at a time.
class Lexer {
 public:
  explicit Lexer(std::string_view s) : s_(s) {}
  bool AtEnd() {
    SkipWhite();
    return i_ >= s_.size();
  }
  // An operand, or false with *op set to the operator met instead.
  bool Next(Operand* out, std::string* op);
  size_t pos() const { return i_; }
  void Skip(size_t to) { i_ = std::min(to, s_.size()); }
  std::string_view text() const { return s_; }

 private:
  void SkipWhite() {
    while (i_ < s_.size()) {
      if (IsWhite(s_[i_])) {
        ++i_;
      } else if (s_[i_] == '%') {
        while (i_ < s_.size() && s_[i_] != '\n' && s_[i_] != '\r') ++i_;
      } else {
        break;
      }
    }
  }
  std::string String();

  static constexpr int kMaxArrayDepth = 32;
  std::string_view s_;
  size_t i_ = 0;
  int depth_ = 0;
};

}  // namespace zel::ai
