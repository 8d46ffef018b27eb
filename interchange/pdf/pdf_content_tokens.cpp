/*
 * Splits a page content stream into operators and their operands, using the QPDF tokenizer over an
 * in-memory copy of the stream. Next gathers operands until an operator word appears, and Operand
 * builds each one, recursing into arrays and dictionaries. InlineImage reads the raw bytes after
 * an ID operator once Next has returned it. Lookup finds a value in a dictionary operand, which is
 * stored as alternating key and value items. All of these share one tokenizer position, so the
 * calls must follow the order of the stream.
 */
#include "interchange/pdf/pdf_content_tokens.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "interchange/pdf/qpdf_api.h"

#include "interchange/pdf/pdf_limits.h"

namespace zel::pdf {

using Token = QPDFTokenizer::Token;

ContentTokens::ContentTokens(std::string data)
    : input_(std::make_shared<BufferInputSource>("content", data)) {
  // allowEOF makes the end of the buffer come back as an eof token, which Next and Operand use to
  // stop.
  tokenizer_.allowEOF();
}

ContentTokens::~ContentTokens() = default;

bool ContentTokens::Operand(const Token& token, struct Operand* out, int depth) {
  out->items.clear();
  out->text.clear();
  switch (token.getType()) {
    case QPDFTokenizer::tt_integer:
    case QPDFTokenizer::tt_real: {
      out->kind = Operand::kNumber;
      const std::string& v = token.getValue();
      const char* first = v.data();
      const char* last = first + v.size();
      if (first != last && *first == '+') ++first;  // from_chars takes no plus sign
      double d = 0;
      // A value that from_chars cannot read is passed to strtod instead.
      if (std::from_chars(first, last, d).ec != std::errc()) d = std::strtod(v.c_str(), nullptr);
      // Huge numbers stay huge (the shape holding one is dropped later).
      out->number = d == d ? std::clamp(d, -1e30, 1e30) : 0;
      return true;
    }
    case QPDFTokenizer::tt_name: {
      out->kind = Operand::kName;
      const std::string& v = token.getValue();
      // Names are kept without their leading slash.
      out->text = !v.empty() && v[0] == '/' ? v.substr(1) : v;
      return true;
    }
    case QPDFTokenizer::tt_string:
      out->kind = Operand::kString;
      out->text = token.getValue();
      return true;
    case QPDFTokenizer::tt_array_open:
    case QPDFTokenizer::tt_dict_open: {
      const bool array = token.getType() == QPDFTokenizer::tt_array_open;
      out->kind = array ? Operand::kArray : Operand::kDict;
      const QPDFTokenizer::token_type_e close = array ? QPDFTokenizer::tt_array_close : QPDFTokenizer::tt_dict_close;
      // Items are read until the matching close token; reaching the end of input first fails the
      // whole operand.
      for (;;) {
        Token t = tokenizer_.readToken(input_, "content", true);
        if (t.getType() == QPDFTokenizer::tt_eof) return false;
        if (t.getType() == close) return true;
        struct Operand item;
        // Past kMaxObjectDepth an item is stored as kOther instead of being parsed further.
        if (depth >= kMaxObjectDepth) {
          item.kind = Operand::kOther;
        } else if (!Operand(t, &item, depth + 1)) {
          if (t.getType() == QPDFTokenizer::tt_word || t.getType() == QPDFTokenizer::tt_bad) continue;  // a stray word inside
          return false;
        }
        // Items past 65536 are read and dropped.
        if (out->items.size() < 65536) out->items.push_back(std::move(item));
      }
    }
    case QPDFTokenizer::tt_bool:
    case QPDFTokenizer::tt_null:
      out->kind = Operand::kOther;
      out->text = token.getValue();
      return true;
    default:
      return false;
  }
}

bool ContentTokens::Next(std::vector<struct Operand>* operands, std::string* op) {
  // Operands pile up until an operator word; beyond kMaxOperands they are dropped, and an operand
  // that fails to read ends the stream.
  operands->clear();
  for (;;) {
    Token t = tokenizer_.readToken(input_, "content", true);
    switch (t.getType()) {
      case QPDFTokenizer::tt_eof:
        return false;
      case QPDFTokenizer::tt_word:
        *op = t.getValue();
        return true;
      case QPDFTokenizer::tt_bad:
      case QPDFTokenizer::tt_array_close:
      case QPDFTokenizer::tt_dict_close:
      case QPDFTokenizer::tt_brace_open:
      case QPDFTokenizer::tt_brace_close:
        // Damage between operators: skipped, as viewers do.
        continue;
      default: {
        struct Operand o;
        if (!Operand(t, &o, 0)) return false;
        if (operands->size() < kMaxOperands) operands->push_back(std::move(o));
      }
    }
  }
}

// Called after Next has returned ID: it skips the single white-space byte after ID, reads the raw
// data and succeeds only if EI follows.
bool ContentTokens::InlineImage(std::string* data) {
  char white = 0;
  input_->read(&white, 1);
  tokenizer_.expectInlineImage(input_);
  Token t = tokenizer_.readToken(input_, "inline image", true);
  if (t.getType() != QPDFTokenizer::tt_inline_image) return false;
  *data = t.getValue();
  // The data end where "EI" begins; the white space before it is no data
  // (pictures are sized by their dictionary, so a byte too many is harmless).
  Token ei = tokenizer_.readToken(input_, "inline image", true);
  return ei.getType() == QPDFTokenizer::tt_word && ei.getValue() == "EI";
}

const Operand* Lookup(const Operand& dict, const char* key, const char* shortKey) {
  if (dict.kind != Operand::kDict) return nullptr;
  // Dictionary items alternate key and value; a trailing key without a value, and keys that are
  // not names, are passed over.
  for (size_t i = 0; i + 1 < dict.items.size(); i += 2) {
    const Operand& k = dict.items[i];
    if (k.kind != Operand::kName) continue;
    if (k.text == key || (shortKey && k.text == shortKey)) return &dict.items[i + 1];
  }
  return nullptr;
}

}  // namespace zel::pdf
