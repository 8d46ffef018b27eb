/*
 * Reads an SVG document into the drawing. Read parses the XML, indexes every element with an id,
 * gathers the <style> sheets and sets the page size from width, height and viewBox. It then walks
 * the tree with a matrix from user units to page-centred model units and with the style inherited
 * from the parent. Walk computes each element's style and transform and dispatches to groups,
 * nested svg, use, shapes, text and images, while Use follows references through ids_ with
 * useChain_ stopping loops. Counts of visits, depth and bytes read under a use stop oversized
 * input, and Finish dissolves groups left with one shape.
 */
#include "interchange/svg/svg_reader.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "interchange/svg/svg_grammar.h"
#include "interchange/svg/svg_reader_p.h"
#include "platform/utf16.h"

namespace zel {

namespace svg {

namespace {

// Page sizes the program can show, in mm/10.
constexpr double kMinPage = 10.0;
// The largest page side in mm/10.
constexpr double kMaxPage = 100000.0;
// Model units (mm/10) per pixel: 254 per inch over 96 pixels per inch.
constexpr double kPixelToModel = 254.0 / 96.0;

const std::string* Href(const XmlElement& e) {
  // xlink:href is preferred when both are present.
  if (const std::string* h = e.Attribute("xlink:href")) return h;
  return e.Attribute("href");
}

// Elements that are drawn only when referenced, or never.
bool IsResource(std::string_view name) {
  static constexpr std::string_view kNames[] = {
      "defs",   "symbol", "clipPath", "mask",     "pattern", "marker", "linearGradient", "radialGradient",
      "style",  "title",  "desc",     "metadata", "script",  "filter", "font",           "font-face",
      "cursor", "view",   "animate",  "set",      "animateTransform", "animateMotion"};
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

bool IsShapeElement(std::string_view name) {
  return name == "rect" || name == "circle" || name == "ellipse" || name == "line" || name == "polyline" ||
         name == "polygon" || name == "path";
}

double StopOffset(const XmlElement& stop) {
  const std::string* o = stop.Attribute("offset");
  if (!o) return 0.0;
  std::string_view s = Trim(*o);
  double v = 0.0;
  if (!ParseNumber(s, v)) return 0.0;
  // "50%" gives 0.5; other values are clamped, so 1.2 gives 1.
  if (s == "%") v /= 100.0;
  return std::clamp(v, 0.0, 1.0);
}

ColorRef StopColor(const XmlElement& stop) {
  ColorRef c = 0;
  if (const std::string* a = stop.Attribute("stop-color")) ParseColor(*a, c);
  if (const std::string* st = stop.Attribute("style")) {
    // The style declaration is read after the attribute, so it wins.
    ForEachDeclaration(*st, [&](std::string_view n, std::string_view v) {
      if (n == "stop-color") ParseColor(v, c);
    });
  }
  return c;
}

ColorRef Mix(ColorRef a, ColorRef b, double t) {
  // Per channel, rounded: t = 0 gives a and t = 1 gives b.
  auto m = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
  return MakeColor(m(RedOf(a), RedOf(b)), m(GreenOf(a), GreenOf(b)), m(BlueOf(a), BlueOf(b)));
}

}  // namespace

bool ParseViewBox(const XmlElement& e, Box* out) {
  const std::string* v = e.Attribute("viewBox");
  std::vector<double> n;
  // Needs exactly four numbers with a positive width and height; the !(x > 0) form also refuses
  // NaN.
  if (!v || !ParseNumberList(*v, n) || n.size() != 4 || !(n[2] > 0) || !(n[3] > 0)) return false;
  *out = {n[0], n[1], n[2], n[3]};
  return true;
}

Affine ViewBoxMatrix(const Box& vb, double vw, double vh, std::string_view par) {
  par = Trim(par);
  if (par.substr(0, 5) == "defer") par = Trim(par.substr(5));
  const double sx = vw / vb.w, sy = vh / vb.h;
  const Affine toOrigin = Affine::Translate(-vb.x, -vb.y);
  // "none" scales each axis on its own and may distort.
  if (par.substr(0, 4) == "none") return Affine::Scale(sx, sy) * toOrigin;
  double ax = 0.5, ay = 0.5;
  // In a value such as "xMidYMid", characters 1-3 give the x alignment and 5-7 the y alignment;
  // anything unknown stays in the middle.
  if (par.size() >= 8 && par[0] == 'x') {
    const std::string_view x = par.substr(1, 3), y = par.substr(5, 3);
    ax = x == "Min" ? 0.0 : x == "Max" ? 1.0 : 0.5;
    ay = y == "Min" ? 0.0 : y == "Max" ? 1.0 : 0.5;
  }
  const bool slice = par.find("slice") != std::string_view::npos;
  const double s = slice ? std::max(sx, sy) : std::min(sx, sy);
  // For a 100 by 50 viewBox in a 200 by 200 viewport with meet, s = min(2, 4) = 2 and the centred
  // y offset is (200 - 100) × 0.5 = 50.
  return Affine::Translate((vw - vb.w * s) * ax, (vh - vb.h * s) * ay) * Affine::Scale(s, s) * toOrigin;
}

ColorRef OverWhite(ColorRef c, double alpha) {
  if (alpha >= 1.0) return c;
  // Blends over white: black at alpha 0.5 gives lround(127.5) = 128 in each channel.
  return Mix(MakeColor(255, 255, 255), c, std::clamp(alpha, 0.0, 1.0));
}

void Reader::Note(std::string_view what, const XmlElement& where) {
  report_.Note(what, where.line > 0 ? "line " + std::to_string(where.line) : std::string());
}

void Reader::Index(const XmlElement& e) {
  if (e.IsText()) return;
  // emplace keeps the first element of a repeated id.
  if (const std::string* id = e.Attribute("id")) ids_.emplace(*id, &e);
  if (e.name == "style") {
    std::string text;
    for (const auto& child : e.children) {
      if (child->IsText()) text += child->text;
    }
    // Every sheet of the file goes into the one sheet_, and the rule limit applies to them all
    // together.
    if (sheet_.Parse(text, kMaxStyleRules) > 0) Note("style rule with a selector that is not supported skipped", e);
  }
  // The whole tree is indexed, resources included, so <defs> content can be found by id.
  for (const auto& child : e.children) Index(*child);
}

bool Reader::GradientColor(std::string_view id, ColorRef* out) {
  auto it = ids_.find(std::string(id));
  if (it == ids_.end()) return false;
  const XmlElement* g = it->second;
  if (g->name == "pattern") {
    // The program's own dot patterns stand for their colour (the brush
    // comes back through zel:brush).
    if (id.substr(0, 9) == "zel-dots-" && ParseColor(std::string("#").append(id.substr(9)), *out)) return true;
    Note("pattern fill left out", *g);
    return false;
  }
  // A gradient may take its stops from another one.
  for (int hops = 0; hops < 8 && g; ++hops) {
    if (g->name != "linearGradient" && g->name != "radialGradient") return false;
    const bool hasStops = std::any_of(g->children.begin(), g->children.end(),
                                      [](const auto& c) { return c->name == "stop"; });
    if (hasStops) break;
    const std::string* h = Href(*g);
    auto next = h && !h->empty() && (*h)[0] == '#' ? ids_.find(h->substr(1)) : ids_.end();
    g = next == ids_.end() ? nullptr : next->second;
  }
  if (!g || (g->name != "linearGradient" && g->name != "radialGradient")) return false;
  std::vector<std::pair<double, ColorRef>> stops;
  for (const auto& c : g->children) {
    if (c->name != "stop") continue;
    // Offsets never go back.
    const double o = std::max(StopOffset(*c), stops.empty() ? 0.0 : stops.back().first);
    stops.emplace_back(o, StopColor(*c));
  }
  if (stops.empty()) return false;
  Note("gradient approximated by its middle colour", *g);
  ColorRef c = stops.front().second;
  for (size_t i = 0; i < stops.size(); ++i) {
    // The first stop at or past 0.5 decides. If it is the first stop, its colour stands; otherwise
    // the colour is mixed between it and the stop before, so stops (0, A) and (1, B) give A and B
    // mixed at 0.5. With no stop reaching 0.5, the last colour is used.
    if (stops[i].first >= 0.5) {
      if (i == 0) break;
      const double span = stops[i].first - stops[i - 1].first;
      c = span > 0 ? Mix(stops[i - 1].second, stops[i].second, (0.5 - stops[i - 1].first) / span) : stops[i].second;
      *out = c;
      return true;
    }
    c = stops[i].second;
  }
  *out = c;
  return true;
}

Style Reader::ComputeStyle(const XmlElement& e, const Style& parent) {
  Style s = parent.ForChild();
  StyleContext context;
  context.paintServer = [this](std::string_view id, ColorRef* out) { return GradientColor(id, out); };
  context.note = [this, &e](std::string_view what) { Note(what, e); };
  // Percentages of lengths refer to the viewport's normalised diagonal.
  context.percentBase = diagonal_;
  const auto apply = [&](std::string_view name, std::string_view value) {
    if (IsStyleProperty(name)) {
      ApplyProperty(s, name, value, context);
    } else if ((name == "clip-path" || name == "mask" || name == "filter") && Trim(value) != "none") {
      Note(name == "clip-path" ? "clip path ignored" : name == "mask" ? "mask ignored" : "filter ignored", e);
    } else if ((name == "marker-start" || name == "marker-mid" || name == "marker-end" || name == "marker") &&
               Trim(value) != "none") {
      Note("markers left out", e);
    }
  };
  // Presentation attributes go first, then sheet rules, then the style attribute, all through the
  // same apply, so the later sources reach ApplyProperty last.
  for (const auto& [name, value] : e.attributes) {
    if (name != "style") apply(name, value);
  }
  // Once the budget is spent, each later element adds this note.
  if (!sheet_.Apply(e, apply)) Note("style sheet too costly for the drawing; its rules left out from here", e);
  if (const std::string* inline_ = e.Attribute("style")) ForEachDeclaration(*inline_, apply);
  return s;
}

void Reader::WalkChildren(const XmlElement& e, const Affine& m, const Style& style, int group) {
  for (const auto& child : e.children) {
    if (truncated_) return;
    Walk(*child, m, style, group);
  }
}

void Reader::Walk(const XmlElement& e, const Affine& parentMatrix, const Style& parent, int group) {
  if (e.IsText() || e.name.empty() || truncated_) return;
  // Bytes are counted only inside a <use>, where one element can be walked many times over.
  if (!useChain_.empty()) {
    for (const auto& attribute : e.attributes) usedBytes_ += attribute.second.size();
    for (const auto& child : e.children) usedBytes_ += child->text.size();
  }
  // Every element counts, resources too, because the count comes before the resource test.
  if (++visits_ > kMaxVisits || usedBytes_ > kMaxUsedBytes) {
    truncated_ = true;
    Note("drawing too large; the rest left out", e);
    return;
  }
  if (IsResource(e.name)) return;
  if (depth_ >= kMaxWalkDepth) {
    Note("elements nested too deeply left out", e);
    return;
  }
  struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(++d) {}
    ~DepthGuard() { --depth; }
  } guard(depth_);
  const Style style = ComputeStyle(e, parent);
  // A display of none also hides all the children.
  if (!style.display) return;
  Affine m = parentMatrix;
  if (const std::string* t = e.Attribute("transform")) {
    Affine local;
    if (ParseTransformList(*t, local)) {
      // The local transform is applied to points first, then the parent's.
      m = parentMatrix * local;
    } else {
      Note("transform that does not parse ignored", e);
    }
  }
  const std::string& name = e.name;
  if (name == "g") {
    const std::string* mode = e.Attribute("inkscape:groupmode");
    const bool layer = mode && *mode == "layer";
    // A group reached at the top level takes a new id that everything below it shares; an Inkscape
    // layer keeps 0, so its children start groups of their own.
    WalkChildren(e, m, style, group == 0 && !layer ? ++nextGroup_ : group);
  } else if (name == "a") {
    WalkChildren(e, m, style, group);
  } else if (name == "switch") {
    // Only the first element child of a switch is walked; its test attributes are not looked at.
    for (const auto& child : e.children) {
      if (!child->IsText() && !child->name.empty()) {
        Walk(*child, m, style, group);
        break;
      }
    }
  } else if (name == "svg") {
    const double x = Length(e, "x", 0, viewport_.w), y = Length(e, "y", 0, viewport_.h);
    const double w = Length(e, "width", viewport_.w, viewport_.w), h = Length(e, "height", viewport_.h, viewport_.h);
    // A zero or negative size, or one that does not parse as a number, draws nothing.
    if (!(w > 0) || !(h > 0)) return;
    Box vb;
    const std::string* par = e.Attribute("preserveAspectRatio");
    Affine inner = m * Affine::Translate(x, y);
    if (ParseViewBox(e, &vb)) inner = inner * ViewBoxMatrix(vb, w, h, par ? *par : "");
    WalkChildren(e, inner, style, group == 0 ? ++nextGroup_ : group);
  } else if (name == "use") {
    Use(e, m, style, group);
  } else if (IsShapeElement(name)) {
    if (style.visible) AddBasicShape(e, m, style, group);
  } else if (name == "text") {
    if (style.visible) AddText(e, m, style, group);
  } else if (name == "image") {
    if (style.visible) AddImage(e, m, style, group);
  } else {
    Note("element <" + name + "> left out", e);
  }
}

void Reader::Use(const XmlElement& e, const Affine& m, const Style& style, int group) {
  const std::string* href = Href(e);
  // Only same-file "#id" references are followed.
  auto it = href && href->size() > 1 && (*href)[0] == '#' ? ids_.find(href->substr(1)) : ids_.end();
  if (it == ids_.end()) {
    Note("<use> of an element that is not in the file", e);
    return;
  }
  const XmlElement& target = *it->second;
  // Refuses a target already in the chain of uses being walked, or a chain kMaxUseDepth long.
  if (useChain_.size() >= size_t(kMaxUseDepth) ||
      std::find(useChain_.begin(), useChain_.end(), &target) != useChain_.end()) {
    Note("<use> that refers to itself left out", e);
    return;
  }
  Affine inner = m * Affine::Translate(Length(e, "x", 0, viewport_.w), Length(e, "y", 0, viewport_.h));
  const bool container = target.name == "g" || target.name == "symbol" || target.name == "svg";
  // A container used from the top level becomes a group of its own.
  const int instanceGroup = group == 0 && container ? ++nextGroup_ : group;
  useChain_.push_back(&target);
  if (target.name == "symbol") {
    // A symbol is handled here because Walk skips symbols as resources.
    const Style symbolStyle = ComputeStyle(target, style);
    Box vb;
    if (ParseViewBox(target, &vb)) {
      const double w = Length(e, "width", viewport_.w, viewport_.w);
      const double h = Length(e, "height", viewport_.h, viewport_.h);
      const std::string* par = target.Attribute("preserveAspectRatio");
      if (w > 0 && h > 0) inner = inner * ViewBoxMatrix(vb, w, h, par ? *par : "");
    }
    if (symbolStyle.display) WalkChildren(target, inner, symbolStyle, instanceGroup);
  } else if (IsResource(target.name)) {
    Note("<use> of an element that is not drawn", e);
  } else {
    Walk(target, inner, style, instanceGroup);
  }
  // Popped so the same target can be used again elsewhere.
  useChain_.pop_back();
}

void Reader::Finish() {
  // A group of one shape is no group in the program.
  std::map<int, int> members;
  // Counts the shapes of each group id; group 0 is counted but never reset.
  for (int i = 0; i < drawing_.Count(); ++i) ++members[drawing_.GetShape(i)->groupId];
  for (int i = 0; i < drawing_.Count(); ++i) {
    Shape* s = drawing_.GetShape(i);
    if (s->groupId != 0 && members[s->groupId] < 2) s->groupId = 0;
  }
}

bool Reader::Read(std::string_view bytes) {
  XmlDocument doc;
  std::string error;
  if (!ParseXml(bytes, &doc, &error)) {
    // The user sees where: "... XML (mismatched tag at line 3)."
    std::u16string message(kSvgNotWellFormed.substr(0, kSvgNotWellFormed.size() - 1));
    return drawing_.Fail(message + u" (" + Utf16FromUtf8(error) + u").");
  }
  const XmlElement& root = *doc.root;
  if (root.name != "svg") return drawing_.Fail(kSvgNoDrawing);
  if (doc.droppedElements > 0) {
    report_.Note("elements nested too deeply or too many left out", "line " + std::to_string(doc.firstDroppedLine));
  }
  // The drawing is emptied only once the XML parsed and has an <svg> root.
  drawing_.RemoveAll();
  // Indexing comes before walking, so uses, gradients and sheet rules see the whole file whatever
  // the element order.
  Index(root);

  // The page: width and height in absolute units, else the viewBox in pixels.
  Box vb;
  const bool hasViewBox = ParseViewBox(root, &vb);
  double size[2] = {0, 0};
  const char* names[2] = {"width", "height"};
  for (int i = 0; i < 2; ++i) {
    double mm = 0;
    const std::string* a = root.Attribute(names[i]);
    if (a && ParseLengthMm(*a, mm) && mm > 0) {
      // Millimetres become mm/10: "210mm" gives 2100.
      size[i] = mm * 10.0;
    } else {
      // A viewBox 100 wide gives 100 × 254/96 ≈ 264.6; without a viewBox the page is 300 by 150
      // pixels.
      size[i] = (hasViewBox ? (i == 0 ? vb.w : vb.h) : (i == 0 ? 300.0 : 150.0)) * kPixelToModel;
    }
    if (!(size[i] >= kMinPage && size[i] <= kMaxPage)) {
      Note("page size out of range; clamped", root);
      // A non-finite size becomes the largest page.
      size[i] = std::clamp(std::isfinite(size[i]) ? size[i] : kMaxPage, kMinPage, kMaxPage);
    }
  }
  drawing_.SetPageSize(float(size[0]), float(size[1]));
  const std::string* par = root.Attribute("preserveAspectRatio");
  // The viewBox is fitted onto the whole page; without one, user units are pixels.
  const Affine toUser = hasViewBox ? ViewBoxMatrix(vb, size[0], size[1], par ? *par : "")
                                   : Affine::Scale(kPixelToModel, kPixelToModel);
  // The viewport in user units, the base for percentages of nested svg and use.
  viewport_ = hasViewBox ? vb : Box{0, 0, size[0] / kPixelToModel, size[1] / kPixelToModel};
  // sqrt((w² + h²) / 2): a 300 by 400 viewport gives sqrt(125000) ≈ 353.6.
  diagonal_ = std::sqrt((viewport_.w * viewport_.w + viewport_.h * viewport_.h) / 2.0);
  // After the user-unit mapping, the page is shifted by half its size so its centre lands on the
  // origin.
  const Affine m = Affine::Translate(-size[0] / 2, -size[1] / 2) * toUser;

  Style rootStyle;
  rootStyle = ComputeStyle(root, rootStyle);
  Affine rootMatrix = m;
  // The root's own transform (allowed since SVG 2).
  if (const std::string* t = root.Attribute("transform")) {
    Affine local;
    if (ParseTransformList(*t, local)) rootMatrix = m * local;
  }
  if (rootStyle.display) WalkChildren(root, rootMatrix, rootStyle, 0);
  // Runs after the whole walk, when every shape has its group.
  Finish();
  return true;
}

}  // namespace svg

bool ReadSvg(std::string_view bytes, const std::string& baseDir, Drawing& drawing, ImportReport& report) {
  // A fresh Reader for each call, so no ids, sheet or counters carry over between files.
  svg::Reader reader(drawing, report, baseDir);
  return reader.Read(bytes);
}

}  // namespace zel
