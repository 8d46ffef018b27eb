// Style declarations ("fill: red; stroke-width: 2") and the simple rules of
// <style> sheets: selectors made of an element name, classes and an id
// (".a", "rect.b", "#c", "*"), in comma lists. Rules with other selectors
// (descendants, attributes, pseudo-classes) and at-rules are skipped and
// counted.
#pragma once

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
  // Adds the rules of one sheet, up to maxRules in all. Returns the number
  // of rules skipped.
  int Parse(std::string_view text, size_t maxRules = 10000);
  // Calls f for the declarations of every rule that matches the element,
  // least specific first (later rules win among equals).
  void Apply(const XmlElement& element, const DeclarationFn& f) const;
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
  static bool Matches(const Selector& s, const XmlElement& e);

  std::vector<Rule> rules_;
};

}  // namespace zel::svg
