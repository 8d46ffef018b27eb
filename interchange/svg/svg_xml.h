// The element tree of an SVG file, read with expat.
//
// Elements of the SVG namespace (or of none, as hand-written files often
// are) keep their local name; elements of any other namespace are kept
// under the name "" so that the reader passes over them and their content.
// Attributes of the xlink, xml, program and Inkscape namespaces are named
// with the prefixes "xlink:", "xml:", "zel:" and "inkscape:"; others of a
// foreign namespace are dropped. Character data becomes children with the name "#text".
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zel::svg {

inline constexpr const char* kSvgNamespace = "http://www.w3.org/2000/svg";
inline constexpr const char* kXlinkNamespace = "http://www.w3.org/1999/xlink";
inline constexpr const char* kZelNamespace = "urn:x-zel:drawing";

// Limits that keep a hostile file from exhausting memory or the stack.
inline constexpr size_t kMaxXmlElements = 1000000;
inline constexpr size_t kMaxXmlDepth = 200;

struct XmlElement {
  std::string name;  // local name, "#text" for character data, "" for foreign elements
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;  // the characters of a "#text" node
  std::vector<std::unique_ptr<XmlElement>> children;
  long line = 0;

  // The attribute's value, or null.
  const std::string* Attribute(std::string_view name) const;
  bool IsText() const { return name == "#text"; }
};

struct XmlDocument {
  std::unique_ptr<XmlElement> root;
  // Elements left out because of the limits above.
  size_t droppedElements = 0;
  long firstDroppedLine = 0;
};

// Parses the bytes. False with *error ("not well-formed (invalid token) at
// line 3") when they are not a well-formed XML document.
bool ParseXml(std::string_view bytes, XmlDocument* out, std::string* error);

}  // namespace zel::svg
