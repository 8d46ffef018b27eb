/*
 * Builds the starter library's symbols as ordinary drawings. Each builder starts from NewItem, a
 * fresh Drawing with the default page size, and adds path or text shapes centred on the page's
 * centre. Contours come from Corner and Smooth nodes, gathered by Polygon and Ellipse. Add and
 * Line turn them into one path shape each, painted by one of the Paint presets, and Text adds
 * centred lettering. StarterLibrary calls every builder once and pairs each result with its
 * category and name, in a fixed order.
 */
#include "starter_library.h"

#include <initializer_list>

#include "model/shape.h"

namespace zel {

namespace {

// Symbols are drawn about the page's centre, most within 20 mm.
PathNode Corner(float x, float y) {
  // Both handles sit on the anchor, so the node adds no curve at that end; a segment between two
  // corners is straight.
  PathNode n;
  n.in = n.anchor = n.out = {x, y};
  return n;
}

// The parameters come as anchor, in, out, but the braces fill the node as in, anchor, out and
// flags, so the order must not be "tidied" to match.
PathNode Smooth(PointF at, PointF in, PointF out) { return PathNode{in, at, out, 0}; }

// A closed contour is closed by repeating the first node as the last, not by a flag: four
// rectangle points give five nodes, with the first and last anchors equal.
SubPath Polygon(std::initializer_list<PointF> points, bool close) {
  SubPath s;
  for (PointF p : points) s.push_back(Corner(p.x, p.y));
  if (close) s.push_back(s.front());
  return s;
}

// The four smooth nodes lie at the top, right, bottom and left of the ellipse, and the first is
// repeated to close it. The handles run along the tangent, hx across at the top and bottom and hy
// up and down at the sides. Circle(0, 0, 100) gives anchors (0,-100), (100,0), (0,100), (-100,0),
// (0,-100).
SubPath Ellipse(float cx, float cy, float rx, float ry) {
  const float hx = rx * 2 * kEllipseHandle;
  const float hy = ry * 2 * kEllipseHandle;
  SubPath s = {
      Smooth({cx, cy - ry}, {cx - hx, cy - ry}, {cx + hx, cy - ry}),
      Smooth({cx + rx, cy}, {cx + rx, cy - hy}, {cx + rx, cy + hy}),
      Smooth({cx, cy + ry}, {cx + hx, cy + ry}, {cx - hx, cy + ry}),
      Smooth({cx - rx, cy}, {cx - rx, cy + hy}, {cx - rx, cy - hy}),
  };
  s.push_back(s.front());
  return s;
}

SubPath Circle(float cx, float cy, float r) { return Ellipse(cx, cy, r, r); }

constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kWhite = 0xFFFFFF;

// One style for a whole shape; each builder takes one of the three presets below.
struct Paint {
  ColorRef pen = kBlack;
  int32_t width = kLineNormal;
  ColorRef fill = kWhite;
  bool filled = true;
  bool outlined = true;
};

// Outline keeps a white fill colour but turns the brush off; Solid keeps a fine width but turns
// the pen off; Shape2 draws both.
Paint Outline(int32_t width = kLineNormal) { return Paint{kBlack, width, kWhite, false, true}; }
Paint Solid(ColorRef fill) { return Paint{kBlack, kLineFine, fill, true, false}; }
Paint Shape2(ColorRef fill, int32_t width = kLineNormal) { return Paint{kBlack, width, fill, true, true}; }

// All the contours given become a single shape with one style. The fill colour is set on the
// shape, not the path. Bounds are computed last, once the geometry and line width are in place.
void Add(Drawing& d, std::vector<SubPath> contours, const Paint& p) {
  auto shape = std::make_unique<Shape>(KindPath);
  PathContent* path = shape->path();
  path->subPaths = std::move(contours);
  path->penStyle = p.outlined ? kPenSolid : kPenNull;
  path->lineWidth = p.width;
  path->penColor = p.pen;
  path->brushStyle = p.filled ? kBrushSolid : kBrushNull;
  shape->fillColor = p.fill;
  shape->UpdateBounds();
  d.Add(std::move(shape));
}

// Straight segments through the points, left open and unfilled.
void Line(Drawing& d, std::initializer_list<PointF> points, int32_t width = kLineNormal) {
  Add(d, {Polygon(points, false)}, Outline(width));
}

// Centred text whose top edge is at y.
void Text(Drawing& d, std::u16string text, float y, float size, ColorRef color, bool bold = true) {
  auto shape = std::make_unique<Shape>(KindText);
  TextContent* t = shape->text();
  t->text = std::move(text);
  t->faceName = u"Liberation Sans";
  t->size = size;
  t->styleBits = bold ? kTextBold : 0;
  t->anchor = {0, y};
  t->alignment = kAlignLeft;
  shape->fillColor = color;
  // Left-aligned and moved by half its measured width, so the symbol does
  // not depend on how a reader places centred text.
  shape->UpdateBounds();
  // The first UpdateBounds measures the text placed at x = 0. Moving the anchor back by the
  // midpoint centres it on x = 0: bounds from 0 to 80 give an anchor x of -40. The second call
  // refreshes the bounds at the new place.
  t->anchor.x = -(shape->bounds.xmin + shape->bounds.xmax) / 2;
  shape->UpdateBounds();
  d.Add(std::move(shape));
}

std::unique_ptr<Drawing> NewItem() {
  auto d = std::make_unique<Drawing>();
  // The same 1480 by 2100 page that make_templates uses.
  d->SetPageSize(1480, 2100);
  return d;
}

// --- arrows ------------------------------------------------------------------

// A block arrow pointing right, turned by the given quarter turns.
std::unique_ptr<Drawing> BlockArrow(int quarterTurns) {
  // The arrow pointing right; each quarter turn maps (x, y) to (-y, x). With one turn the tip
  // (200, 0) goes to (0, 200), which StarterLibrary names "Arrow down"; with two it goes to (-200,
  // 0). p is a copy, so the table itself is never changed.
  const PointF right[] = {{-200, -50}, {50, -50}, {50, -120}, {200, 0}, {50, 120}, {50, 50}, {-200, 50}};
  SubPath s;
  for (PointF p : right) {
    for (int k = 0; k < quarterTurns; ++k) p = PointF{-p.y, p.x};
    s.push_back(Corner(p.x, p.y));
  }
  // Closes the outline by repeating the first node, as Polygon does.
  s.push_back(s.front());
  auto d = NewItem();
  Add(*d, {s}, Shape2(MakeColor(70, 130, 220)));
  return d;
}

std::unique_ptr<Drawing> DoubleArrow() {
  auto d = NewItem();
  Add(*d,
      {Polygon({{-200, 0}, {-80, -110}, {-80, -45}, {80, -45}, {80, -110}, {200, 0}, {80, 110}, {80, 45},
                {-80, 45}, {-80, 110}},
               true)},
      Shape2(MakeColor(70, 130, 220)));
  return d;
}

std::unique_ptr<Drawing> CurvedArrow() {
  auto d = NewItem();
  // A quarter circle line ending in a filled head.
  SubPath arc = {Smooth({-150, 150}, {-150, 150}, {-150, 0}), Smooth({100, -100}, {-40, -100}, {100, -100})};
  Add(*d, {arc}, Outline(kLineBold));
  Add(*d, {Polygon({{100, -170}, {200, -100}, {100, -30}}, true)}, Shape2(kBlack, kLineFine));
  return d;
}

// --- flowchart -----------------------------------------------------------------

std::unique_ptr<Drawing> FlowShape(SubPath outline) {
  auto d = NewItem();
  // Every flowchart item is one contour, drawn filled and outlined.
  Add(*d, {std::move(outline)}, Shape2(MakeColor(255, 250, 205)));
  return d;
}

SubPath RoundedBox(float w, float h) {
  // Half circles at both ends (a terminator).
  const float r = h / 2;
  const float k = r * 2 * kEllipseHandle;
  // r is half the height and x is half the straight part. RoundedBox(400, 180) gives r = 90 and x
  // = 110, so the straight edges run from -110 to 110 at y = ±90 and the rounded ends reach ±200.
  const float x = w / 2 - r;
  SubPath s = {
      Smooth({-x, -r}, {-x, -r}, {-x, -r}),         Smooth({x, -r}, {x, -r}, {x + k, -r}),
      Smooth({x + r, 0}, {x + r, -k}, {x + r, k}),  Smooth({x, r}, {x + k, r}, {x, r}),
      Smooth({-x, r}, {-x, r}, {-x - k, r}),        Smooth({-x - r, 0}, {-x - r, k}, {-x - r, -k}),
  };
  // The closing node repeats the first anchor, but it carries the in-handle of the left
  // half-circle. The first node's handles stay on its anchor, so the top edge starts straight.
  s.push_back(Smooth({-x, -r}, {-x + 0 - k, -r}, {-x, -r}));
  return s;
}

// The right and left sides and the top edge are straight between corners. Only the lower edge
// curves through (0, 100), and the outline is closed by repeating its first corner.
SubPath DocumentOutline() {
  // A sheet with a wavy lower edge.
  return {Corner(-200, -130), Corner(200, -130), Corner(200, 100),
          Smooth({0, 100}, {120, 40}, {-80, 160}),  // the wave's middle
          Smooth({-200, 110}, {-140, 130}, {-200, 110}), Corner(-200, -130)};
}

// --- electrical ------------------------------------------------------------------

std::unique_ptr<Drawing> Resistor() {
  auto d = NewItem();
  Line(*d, {{-250, 0}, {-120, 0}});
  // The body is filled white between leads that end at its edges, x = ±120.
  Add(*d, {Polygon({{-120, -45}, {120, -45}, {120, 45}, {-120, 45}}, true)}, Shape2(kWhite));
  Line(*d, {{120, 0}, {250, 0}});
  return d;
}

std::unique_ptr<Drawing> Capacitor() {
  auto d = NewItem();
  Line(*d, {{-250, 0}, {-30, 0}});
  Line(*d, {{-30, -120}, {-30, 120}}, kLineThick);
  Line(*d, {{30, -120}, {30, 120}}, kLineThick);
  Line(*d, {{30, 0}, {250, 0}});
  return d;
}

std::unique_ptr<Drawing> Battery() {
  auto d = NewItem();
  Line(*d, {{-250, 0}, {-30, 0}});
  Line(*d, {{-30, -130}, {-30, 130}});
  // The long thin plate and the short thick plate are 60 apart; the "+" above marks the long one.
  Line(*d, {{30, -65}, {30, 65}}, kLineThick);
  Line(*d, {{30, 0}, {250, 0}});
  Text(*d, u"+", -210, 90, kBlack);
  return d;
}

std::unique_ptr<Drawing> Ground() {
  auto d = NewItem();
  Line(*d, {{0, -200}, {0, 0}});
  Line(*d, {{-150, 0}, {150, 0}}, kLineBold);
  Line(*d, {{-100, 60}, {100, 60}}, kLineBold);
  Line(*d, {{-50, 120}, {50, 120}}, kLineBold);
  return d;
}

std::unique_ptr<Drawing> Lamp() {
  auto d = NewItem();
  Line(*d, {{-250, 0}, {-100, 0}});
  Add(*d, {Circle(0, 0, 100)}, Shape2(kWhite));
  // The cross ends at (±71, ±71), about 100 divided by √2 from the centre, so they fall on the
  // circle of radius 100.
  Line(*d, {{-71, -71}, {71, 71}});
  Line(*d, {{-71, 71}, {71, -71}});
  Line(*d, {{100, 0}, {250, 0}});
  return d;
}

std::unique_ptr<Drawing> Switch() {
  auto d = NewItem();
  Line(*d, {{-250, 0}, {-100, 0}});
  Line(*d, {{-100, 0}, {90, -100}});
  Line(*d, {{100, 0}, {250, 0}});
  // The lever turns about the left contact, which is filled black; the right contact is white.
  Add(*d, {Circle(-100, 0, 14)}, Shape2(kBlack, kLineFine));
  Add(*d, {Circle(100, 0, 14)}, Shape2(kWhite, kLineFine));
  return d;
}

std::unique_ptr<Drawing> Diode() {
  auto d = NewItem();
  Line(*d, {{-250, 0}, {-80, 0}});
  // The filled triangle's tip (80, 0) touches the bar at x = 80.
  Add(*d, {Polygon({{-80, -100}, {80, 0}, {-80, 100}}, true)}, Shape2(kBlack));
  Line(*d, {{80, -100}, {80, 100}}, kLineBold);
  Line(*d, {{80, 0}, {250, 0}});
  return d;
}

// --- signs -------------------------------------------------------------------------

std::unique_ptr<Drawing> Warning() {
  auto d = NewItem();
  Add(*d, {Polygon({{0, -200}, {220, 180}, {-220, 180}}, true)}, Shape2(MakeColor(255, 205, 0), kLineThick));
  Text(*d, u"!", -60, 200, kBlack);
  return d;
}

std::unique_ptr<Drawing> NoEntry() {
  auto d = NewItem();
  Add(*d, {Circle(0, 0, 200)}, Solid(MakeColor(210, 20, 30)));
  Add(*d, {Polygon({{-140, -35}, {140, -35}, {140, 35}, {-140, 35}}, true)}, Solid(kWhite));
  return d;
}

std::unique_ptr<Drawing> Information() {
  auto d = NewItem();
  Add(*d, {Circle(0, 0, 200)}, Solid(MakeColor(0, 90, 170)));
  Text(*d, u"i", -150, 280, kWhite);
  return d;
}

std::unique_ptr<Drawing> Exit() {
  auto d = NewItem();
  Add(*d, {Polygon({{-250, -100}, {250, -100}, {250, 100}, {-250, 100}}, true)}, Solid(MakeColor(0, 140, 70)));
  Text(*d, u"EXIT", -70, 130, kWhite);
  return d;
}

std::unique_ptr<Drawing> FirstAid() {
  auto d = NewItem();
  Add(*d, {Polygon({{-200, -200}, {200, -200}, {200, 200}, {-200, 200}}, true)}, Solid(MakeColor(0, 140, 70)));
  // A cross of twelve corners, with arms 90 wide reaching ±140 inside a square of ±200.
  Add(*d,
      {Polygon({{-45, -140}, {45, -140}, {45, -45}, {140, -45}, {140, 45}, {45, 45}, {45, 140}, {-45, 140},
                {-45, 45}, {-140, 45}, {-140, -45}, {-45, -45}},
               true)},
      Solid(kWhite));
  return d;
}

}  // namespace

std::vector<StarterItem> StarterLibrary() {
  std::vector<StarterItem> out;
  // Each item takes ownership of its drawing. The order of the calls below is the order of the
  // returned list.
  auto add = [&](const char* category, const char* name, std::unique_ptr<Drawing> d) {
    out.push_back(StarterItem{category, name, std::move(d)});
  };
  add("Arrows", "Arrow right", BlockArrow(0));
  add("Arrows", "Arrow down", BlockArrow(1));
  add("Arrows", "Arrow left", BlockArrow(2));
  add("Arrows", "Arrow up", BlockArrow(3));
  add("Arrows", "Double arrow", DoubleArrow());
  add("Arrows", "Curved arrow", CurvedArrow());
  add("Flowchart", "Process", FlowShape(Polygon({{-200, -110}, {200, -110}, {200, 110}, {-200, 110}}, true)));
  add("Flowchart", "Decision", FlowShape(Polygon({{0, -150}, {220, 0}, {0, 150}, {-220, 0}}, true)));
  add("Flowchart", "Terminator", FlowShape(RoundedBox(400, 180)));
  add("Flowchart", "Data", FlowShape(Polygon({{-140, -110}, {220, -110}, {140, 110}, {-220, 110}}, true)));
  add("Flowchart", "Document", FlowShape(DocumentOutline()));
  add("Flowchart", "Connector", FlowShape(Circle(0, 0, 80)));
  add("Electrical", "Resistor", Resistor());
  add("Electrical", "Capacitor", Capacitor());
  add("Electrical", "Battery", Battery());
  add("Electrical", "Ground", Ground());
  add("Electrical", "Lamp", Lamp());
  add("Electrical", "Switch", Switch());
  add("Electrical", "Diode", Diode());
  add("Signs", "Warning", Warning());
  add("Signs", "No entry", NoEntry());
  add("Signs", "Information", Information());
  add("Signs", "Exit", Exit());
  add("Signs", "First aid", FirstAid());
  return out;
}

}  // namespace zel
