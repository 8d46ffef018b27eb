/*
 * Builds the element tree of an XML document with expat's namespace-aware parser. The callbacks
 * share a Builder whose stack holds the open elements. Elements past the depth or count limits are
 * skipped together with their whole subtree, and the skips are counted in the document. Input is
 * fed to expat in slices that fit its int length.
 */
#include "interchange/svg/svg_xml.h"

#include <expat.h>

#include <algorithm>
#include <cstring>

namespace zel::svg {

namespace {

// Expat joins a namespace URI and a local name with this character. It cannot occur in a
// well-formed name or URI.
constexpr char kSeparator = '\x01';

// The stack holds raw pointers into the tree that doc owns.
struct Builder {
  XML_Parser parser = nullptr;
  XmlDocument* doc = nullptr;
  std::vector<XmlElement*> stack;
  size_t elements = 0;
  size_t skipDepth = 0;  // > 0 while inside an element left out
};

// Splits "uri\x01local" into its parts; a name without a namespace has an
// empty uri.
std::pair<std::string_view, std::string_view> SplitName(const char* name) {
  const std::string_view n(name);
  const size_t sep = n.find(kSeparator);
  if (sep == std::string_view::npos) return {{}, n};
  return {n.substr(0, sep), n.substr(sep + 1)};
}

// An empty result means the attribute is dropped.
std::string AttributeName(const char* name) {
  const auto [uri, local] = SplitName(name);
  if (uri.empty()) return std::string(local);
  if (uri == kXlinkNamespace) return "xlink:" + std::string(local);
  if (uri == "http://www.w3.org/XML/1998/namespace") return "xml:" + std::string(local);
  if (uri == kZelNamespace) return "zel:" + std::string(local);
  if (uri == "http://www.inkscape.org/namespaces/inkscape") return "inkscape:" + std::string(local);
  if (uri == kSvgNamespace) return std::string(local);
  return {};
}

void XMLCALL OnStart(void* data, const char* name, const char** attrs) {
  auto* b = static_cast<Builder*>(data);
  if (b->skipDepth > 0 || b->stack.size() >= kMaxXmlDepth || b->elements >= kMaxXmlElements) {
    // Once skipping has begun, every nested start raises skipDepth, so the matching ends unwind
    // it. Each skipped element is counted once, and the line is recorded only for the first one.
    if (b->skipDepth++ == 0) {
      if (b->doc->droppedElements++ == 0) b->doc->firstDroppedLine = long(XML_GetCurrentLineNumber(b->parser));
    } else {
      ++b->doc->droppedElements;
    }
    return;
  }
  ++b->elements;
  auto e = std::make_unique<XmlElement>();
  const auto [uri, local] = SplitName(name);
  // An element of a foreign namespace is still built, with name "", together with its children and
  // attributes.
  if (uri.empty() || uri == kSvgNamespace) e->name = local;
  e->line = long(XML_GetCurrentLineNumber(b->parser));
  // attrs holds name/value pairs ended by a null pointer.
  for (int i = 0; attrs[i] && attrs[i + 1]; i += 2) {
    std::string n = AttributeName(attrs[i]);
    if (!n.empty()) e->attributes.emplace_back(std::move(n), attrs[i + 1]);
  }
  XmlElement* raw = e.get();
  // The first element becomes the root. Later elements attach to the innermost open element.
  if (b->stack.empty()) {
    b->doc->root = std::move(e);
  } else {
    b->stack.back()->children.push_back(std::move(e));
  }
  b->stack.push_back(raw);
}

void XMLCALL OnEnd(void* data, const char*) {
  auto* b = static_cast<Builder*>(data);
  if (b->skipDepth > 0) {
    --b->skipDepth;
    return;
  }
  if (!b->stack.empty()) b->stack.pop_back();
}

void XMLCALL OnCharacters(void* data, const char* s, int len) {
  auto* b = static_cast<Builder*>(data);
  // Text inside skipped subtrees, or outside the root, is dropped.
  if (b->skipDepth > 0 || b->stack.empty()) return;
  XmlElement* parent = b->stack.back();
  // Expat delivers text in pieces; consecutive pieces make one node.
  if (!parent->children.empty() && parent->children.back()->IsText()) {
    parent->children.back()->text.append(s, size_t(len));
    return;
  }
  // Appending to an existing text node does not count toward the limit. Only a new node does.
  if (b->elements >= kMaxXmlElements) return;
  ++b->elements;
  auto t = std::make_unique<XmlElement>();
  t->name = "#text";
  t->text.assign(s, size_t(len));
  parent->children.push_back(std::move(t));
}

}  // namespace

const std::string* XmlElement::Attribute(std::string_view n) const {
  for (const auto& [key, value] : attributes) {
    // A linear search; the first match wins.
    if (key == n) return &value;
  }
  return nullptr;
}

bool ParseXml(std::string_view bytes, XmlDocument* out, std::string* error) {
  *out = XmlDocument();
  Builder b;
  b.doc = out;
  b.parser = XML_ParserCreateNS(nullptr, kSeparator);
  if (!b.parser) {
    if (error) *error = "out of memory";
    return false;
  }
  XML_SetUserData(b.parser, &b);
  XML_SetElementHandler(b.parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(b.parser, OnCharacters);
  // Expat never reads external entities unless asked; parameter entities
  // stay off so a document type cannot pull anything in.
  XML_SetParamEntityParsing(b.parser, XML_PARAM_ENTITY_PARSING_NEVER);
  bool ok = true;
  // Fed in slices: XML_Parse takes an int length.
  constexpr size_t kSlice = size_t(1) << 24;
  size_t pos = 0;
  // The do-while runs at least once, so empty input still reaches expat with the final flag set
  // and gets its error.
  do {
    const size_t n = std::min(kSlice, bytes.size() - pos);
    const bool last = pos + n == bytes.size();
    if (XML_Parse(b.parser, bytes.data() + pos, int(n), last) == XML_STATUS_ERROR) {
      ok = false;
      break;
    }
    pos += n;
  } while (pos < bytes.size());
  if (!ok && error) {
    *error = std::string(XML_ErrorString(XML_GetErrorCode(b.parser))) + " at line " +
             std::to_string(XML_GetCurrentLineNumber(b.parser));
  }
  // The parser is freed on every path past its creation. The tree stays in *out.
  XML_ParserFree(b.parser);
  if (ok && !out->root) {
    if (error) *error = "no root element";
    ok = false;
  }
  return ok;
}

}  // namespace zel::svg
