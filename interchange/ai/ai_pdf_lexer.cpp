/*
 * Splits content-stream and character-map text into tokens, one per call. Next first skips
 * whitespace and % comments. It then reads a literal or hex string, a name, an array or a number
 * and returns true, or passes over a dictionary, returning an empty name operand. Any other token
 * is an operator, returned through *op with false. Arrays call Next recursively, and depth_ bounds
 * that recursion.
 */
#include "interchange/ai/ai_pdf_lexer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zel::ai {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Characters that are not hex digits, whitespace included, are skipped; an odd final digit is
// padded with zero: "41 4" gives 0x41 then 0x40.
std::string HexBytes(std::string_view hex) {
  std::string out;
  int high = -1;
  for (char ch : hex) {
    const int v = HexValue(ch);
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      out += char(high * 16 + v);
      high = -1;
    }
  }
  if (high >= 0) out += char(high * 16);
  return out;
}

bool IsDelim(char c) {
  return IsWhite(c) || c == '/' || c == '[' || c == ']' || c == '(' || c == ')' || c == '<' || c == '>' ||
         c == '{' || c == '}' || c == '%';
}

}  // namespace

std::string Lexer::String() {
  std::string out;
  // Called at "("; balanced inner parentheses are kept as text, and the string ends at the
  // matching ")" or at the end of the text.
  int depth = 1;
  ++i_;
  while (i_ < s_.size()) {
    const char ch = s_[i_++];
    if (ch == '(') {
      ++depth;
    } else if (ch == ')') {
      if (--depth == 0) break;
    } else if (ch == '\\' && i_ < s_.size()) {
      const char e = s_[i_++];
      if (e >= '0' && e <= '7') {
        int code = e - '0';
        // Up to three octal digits: \101 gives 'A', and \0 alone gives a zero byte.
        for (int k = 0; k < 2 && i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '7'; ++k) code = code * 8 + (s_[i_++] - '0');
        out += char(code);
      } else if (e == 'n') {
        out += '\n';
      } else if (e == 'r') {
        out += '\r';
      } else if (e == 't') {
        out += '\t';
      } else if (e == '\r' || e == '\n') {
        // A backslash before a line break continues the line and adds nothing.
        if (e == '\r' && i_ < s_.size() && s_[i_] == '\n') ++i_;
      } else {
        // Any other escaped character, such as \( or \\, stands for itself.
        out += e;
      }
      continue;
    }
    out += ch;
  }
  return out;
}

bool Lexer::Next(Operand* out, std::string* op) {
  SkipWhite();
  op->clear();
  if (i_ >= s_.size()) return false;
  const char ch = s_[i_];
  *out = Operand{};
  if (ch == '(') {
    out->kind = Operand::kString;
    out->text = String();
    return true;
  }
  if (ch == '<' && i_ + 1 < s_.size() && s_[i_ + 1] == '<') {
    // A dictionary operand (marked content, inline image): passed over.
    int depth = 0;
    while (i_ + 1 < s_.size()) {
      if (s_[i_] == '<' && s_[i_ + 1] == '<') { ++depth; i_ += 2; continue; }
      if (s_[i_] == '>' && s_[i_ + 1] == '>') { i_ += 2; if (--depth == 0) break; continue; }
      ++i_;
    }
    out->kind = Operand::kName;
    return true;
  }
  if (ch == '<') {
    // An unclosed hex string runs to the end of the text.
    const size_t end = s_.find('>', i_);
    const size_t stop = end == std::string_view::npos ? s_.size() : end;
    out->kind = Operand::kString;
    out->text = HexBytes(s_.substr(i_ + 1, stop - i_ - 1));
    i_ = std::min(stop + 1, s_.size());
    return true;
  }
  if (ch == '[') {
    ++i_;
    out->kind = Operand::kArray;
    // Arrays inside arrays are flattened; a file nesting them without end
    // must not exhaust the stack.
    if (depth_ >= kMaxArrayDepth) return true;
    ++depth_;
    Operand item;
    std::string inner;
    while (true) {
      SkipWhite();
      if (i_ >= s_.size()) break;
      if (s_[i_] == ']') {
        ++i_;
        break;
      }
      // A false return here always means an operator, since the end of the text was checked just
      // above.
      if (!Next(&item, &inner)) continue;  // stray operators inside arrays are dropped
      // The elements of an inner array are not added; at most 100000 items are kept.
      if (item.kind != Operand::kArray && out->items.size() < 100000) out->items.push_back(item);
    }
    --depth_;
    return true;
  }
  if (ch == '/') {
    size_t end = i_ + 1;
    while (end < s_.size() && !IsDelim(s_[end])) ++end;
    out->kind = Operand::kName;
    out->text = std::string(s_.substr(i_ + 1, end - i_ - 1));
    i_ = end;
    return true;
  }
  size_t end = i_ + 1;
  while (end < s_.size() && !IsDelim(s_[end])) ++end;
  const std::string_view token = s_.substr(i_, end - i_);
  i_ = end;
  double v = 0;
  // A leading "+" is skipped before from_chars. The whole token must parse to a finite number, so
  // "1.5" is an operand while "Tj" and "inf" become operators.
  const char* first = token.data() + (token[0] == '+' ? 1 : 0);
  const auto r = std::from_chars(first, token.data() + token.size(), v);
  if (r.ec == std::errc() && r.ptr == token.data() + token.size() && std::isfinite(v)) {
    out->number = v;
    return true;
  }
  *op = std::string(token);
  return false;
}

}  // namespace zel::ai
