/*
 * Parses a small part of CSS and applies it to SVG elements. Parse splits each rule into one entry
 * per selector and records its source position. Apply finds the entries matching an element and
 * orders them by specificity, with source order breaking ties. It then passes each declaration,
 * lowest specificity first, to a callback. Only type, universal, class and id selectors are read;
 * at-rules, other selectors and rules past the cap are counted as skipped. Apply adds its work to
 * spent_ and refuses elements once spent_ reaches budget_.
 */
#include "interchange/svg/svg_css.h"

#include <algorithm>

#include "interchange/svg/svg_grammar.h"

namespace zel::svg {

namespace {

// The text without /* comments */.
std::string WithoutComments(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      const size_t end = s.find("*/", i + 2);
      // An unclosed comment swallows the rest of the text.
      if (end == std::string_view::npos) break;
      // i lands on the closing '/', and the loop's increment steps past it.
      i = end + 1;
      continue;
    }
    out += s[i];
  }
  return out;
}

// Bytes of 0x80 and above count as name characters, so UTF-8 names pass whole.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Offset just past the block that opens at s[open] == '{', or npos.
size_t BlockEnd(std::string_view s, size_t open) {
  // Nested braces are counted, so a block holding blocks ends at its own matching brace; an
  // unclosed block gives npos.
  int depth = 0;
  for (size_t i = open; i < s.size(); ++i) {
    if (s[i] == '{') ++depth;
    if (s[i] == '}' && --depth == 0) return i + 1;
  }
  return std::string_view::npos;
}

}  // namespace

void ForEachDeclaration(std::string_view block, const DeclarationFn& f) {
  const std::string text = WithoutComments(block);
  std::string_view s = text;
  while (!s.empty()) {
    const size_t end = s.find(';');
    std::string_view decl = s.substr(0, end);
    // A last declaration without ';' is still taken, and the loop ends once the text is used up.
    s = end == std::string_view::npos ? std::string_view() : s.substr(end + 1);
    const size_t colon = decl.find(':');
    // Pieces without a colon, such as the empty piece between two semicolons, are ignored.
    if (colon == std::string_view::npos) continue;
    const std::string_view name = Trim(decl.substr(0, colon));
    std::string_view value = Trim(decl.substr(colon + 1));
    const size_t bang = value.find('!');
    // Anything from '!' on, such as "!important", is dropped, so such a declaration counts like
    // any other.
    if (bang != std::string_view::npos) value = Trim(value.substr(0, bang));
    if (!name.empty()) f(name, value);
  }
}

bool StyleSheet::ParseSelector(std::string_view text, Selector* out) {
  std::string_view s = Trim(text);
  if (s.empty()) return false;
  Selector sel;
  size_t i = 0;
  // '*' matches any element and adds nothing, while a leading name adds 1, so "rect" alone has
  // specificity 1.
  if (s[0] == '*') {
    i = 1;
  } else {
    while (i < s.size() && IsNameChar(s[i])) ++i;
    sel.element = std::string(s.substr(0, i));
    if (i > 0) sel.specificity += 1;
  }
  // Each later part must be ".name" or "#name": "rect.a#b" gets 1 + 10 + 100 = 111.
  while (i < s.size()) {
    const char kind = s[i++];
    const size_t start = i;
    while (i < s.size() && IsNameChar(s[i])) ++i;
    // A lone '.' or '#' with no name after it makes the selector fail.
    if (i == start) return false;
    const std::string name(s.substr(start, i - start));
    if (kind == '.') {
      sel.classes.push_back(name);
      sel.specificity += 10;
    } else if (kind == '#') {
      sel.id = name;
      sel.specificity += 100;
    } else {
      return false;  // combinators, attributes, pseudo-classes
    }
  }
  *out = std::move(sel);
  return true;
}

int StyleSheet::Parse(std::string_view text, size_t maxRules) {
  const std::string clean = WithoutComments(text);
  std::string_view s = clean;
  int skipped = 0;
  while (true) {
    SkipSpaces(s);
    if (s.empty()) break;
    const size_t open = s.find('{');
    if (open == std::string_view::npos) break;
    size_t end = BlockEnd(s, open);
    // An unclosed block runs to the end of the text, and all of that is its body.
    const size_t bodyEnd = end == std::string_view::npos ? s.size() : end - 1;
    if (end == std::string_view::npos) end = s.size();
    const std::string_view prelude = Trim(s.substr(0, open));
    const std::string_view body = s.substr(open + 1, bodyEnd - open - 1);
    s.remove_prefix(end);
    // At-rules such as @media are skipped whole, their nested blocks included, and counted once.
    if (!prelude.empty() && prelude[0] == '@') {
      ++skipped;
      continue;
    }
    std::string_view list = prelude;
    while (true) {
      const size_t comma = list.find(',');
      Selector sel;
      // Each comma-separated selector becomes its own rule sharing the body, with rules_.size() as
      // its source position. Once maxRules is reached, further selectors only count as skipped.
      if (rules_.size() < maxRules && ParseSelector(list.substr(0, comma), &sel)) {
        rules_.push_back(Rule{std::move(sel), std::string(body), rules_.size()});
      } else {
        ++skipped;
      }
      if (comma == std::string_view::npos) break;
      list.remove_prefix(comma + 1);
    }
  }
  return skipped;
}

bool StyleSheet::Matches(const Selector& s, const XmlElement& e, const std::vector<std::string_view>& classes) {
  // An empty element name or id in the selector sets no condition.
  if (!s.element.empty() && s.element != e.name) return false;
  if (!s.id.empty()) {
    const std::string* id = e.Attribute("id");
    if (!id || *id != s.id) return false;
  }
  for (const std::string& want : s.classes) {
    // classes must be sorted for the binary search, which Apply does.
    if (!std::binary_search(classes.begin(), classes.end(), std::string_view(want))) return false;
  }
  return true;
}

bool StyleSheet::Apply(const XmlElement& element, const DeclarationFn& f) const {
  // With no rules nothing is charged, and every element succeeds.
  if (rules_.empty()) return true;
  // Once the budget is spent, every later element is refused.
  if (spent_ >= budget_) return false;
  // The element's classes are split once, not once per rule and class.
  std::vector<std::string_view> classes;
  if (const std::string* cls = element.Attribute("class")) {
    std::string_view list = *cls;
    // Cost is counted as class-list bytes, one per rule plus its classes, and the declaration
    // bytes of matching rules.
    spent_ += list.size();
    while (true) {
      SkipSpaces(list);
      if (list.empty()) break;
      size_t n = 0;
      while (n < list.size() && !IsSvgSpace(list[n])) ++n;
      classes.push_back(list.substr(0, n));
      list.remove_prefix(n);
    }
    std::sort(classes.begin(), classes.end());
  }
  std::vector<const Rule*> matching;
  for (const Rule& r : rules_) {
    spent_ += 1 + r.selector.classes.size();
    if (Matches(r.selector, element, classes)) matching.push_back(&r);
  }
  // stable_sort keeps source order among equal specificity: with ".a" before ".b", both at 10,
  // ".b" is applied last.
  std::stable_sort(matching.begin(), matching.end(), [](const Rule* a, const Rule* b) {
    return a->selector.specificity < b->selector.specificity;
  });
  // Declarations reach the callback lowest specificity first, so a callback that lets later values
  // replace earlier ones ends with the cascade's result.
  for (const Rule* r : matching) {
    spent_ += r->declarations.size();
    ForEachDeclaration(r->declarations, f);
  }
  return true;
}

}  // namespace zel::svg
