// Reading a DXF file: sections, tables, blocks, image objects, then the
// entities, each converted where it is named below; finally the result is
// centred on the origin.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "interchange/dxf/dxf_palette.h"
#include "interchange/dxf/dxf_reader_p.h"
#include "interchange/dxf/dxf_text_codes.h"

namespace zel {

namespace {

constexpr double kDegToRadD = 3.14159265358979323846 / 180.0;

// Reading in binary mode passes CR bytes to SplitGroups unchanged. A file that cannot be opened,
// or a read error, gives false.
bool ReadWholeFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  *out = std::move(buffer).str();
  return true;
}

// Splits a 420 true-colour integer into bytes: 0xFF8000 gives red 255, green 128 and blue 0.
ColorRef FromTrueColor(int rgb) { return MakeColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

// Only ASCII letters change. Layers, blocks and text styles are keyed by this form, so name
// lookups ignore ASCII case.
std::string UpperName(std::string_view name) {
  std::string s(name);
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return s;
}

// --- Placement ---------------------------------------------------------------

double DxfPlacement::ScaleY() const { return std::hypot(m[2], m[3]); }

// Gives the mapped x axis's angle in degrees, with y negated because the top placement flips y.
// Traced: after Then with 90 degrees from the top placement, m[0] is 0 and m[1] is -yScale*sx,
// which gives 90.
double DxfPlacement::AngleOfX() const { return std::atan2(-m[1], m[0]) / kDegToRadD; }

// m is a 2 by 3 affine map, with x' = m0 x + m2 y + m4 and y' = m1 x + m3 y + m5. The block map b
// is composed on the right, so it acts first. Example: base (5, 0), insert (100, 0), scale 2 and
// no rotation give b4 = 100 - 2 * 5 = 90, so the base lands on the insertion point.
DxfPlacement DxfPlacement::Then(DxfPoint insert, double sx, double sy, double degrees, DxfPoint base) const {
  // Block point p goes to insert + R (S (p - base)), then through this map.
  const double a = degrees * kDegToRadD, c = std::cos(a), s = std::sin(a);
  const double b0 = c * sx, b1 = s * sx, b2 = -s * sy, b3 = c * sy;
  const double b4 = insert.x - (b0 * base.x + b2 * base.y), b5 = insert.y - (b1 * base.x + b3 * base.y);
  DxfPlacement out = *this;
  out.m[0] = m[0] * b0 + m[2] * b1;
  out.m[1] = m[1] * b0 + m[3] * b1;
  out.m[2] = m[0] * b2 + m[2] * b3;
  out.m[3] = m[1] * b2 + m[3] * b3;
  out.m[4] = m[0] * b4 + m[2] * b5 + m[4];
  out.m[5] = m[1] * b4 + m[3] * b5 + m[5];
  // The depth grows at every composition, and ExpandBlock checks it against kMaxBlockDepth.
  out.depth = depth + 1;
  return out;
}

// --- Reading -------------------------------------------------------------------

bool DxfReader::Read() {
  std::string text;
  // An unreadable file clears the drawing and fails without adding a report entry.
  if (!ReadWholeFile(path_, &text)) {
    drawing_.RemoveAll();
    return false;
  }
  return ReadText(std::move(text));
}

bool DxfReader::ReadText(std::string text) {
  drawing_.RemoveAll();
  // Group values are views into text_, so text_ is replaced before SplitGroups and must not change
  // while groups_ is in use.
  text_ = std::move(text);
  // An empty file fails with no message.
  if (text_.empty()) return false;
  if (IsBinaryDxf(text_)) {
    return drawing_.Fail(u"This is a binary DXF file. Only ASCII DXF files can be read.");
  }
  groups_ = SplitGroups(text_);
  if (groups_.badCodes > 0) {
    // Adds one note per bad code, each naming the first bad line, because only that line is kept.
    for (uint32_t i = 0; i < groups_.badCodes; ++i) {
      report_.Note("group code that is not a number", "line " + std::to_string(groups_.firstBadLine));
    }
  }

  const DxfGroup* begin = groups_.groups.data();
  const DxfGroup* end = begin + groups_.groups.size();
  // Entities start empty, and a later ENTITIES section replaces an earlier one. Entities are
  // converted only after every section is read, so tables and blocks that come after them still
  // apply.
  DxfRange entities{end, end};
  bool sawEof = false;
  for (const DxfGroup* g = begin; g != end; ++g) {
    if (g->code != 0) continue;
    if (g->value == "EOF") {
      sawEof = true;
      break;
    }
    // Only a 0 SECTION followed directly by a 2 name opens a section; other code-0 groups outside
    // sections are passed over.
    if (g->value != "SECTION" || g + 1 == end || g[1].code != 2) continue;
    const std::string_view name = g[1].value;
    const DxfGroup* first = g + 2;
    const DxfGroup* stop = first;
    while (stop != end && !(stop->code == 0 && (stop->value == "ENDSEC" || stop->value == "EOF"))) ++stop;
    const DxfRange section{first, stop};
    if (name == "HEADER") {
      ReadHeader(section);
    } else if (name == "TABLES") {
      ReadTables(section);
    } else if (name == "BLOCKS") {
      ReadBlocks(section);
    } else if (name == "ENTITIES") {
      entities = section;
    } else if (name == "OBJECTS") {
      ReadObjects(section);
    }
    // The loop's ++g then steps past ENDSEC. When the section stopped at EOF, stepping back one
    // group lets the next round land on EOF and set sawEof.
    g = stop == end ? end - 1 : stop;
    if (stop != end && stop->value == "EOF") --g;
  }
  // The note gives the line of the last group, or 0 when there are no groups.
  if (!sawEof || groups_.incomplete) report_.Note("file ends early (no EOF)", "line " + std::to_string(groups_.groups.empty() ? 0 : groups_.groups.back().line));

  DxfPlacement top;
  // The unit factor scales both axes, and y is negated.
  top.m[0] = xScale_;
  top.m[3] = -yScale_;
  ConvertRange(entities, top);
  // If nothing was converted, the read counts as failed and centring is skipped.
  if (drawing_.Count() == 0) return false;
  Centre();
  return true;
}

void DxfReader::ReadHeader(DxfRange r) {
  for (const DxfGroup* g = r.begin; g != r.end; ++g) {
    // Each header variable is a 9 group naming it, followed by its value group; a value with an
    // unexpected code is ignored.
    if (g->code != 9 || g + 1 == r.end) continue;
    const std::string_view name = g->value;
    const DxfGroup& v = g[1];
    if (name == "$INSUNITS" && v.code == 70) {
      int code = 0;
      double factor = 0.0;
      // An unknown unit code keeps the scales set before.
      if (ParseInt(v.value, &code) && UnitFactor(code, &factor)) xScale_ = yScale_ = factor;
    } else if (name == "$TEXTSIZE" && v.code == 40) {
      if (!ParseReal(v.value, &textSize_)) textSize_ = 16.0;
    } else if (name == "$TEXTSTYLE" && v.code == 7) {
      textStyle_ = v.value;
    } else if (name == "$ACADVER" && v.code == 1) {
      // Versions are six characters compared as text, so "AC1018" gives false and "AC1032" gives
      // true. The code-page check below uses utf8_ as set by any earlier $ACADVER.
      utf8_ = v.value.size() == 6 && v.value.substr(0, 2) == "AC" && v.value >= "AC1021";
    } else if (name == "$DWGCODEPAGE" && v.code == 3) {
      // From R2007 on the text is UTF-8 whatever the code page says.
      if (!utf8_ && UpperName(v.value) != "ANSI_1252") report_.Note("code page read as Windows-1252", v.value);
    }
  }
}

void DxfReader::ReadTables(DxfRange r) {
  // Groups before the first code 0 form a range that is skipped; each table record becomes one
  // range.
  for (const DxfGroup* g = r.begin; g != r.end;) {
    const DxfRange e = EntityAt(g, r.end);
    g = e.end;
    if (e.begin->code != 0) continue;
    if (e.begin->value == "LAYER") {
      const DxfGroup* name = FindGroup(e, 2);
      if (!name) continue;
      DxfLayer layer;
      int v = 0;
      // A layer keeps its defaults for any groups it lacks, and a later record with the same name
      // replaces an earlier one.
      if (ReadInt(e, 62, &v)) layer.aci = v;
      if (ReadInt(e, 420, &v)) {
        layer.hasTrue = true;
        layer.trueColor = FromTrueColor(v);
      }
      if (ReadInt(e, 370, &v)) layer.lineweight = v;
      layers_[UpperName(name->value)] = layer;
    } else if (e.begin->value == "STYLE") {
      const DxfGroup* name = FindGroup(e, 2);
      const DxfGroup* font = FindGroup(e, 3);
      if (name && font) styleFonts_[UpperName(name->value)] = font->value;
    }
  }
}

void DxfReader::ReadBlocks(DxfRange r) {
  for (const DxfGroup* g = r.begin; g != r.end;) {
    const DxfRange e = EntityAt(g, r.end);
    g = e.end;
    // The BLOCK header is its own range. The body runs from its end to the next ENDBLK, or to the
    // section end when there is none.
    if (e.begin->code != 0 || e.begin->value != "BLOCK") continue;
    const DxfGroup* name = FindGroup(e, 2);
    // A block without a 2 name falls back to its 3 group.
    if (!name) name = FindGroup(e, 3);
    const DxfGroup* stop = e.end;
    while (stop != r.end && !(stop->code == 0 && stop->value == "ENDBLK")) ++stop;
    if (name) {
      Block block{{e.end, stop}, {}};
      ReadReal(e, 10, &block.base.x);
      ReadReal(e, 20, &block.base.y);
      // emplace keeps the first definition when a name repeats.
      blocks_.emplace(UpperName(name->value), block);
    }
    // Resumes at ENDBLK, which the next round passes over because it is not BLOCK.
    g = stop;
  }
}

void DxfReader::ReadObjects(DxfRange r) {
  for (const DxfGroup* g = r.begin; g != r.end;) {
    const DxfRange e = EntityAt(g, r.end);
    g = e.end;
    if (e.begin->code != 0) continue;
    uint64_t handle = 0;
    const DxfGroup* h = FindGroup(e, 5);
    // Objects without a readable handle are skipped.
    if (!h || !ParseHandle(h->value, &handle)) continue;
    if (e.begin->value == "IMAGEDEF") {
      DxfImageDef def;
      def.handle = handle;
      if (const DxfGroup* file = FindGroup(e, 1)) def.file = file->value;
      bool inReactors = false;
      for (const DxfGroup* k = e.begin; k != e.end; ++k) {
        // Any 102 group resets the state, so only the 330 handles between {ACAD_REACTORS and the
        // next 102 group are collected.
        if (k->code == 102) inReactors = k->value == "{ACAD_REACTORS";
        uint64_t reactor = 0;
        if (inReactors && k->code == 330 && ParseHandle(k->value, &reactor)) def.reactors.push_back(reactor);
      }
      images_.push_back(def);
    } else if (e.begin->value == "IMAGEDEF_REACTOR") {
      uint64_t owner = 0;
      const DxfGroup* o = FindGroup(e, 330);
      // Maps each reactor's handle to its owner's handle, which FindImage uses to link an IMAGE
      // entity to its definition.
      if (o && ParseHandle(o->value, &owner)) reactorOwners_[handle] = owner;
    }
  }
}

// Definitions are tried in file order, skipping those without a file name. A definition matches if
// its handle equals def, if one of its reactors equals reactor, or if one of its reactors is owned
// by the image's handle; zero values never match.
const DxfImageDef* DxfReader::FindImage(uint64_t handle, uint64_t def, uint64_t reactor) const {
  for (const DxfImageDef& d : images_) {
    if (d.file.empty()) continue;
    if (def != 0 && d.handle == def) return &d;
    for (uint64_t r : d.reactors) {
      if ((reactor != 0 && r == reactor)) return &d;
      const auto owner = reactorOwners_.find(r);
      if (handle != 0 && owner != reactorOwners_.end() && owner->second == handle) return &d;
    }
  }
  return nullptr;
}

// --- Entities ------------------------------------------------------------------

void DxfReader::ConvertRange(DxfRange range, const DxfPlacement& at) {
  const DxfGroup* g = range.begin;
  while (g != range.end) {
    // Groups before an entity's code 0 are skipped one at a time.
    if (g->code != 0) {
      ++g;
      continue;
    }
    // The check comes before each entity, so a capped import reads no further.
    if (StopHere(g)) return;
    const DxfRange e = EntityAt(g, range.end);
    const std::string_view name = g->value;
    const DxfGroup* const start = g;
    g = e.end;
    ++visited_;
    if (name == "LINE") {
      ConvertLine(e, at);
    } else if (name == "LWPOLYLINE") {
      ConvertLwPolyline(e, at);
    } else if (name == "POLYLINE") {
      // POLYLINE returns where its following groups end, so those groups are not read again as
      // entities.
      g = ConvertPolyline(e, range.end, at);
    } else if (name == "SPLINE") {
      ConvertSpline(e, at);
    } else if (name == "ARC") {
      ConvertArc(e, at, false);
    } else if (name == "CIRCLE") {
      ConvertArc(e, at, true);
    } else if (name == "ELLIPSE") {
      ConvertEllipse(e, at);
    } else if (name == "SOLID" || name == "TRACE") {
      ConvertSolid(e, at);
    } else if (name == "3DFACE") {
      ConvertFace(e, at);
    } else if (name == "HATCH") {
      ConvertHatch(e, at);
    } else if (name == "MLINE") {
      ConvertMLine(e, at);
    } else if (name == "TEXT" || name == "ATTRIB") {
      ConvertText(e, at);
    } else if (name == "MTEXT") {
      ConvertMText(e, at);
    } else if (name == "INSERT") {
      ConvertInsert(e, at);
    } else if (name == "DIMENSION") {
      ConvertDimension(e, at);
    } else if (name == "IMAGE") {
      ConvertImage(e, at);
    } else if (name == "POINT" || name == "SEQEND" || name == "ATTDEF" || name == "VIEWPORT" || name.empty()) {
      // Points have no extent; attribute definitions show only through
      // their ATTRIBs; SEQEND closes what was already read.
    } else {
      // The note cuts the entity name to 40 characters.
      Note("entity not supported: " + std::string(name.substr(0, 40)), e.begin);
    }
    // An entity is read again at every expansion of its block.
    groupsVisited_ += size_t(g - start);
  }
}

bool DxfReader::StopHere(const DxfGroup* where) {
  if (!Stopped()) return false;
  // The note is made once per reader; capped_ keeps later stops silent.
  if (!capped_) report_.Note("import stopped at the shape limit", where ? "line " + std::to_string(where->line) : "");
  capped_ = true;
  return true;
}

void DxfReader::Note(std::string_view what, const DxfGroup* where) {
  report_.Note(what, where ? "line " + std::to_string(where->line) : std::string());
}

DxfStyleOf DxfReader::StyleOf(DxfRange e, const DxfPlacement& at) const {
  int aci = 256, lineweight = -1, rgb = -1;
  std::string_view layerName = "0";
  // A later group of a code overrides an earlier one. The defaults, 256 and -1, both mean by
  // layer, and -1 for 420 means no true colour.
  for (const DxfGroup* g = e.begin + 1; g != e.end; ++g) {
    switch (g->code) {
      case 8: layerName = g->value; break;
      case 62: ParseInt(g->value, &aci); break;
      case 370: ParseInt(g->value, &lineweight); break;
      case 420: ParseInt(g->value, &rgb); break;
      default: break;
    }
  }
  const DxfLayer* layer = nullptr;
  // The layer is looked up only when the colour or the weight comes from it; a missing layer
  // leaves the pointer null.
  if (aci == 256 || lineweight == -1) {
    const auto it = layers_.find(UpperName(layerName));
    if (it != layers_.end()) layer = &it->second;
  }
  DxfStyleOf style;
  if (rgb >= 0) {
    style.color = FromTrueColor(rgb);
  } else if (aci == 256 && layer && layer->hasTrue) {
    style.color = layer->trueColor;
  } else {
    // By layer with no known layer gives 7. After abs, the indices 0, 7 and 255 take the colour
    // handed down by the enclosing INSERT.
    if (aci == 256) aci = layer ? layer->aci : 7;
    aci = std::abs(aci);  // a negative layer colour marks a layer switched off
    // By block, and white, which files use for "the contrast colour", take
    // what the enclosing INSERT hands down: black at the top.
    style.color = aci == 0 || aci == 7 || aci == 255 ? at.byBlockColor : AciColor(aci);
  }
  // Without a layer the weight becomes -3, which ends as a pen width of 0.
  if (lineweight == -1) lineweight = layer ? layer->lineweight : -3;
  if (lineweight == -2) lineweight = at.byBlockWeight;
  // Non-negative weights are divided by ten, rounded and clamped to 10: 35 gives 4, and 211 gives
  // 10.
  style.penWidth = lineweight < 0 ? 0 : std::clamp(int(std::lround(lineweight * 0.1)), 0, 10);
  return style;
}

void DxfReader::AddPath(const std::vector<BezierChain>& chains, bool fill, const DxfStyleOf& style,
                        const DxfPlacement& at, const DxfGroup* where) {
  auto shape = std::make_unique<Shape>(KindPath);
  PathContent* path = shape->path();
  bool far = false;
  // Any mapped point beyond kModelBound drops the whole shape, not just the chain it belongs to.
  auto map = [&](DxfPoint p) {
    const PointF q = at.Map(p);
    if (!(std::fabs(q.x) <= kModelBound && std::fabs(q.y) <= kModelBound)) far = true;
    return q;
  };
  for (const BezierChain& chain : chains) {
    if (chain.nodeCount() < 2) continue;
    const std::vector<DxfPoint>& pts = chain.points();
    SubPath nodes(chain.nodeCount());
    for (size_t k = 0; k < nodes.size(); ++k) {
      // Chains store three points per node, in this order: in handle, anchor, out handle.
      nodes[k].in = map(pts[3 * k]);
      nodes[k].anchor = map(pts[3 * k + 1]);
      nodes[k].out = map(pts[3 * k + 2]);
    }
    path->subPaths.push_back(std::move(nodes));
  }
  if (path->subPaths.empty()) return;
  if (far) {
    Note("shape beyond the model bounds dropped", where);
    return;
  }
  if (fill) {
    // Filled paths have no pen and a solid brush; the pen colour still follows the style.
    path->penStyle = kPenNull;
    path->lineWidth = 0;
    path->brushStyle = kBrushSolid;
    path->penColor = style.color;
    shape->fillColor = style.color;
  } else {
    path->penStyle = kPenSolid;
    path->lineWidth = style.penWidth;
    path->penColor = style.color;
    path->brushStyle = kBrushNull;
  }
  AddShape(std::move(shape), where);
}

void DxfReader::AddShape(std::unique_ptr<Shape> shape, const DxfGroup* where) {
  // Once stopped, shapes are dropped without a note; StopHere makes the single note.
  if (Stopped()) return;
  shape->groupId = 0;
  shape->pageIndex = 0;
  // The bounds check runs on the shape's updated bounds, so it also catches shapes that do not
  // pass through AddPath's point check.
  shape->UpdateBounds();
  const RectF& b = shape->bounds;
  if (!(std::fabs(b.xmin) <= kModelBound && std::fabs(b.xmax) <= kModelBound && std::fabs(b.ymin) <= kModelBound &&
        std::fabs(b.ymax) <= kModelBound)) {
    Note("shape beyond the model bounds dropped", where);
    return;
  }
  drawing_.Add(std::move(shape));
}

// Decoding follows the $ACADVER test in ReadHeader.
std::u16string DxfReader::Text(std::string_view raw) const { return DecodeDxfText(raw, utf8_); }

std::u16string DxfReader::FaceOfStyle(std::string_view style) const {
  // The font file's folder is dropped. TTF, OTF and TTC fonts map three common file names to face
  // names and any other to their base name, so "C:\\Fonts\\arial.ttf" gives Arial. Other
  // extensions, or a style not in the table, give the style name itself.
  const auto it = styleFonts_.find(UpperName(style));
  if (it != styleFonts_.end()) {
    std::string_view font = it->second;
    const size_t slash = font.find_last_of("/\\");
    if (slash != std::string_view::npos) font.remove_prefix(slash + 1);
    const size_t dot = font.rfind('.');
    const std::string ext = dot == std::string_view::npos ? std::string() : UpperName(font.substr(dot + 1));
    if (ext == "TTF" || ext == "OTF" || ext == "TTC") {
      const std::string base = UpperName(font.substr(0, dot));
      // The usual file names of the common faces.
      if (base == "ARIAL") return u"Arial";
      if (base == "TIMES") return u"Times New Roman";
      if (base == "COUR") return u"Courier New";
      return Text(font.substr(0, dot));
    }
  }
  return Text(style);
}

void DxfReader::ExpandBlock(std::string_view name, const DxfPlacement& at, const DxfGroup* where) {
  // Every expansion counts as a visit, of an empty block or a missing one
  // too: nested grids of those would otherwise multiply without limit.
  ++visited_;
  // The visit is counted before the lookup, so even a missing block uses up the shape budget.
  if (StopHere(where)) return;
  const std::string key = UpperName(name);
  const auto it = blocks_.find(key);
  if (it == blocks_.end()) {
    Note("block not found", where);
    return;
  }
  // expanding_ holds the blocks currently being expanded, outermost first, so a block reached
  // again through its own contents is skipped.
  if (std::find(expanding_.begin(), expanding_.end(), key) != expanding_.end()) {
    Note("block that inserts itself skipped", where);
    return;
  }
  if (at.depth > kMaxBlockDepth) {
    Note("blocks nested too deep skipped", where);
    return;
  }
  // The push and pop bracket the conversion, so sibling entities may still insert the same block.
  expanding_.push_back(key);
  ConvertRange(it->second.range, at);
  expanding_.pop_back();
}

// Every shape moves by minus the centre of all bounds, rounded to whole
// units so that the integer box of a text moves exactly with it.
void DxfReader::Centre() {
  // Example: x bounds of 10 to 30 give a centre of 20, so dx is -20.
  const RectF b = drawing_.Bounds(false);
  const float dx = -float(RoundToInt((b.xmin + b.xmax) * 0.5));
  const float dy = -float(RoundToInt((b.ymin + b.ymax) * 0.5));
  if (dx == 0.0f && dy == 0.0f) return;
  // dx and dy are whole numbers, so the integer shifts match the float shifts exactly.
  const int idx = int(dx), idy = int(dy);
  for (int i = 0; i < drawing_.Count(); ++i) {
    Shape* s = drawing_.GetShape(i);
    auto shift = [&](PointF& p) { p.x += dx, p.y += dy; };
    if (PathContent* path = s->path()) {
      for (SubPath& nodes : path->subPaths) {
        for (PathNode& n : nodes) shift(n.in), shift(n.anchor), shift(n.out);
      }
    } else if (TextContent* text = s->text()) {
      shift(text->anchor);
      shift(text->corner);
      for (IntPoint& p : text->boxPolygon) p.x += idx, p.y += idy;
    } else if (ImageContent* image = s->image()) {
      image->placement.xmin += dx, image->placement.xmax += dx;
      image->placement.ymin += dy, image->placement.ymax += dy;
    }
    // Bounds are shifted directly rather than recomputed.
    s->bounds.xmin += dx, s->bounds.xmax += dx;
    s->bounds.ymin += dy, s->bounds.ymax += dy;
  }
}

}  // namespace zel
