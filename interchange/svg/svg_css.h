// Style declarations ("fill: red; stroke-width: 2") and the simple rules of
// <style> sheets: selectors made of an element name, classes and an id
// (".a", "rect.b", "#c", "*"), in comma lists. Rules with other selectors
// (descendants, attributes, pseudo-classes) and at-rules are skipped and
// counted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/svg/svg_xml.h"

namespace zel::svg {

using DeclarationFn = std::function<void(std::string_view name, std::string_view value)>;

// Calls f for every "name: value" of a declaration block, trimmed, in order.
// Comments are skipped; "!important" is dropped from values.
void ForEachDeclaration(std::string_view block, const DeclarationFn& f);

class StyleSheet {
 public:
  // About a second of matching and applying, far beyond real drawings.
  static constexpr uint64_t kDefaultBudget = 200'000'000;
  explicit StyleSheet(uint64_t budget = kDefaultBudget) : budget_(budget) {}

  // Adds the rules of one sheet, up to maxRules in all. Returns the number
  // of rules skipped.
  int Parse(std::string_view text, size_t maxRules = 10000);
  // Calls f for the declarations of every rule that matches the element,
  // least specific first (later rules win among equals). Every rule tried
  // and every byte of declarations applied is spent from one budget for the
  // sheet's life, as many elements times many rules would otherwise grow
  // with the square of the file; once it is spent, this applies nothing
  // and returns false.
  bool Apply(const XmlElement& element, const DeclarationFn& f) const;
  bool Empty() const { return rules_.empty(); }

 private:
  struct Selector {
    std::string element;  // "" or "*" for any
    std::string id;
    std::vector<std::string> classes;
    int specificity = 0;
  };
  struct Rule {
    Selector selector;
    std::string declarations;
    size_t order = 0;
  };
  static bool ParseSelector(std::string_view text, Selector* out);
  // `classes`: the element's class names, sorted.
  static bool Matches(const Selector& s, const XmlElement& e, const std::vector<std::string_view>& classes);

  std::vector<Rule> rules_;
  uint64_t budget_;
  mutable uint64_t spent_ = 0;
};

}  // namespace zel::svg
