// The operands and operators of a content stream, read with libqpdf's
// tokenizer: numbers, names, strings, arrays and dictionaries become
// operands, every other word is an operator.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "interchange/pdf/qpdf_api.h"


namespace zel::pdf {

struct Operand {
  enum Kind { kNumber, kName, kString, kArray, kDict, kOther };
  Kind kind = kOther;
  double number = 0;
  std::string text;            // a name without its slash, a string's bytes
  std::vector<Operand> items;  // an array's items; a dictionary's keys and values in turn
  bool IsNumber() const { return kind == kNumber; }
};

class ContentTokens {
 public:
  explicit ContentTokens(std::string data);
  ~ContentTokens();

  // The operands before the next operator, and the operator; false at the
  // end of the data. Operands past the cap are dropped.
  bool Next(std::vector<Operand>* operands, std::string* op);
  // Right after the operator "ID": the inline picture's bytes up to "EI",
  // which is consumed too. False when the data run to the end.
  bool InlineImage(std::string* data);

 private:
  bool Operand(const QPDFTokenizer::Token& token, struct Operand* out, int depth);

  std::shared_ptr<InputSource> input_;
  QPDFTokenizer tokenizer_;
};

// A dictionary operand's value for a key (either of two spellings), or null.
const Operand* Lookup(const Operand& dict, const char* key, const char* shortKey = nullptr);

}  // namespace zel::pdf
