/*
 * Builds, copies, hit-tests, transforms and checks shapes, and makes rectangle and ellipse paths.
 * The kind code picks which content object MakeContent creates. The typed accessors return that
 * content only when its stored kind matches. Transforms and the factories change the content first
 * and then call UpdateBounds, which takes the box from the content's ComputeBounds.
 */
#include "model/shape.h"

#include <cmath>

namespace zel {

namespace {
// Only the three content kinds get an object. Any other code, KindPlaceholder included, yields
// null, which the Shape methods treat as a shape with no content.
std::unique_ptr<ShapeContent> MakeContent(uint32_t kind) {
  switch (kind) {
    case KindPath: return std::make_unique<PathContent>();
    case KindImage: return std::make_unique<ImageContent>();
    case KindText: return std::make_unique<TextContent>();
    default: return nullptr;
  }
}

template <typename T>
T* ContentAs(const std::unique_ptr<ShapeContent>& c, uint32_t kind) {
  // The stored kind is checked before the static_cast, so asking for the wrong kind returns null
  // rather than a mistyped pointer.
  return c && c->kind() == kind ? static_cast<T*>(c.get()) : nullptr;
}
}  // namespace

Shape::Shape(uint32_t kind) : content(MakeContent(kind)) {}
Shape::~Shape() = default;

PathContent* Shape::path() { return ContentAs<PathContent>(content, KindPath); }
const PathContent* Shape::path() const { return ContentAs<PathContent>(content, KindPath); }
TextContent* Shape::text() { return ContentAs<TextContent>(content, KindText); }
const TextContent* Shape::text() const { return ContentAs<TextContent>(content, KindText); }
ImageContent* Shape::image() { return ContentAs<ImageContent>(content, KindImage); }
const ImageContent* Shape::image() const { return ContentAs<ImageContent>(content, KindImage); }

void Shape::CopyFrom(const Shape& other) {
  if (&other == this) return;
  // The content is copied deeply through its own Clone. CopyFrom does not copy flags, so the
  // target keeps its own selected bit.
  content = other.content ? other.content->Clone() : nullptr;
  bounds = other.bounds;
  groupId = other.groupId;
  pageIndex = other.pageIndex;
  fillColor = other.fillColor;
}

std::unique_ptr<Shape> Shape::Clone() const {
  // The placeholder kind creates no content, so nothing is built only to be replaced by CopyFrom.
  auto copy = std::make_unique<Shape>(KindPlaceholder);
  copy->CopyFrom(*this);
  // Clone copies flags itself, so a clone keeps the source's selected bit.
  copy->flags = flags;
  return copy;
}

bool Shape::HitTest(const Viewport& vp, IntPoint p, HitResult* hit) const {
  HitResult local;
  // A null hit is pointed at a local, so the content's HitTest can always write its result.
  if (!hit) hit = &local;
  return content && content->HitTest(*this, vp, p, hit);
}

void Shape::UpdateBounds() {
  if (content) bounds = content->ComputeBounds();
}

void Shape::Transform(const zel::Transform& t) {
  if (!content) return;
  content->ApplyTransform(t);
  // Bounds are recomputed from the transformed content; the old box would no longer fit it.
  UpdateBounds();
}

bool Shape::IsFinite() const {
  const auto finite = [](PointF p) { return std::isfinite(p.x) && std::isfinite(p.y); };
  // For a path, the first non-finite anchor or handle gives false. A shape with no content reaches
  // the final true.
  if (const PathContent* p = path()) {
    for (const SubPath& nodes : p->subPaths)
      for (const PathNode& n : nodes)
        if (!finite(n.anchor) || !finite(n.in) || !finite(n.out)) return false;
  } else if (const TextContent* t = text()) {
    return finite(t->anchor) && finite(t->corner) && std::isfinite(t->size) && std::isfinite(t->angle);
  } else if (const ImageContent* i = image()) {
    const RectF& r = i->placement;
    return std::isfinite(r.xmin) && std::isfinite(r.xmax) && std::isfinite(r.ymin) && std::isfinite(r.ymax);
  }
  return true;
}

std::unique_ptr<Shape> MakeRectangle(const RectF& box) {
  auto shape = std::make_unique<Shape>(KindPath);
  // The fifth corner repeats the first, so the contour closes. Every handle sits on its anchor, so
  // each side is straight.
  const PointF corners[5] = {{box.xmin, box.ymin}, {box.xmax, box.ymin}, {box.xmax, box.ymax},
                             {box.xmin, box.ymax}, {box.xmin, box.ymin}};
  SubPath nodes;
  for (PointF c : corners) nodes.push_back(PathNode{c, c, c, 0});
  shape->path()->subPaths.push_back(std::move(nodes));
  shape->UpdateBounds();
  return shape;
}

std::unique_ptr<Shape> MakeEllipse(const RectF& box) {
  auto shape = std::make_unique<Shape>(KindPath);
  const float cx = (box.xmin + box.xmax) * 0.5f;
  const float cy = (box.ymin + box.ymax) * 0.5f;
  // Each handle's offset is a share of the box size. For a box 100 wide, hx is about 27.6 on
  // either side of the top midpoint.
  const float hx = (box.xmax - box.xmin) * kEllipseHandle;
  const float hy = (box.ymax - box.ymin) * kEllipseHandle;
  // Clockwise on screen from the top midpoint; the first node repeats at the end.
  SubPath nodes = {
      {{cx - hx, box.ymin}, {cx, box.ymin}, {cx + hx, box.ymin}, 0},
      {{box.xmax, cy - hy}, {box.xmax, cy}, {box.xmax, cy + hy}, 0},
      {{cx + hx, box.ymax}, {cx, box.ymax}, {cx - hx, box.ymax}, 0},
      {{box.xmin, cy + hy}, {box.xmin, cy}, {box.xmin, cy - hy}, 0},
      {{cx - hx, box.ymin}, {cx, box.ymin}, {cx + hx, box.ymin}, 0},
  };
  shape->path()->subPaths.push_back(std::move(nodes));
  shape->UpdateBounds();
  return shape;
}

}  // namespace zel
